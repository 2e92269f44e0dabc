#pragma once
// The level map's level-list loader. When its component is created it registers itself and loads the
// level list (making or migrating the level file as needed) into its class-wide list, which the level
// scene then plays from.
#include <array>
#include <memory>
#include <string>

#include "levels/LevelTable.h"
#include "levels/Map.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace glimmer {

class DataLoader : public engine::Component {
public:
    static inline std::shared_ptr<MapList> maps = std::make_shared<MapList>();  // the level map's list
    static inline engine::Ref<DataLoader> Data;                                 // the loader instance

    std::string path;                                // the level file, set when the loader runs
    std::array<ColourRow, kLevelCount> temp{};       // this loader's copy of the colour table

    void Awake() override;

    /// The loader step: reads (or makes) the level file of the data folder into a new `maps` list.
    /// Returns the file's path. Usable without a component (the driver's `level` command).
    static std::string loadLevelList();
};

/// The engine's uniform random source in the form the level table takes.
RandomRange engineRandomRange();

}  // namespace glimmer
