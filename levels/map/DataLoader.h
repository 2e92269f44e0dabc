#pragma once
// The level map's level-list loader. When its component is created it registers itself and loads the
// level list (making or migrating the level file as needed) into its class-wide list, which the level
// scene then plays from.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "levels/levelfile/LevelTable.h"
#include "levels/levelfile/Map.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace glimmer {

class DataLoader : public engine::Component {
public:
    static inline std::shared_ptr<MapList> maps = std::make_shared<MapList>();  // the level map's list
    static inline engine::Ref<DataLoader> Data;                                 // the loader instance

    std::string path;                           // the level file, set when the loader runs
    std::array<ColourRow, kLevelCount> temp{};  // this loader's copy of the colour table

    // The level map (levels/map/DataLoaderMap.cpp): button layout, the buttons and their sprites.
    engine::Vec2 mapStartPosition;  // level 1's button
    engine::Vec2 padding;           // x: within a row; y: from one row to the next
    int itemsInRow = 4;
    std::vector<engine::Vec2> mappos = std::vector<engine::Vec2>(kLevelCount);
    engine::Prefab map;  // one level button, with a MapUI
    engine::Ref<engine::GameObject> mapParent;
    std::vector<engine::Ref<engine::GameObject>> listmap;
    std::array<engine::Sprite, 5> MapSprite;  // locked, open, won, earned star, empty star
    static inline bool enableclick = false;   // taps on level buttons are accepted

    /// Sets DataLoader.Data, lays out the map, loads the level list, builds the buttons, enables taps.
    void Awake() override;

    void initializeMapPositions();
    void MapButtonDrawer();
    void instantiateMapItem(engine::Vec3 position, int index);

    /// The loader step: reads (or makes) the level file of the data folder into a new `maps` list.
    /// Returns the file's path. Usable without a component (the driver's `level` command).
    static std::string loadLevelList();
};

/// The engine's uniform random source in the form the level table takes.
RandomRange engineRandomRange();

}  // namespace glimmer
