#pragma once
// The level record: one level's parameters and the player's result in it. Field names are the ones the
// level file and the rest of the game use, odd spellings included (HightScore).
#include <array>
#include <cstdint>
#include <vector>

namespace glimmer {

struct Map {
    std::int32_t Level = 0;                // level number, 1 to 300
    std::int32_t TargetScore = 0;          // score needed to win
    float LimitTime = 0;                   // seconds
    std::array<std::int32_t, 5> Fruits{};  // colour numbers 1 to 7 that new pieces are drawn from
    std::int32_t Freeze = 0;               // frozen pieces on the starting board
    std::int32_t Power1 = 0;               // power pieces of kind 1 on the starting board
    std::int32_t Power2 = 0;
    std::int32_t Power3 = 0;
    std::int32_t Stars = 0;       // most stars ever earned, 0 to 3
    bool Locked = false;          // true while the level cannot be chosen
    std::int32_t HightScore = 0;  // best score recorded
};

/// The level list: records in level order, the record at position i for level i + 1 after start-up.
using MapList = std::vector<Map>;

/// The first record whose Level is `level`, or null. The pointer lives as long as the list is unchanged.
Map* findMap(MapList& maps, std::int32_t level);
const Map* findMap(const MapList& maps, std::int32_t level);

}  // namespace glimmer
