#pragma once
// The generated level table and the start-up steps of the two level-list loaders (DataLoader for the
// level map, Data for the level grid). The game ships no level data: the table is made from formulas and a
// colour table the first time a level-selection view starts, written to the level file, read back on every
// later start, and rebuilt (keeping stars, locks and powers by position) when the file does not hold
// exactly kLevelCount records. The loaders' components call these plain functions and keep the result.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "levels/levelfile/Map.h"
#include "platform/core/Status.h"

namespace glimmer {

inline constexpr int kLevelCount = 300;
inline constexpr int kColourPeriod = 84;  // the colour rows repeat every 84 levels

using ColourRow = std::array<std::int32_t, 5>;

/// The built-in colour table: kLevelCount rows, row 0 for level 1.
const std::array<ColourRow, kLevelCount>& colourTable();

/// Colour row of `level` (1 or more): the row of level ((level - 1) mod 84) + 1.
const ColourRow& colourRow(int level);

/// Which loader's formulas apply: the level map's (DataLoader) or the level grid's (Data).
enum class LevelLoader { DataLoader, Data };

/// A uniform whole number in [minInclusive, maxExclusive), from the engine's random source.
using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

/// The kLevelCount fresh records of `loader`'s step table (Freeze of the early levels drawn from `random`).
MapList generateLevels(LevelLoader loader, const RandomRange& random);

/// kLevelCount records by `loader`'s migration table, taking stars, lock states and power counts from
/// `old` by position; best scores restart at 0 and records of `old` past the last level are dropped.
MapList migrateLevels(LevelLoader loader, const MapList& old, const RandomRange& random);

struct TableWrite {
    MapList maps;           // the records made, whether or not they reached the file
    engine::Status status;  // whether the level file was written
};

/// defaultMap(): generates the table and writes it as the level file of `dataFolder`, creating its folder.
TableWrite defaultMap(LevelLoader loader, const std::string& dataFolder, const RandomRange& random);

/// reInitializeMap(): migrates `old` and writes the result as the level file of `dataFolder`. The old file
/// is replaced atomically, not deleted first, so a failed write loses nothing.
TableWrite reInitializeMap(LevelLoader loader, const std::string& dataFolder, const MapList& old,
                           const RandomRange& random);

struct LevelListLoad {
    MapList maps;                   // the loader's class-wide list; empty only when nothing could be had
    std::string path;               // the loader's `path`: the level file it read
    int totalLevels = kLevelCount;  // for PlayerInfo.totalLevels
};

/// The loader step of DataLoader (level map): make the file if missing, read it, migrate a wrong count,
/// logging "Levels We have: " and the count after each read. A damaged file is moved aside and the table
/// made anew; if the file cannot be written the records made are kept in memory, so there are always levels
/// unless the file is unreadable in place.
LevelListLoad dataLoaderLoad(const std::string& dataFolder, const RandomRange& random);

/// The same step for Data (level grid), with its own formulas.
LevelListLoad dataLoad(const std::string& dataFolder, const RandomRange& random);

}  // namespace glimmer
