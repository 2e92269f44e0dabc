#pragma once
// The level grid's level-list loader: like DataLoader, with the grid's own formulas, run when its
// component starts.
#include <array>
#include <memory>
#include <string>

#include "levels/LevelTable.h"
#include "levels/Map.h"
#include "platform/core/Component.h"

namespace glimmer {

class Data : public engine::Component {
public:
    static inline std::shared_ptr<MapList> maps = std::make_shared<MapList>();  // the level grid's list

    std::string path;
    std::array<ColourRow, kLevelCount> temp{};

    void Awake() override;
    void Start() override;
};

}  // namespace glimmer
