#pragma once
// The state of the level in play. A component of the level scene, but all of its data is class-wide
// and outlives the scene: the level selection writes `level` and `Maps` before "Play" loads, the board
// components share the lists below during play, and the end screens read the results afterwards.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/SceneTemplate.h"
#include "levels/levelfile/Map.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace glimmer {

using ColourList = std::array<std::int32_t, 5>;
using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

/// The colour list of the applied level record: that record's own Fruits array (the same array, so a
/// change to the record shows here), reached through the level list it lives in. The handle shares the
/// list, so when Maps is replaced while a level runs the old list stays alive as long as the level
/// needs its colours, instead of leaving a pointer into freed memory. Without a record it is the
/// initial list.
class ColourListRef {
public:
    ColourListRef() = default;
    ColourListRef(std::shared_ptr<MapList> list, std::size_t index);
    ColourList& operator*() const;
    ColourList* operator->() const { return &**this; }

private:
    std::shared_ptr<MapList> list_;
    std::size_t index_ = 0;
    mutable ColourList applied_{};  // the colours as applied, should the list lose the record
};

class GlobalValues : public engine::Component {
public:
    static inline int level = 1;
    static inline std::shared_ptr<MapList> Maps;  // the level list itself, shared with its loader
    static inline int TargetScore = 0;
    static inline float LimitTime = 0;
    // The colour list of the applied record. Before any record is applied it is the initial list, whose
    // 8 has no sprite.
    static inline ColourList initialFruitCollect{1, 2, 3, 4, 8};
    static inline ColourListRef FruitCollect;
    static inline int FreezeFruit = 0;
    static inline int TypePower1 = 0;
    static inline int TypePower2 = 0;
    static inline int TypePower3 = 0;
    static inline int BestScore = 0;
    static inline int Score = 0;
    static inline int Stars = 0;
    static inline float Countdown = 0;
    static inline bool cdstart = false;  // touches are accepted only while true
    static inline bool isPause = false;
    static inline bool isGameoverUI = false;
    static inline bool isWinUI = false;
    static inline ObjectList FruitMap;     // every piece on the board, creation order
    static inline ObjectList FruitSelect;  // the chain being drawn, linking order
    static inline ObjectList Lines;        // lines between consecutive chain members

    /// Applies the record of level `lv` from `Maps`: the first record with that Level; none, no change.
    static void setMapinf(int lv);

    /// True when no chain member has the grid place of `objfruit`, i.e. it is not yet in the chain.
    /// Members the engine has removed do not count.
    static bool CheckFruitSelect(const engine::GameObject& objfruit);

    /// Judges the released chain: a clearing chain marks its members with their points (frozen members
    /// thaw instead, each playing a copy of `soundboli`); a chain of 1 or 2 is let go. Empties FruitSelect.
    static void DestroyFruit(const SceneTemplate& soundboli);

    /// Sets the points of `obj` from the length of `listselect`.
    static void SetScore(const ObjectList& listselect, engine::GameObject& obj);

    /// Removes every line object in Lines.
    static void DestroyLines();

    /// Every class-wide field back to its initial value (tests and a fresh program start).
    static void resetAll();

    void Awake() override;  // setMapinf(level)
    void Start() override;  // the scene-start reset, before the level controller's start
};

}  // namespace glimmer
