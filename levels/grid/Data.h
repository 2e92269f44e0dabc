#pragma once
// The level grid's level-list loader: like DataLoader, with the grid's own formulas, run when its
// component starts.
#include <array>
#include <memory>
#include <string>

#include "levels/levelfile/LevelTable.h"
#include "levels/levelfile/Map.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIRect.h"

namespace glimmer {

class Data : public engine::Component {
public:
    static inline std::shared_ptr<MapList> maps = std::make_shared<MapList>();  // the level grid's list

    std::string path;
    std::array<ColourRow, kLevelCount> temp{};

    // The level grid (levels/grid/DataGrid.cpp).
    engine::Prefab buttonTemplate;  // one grid button, with a MapInf and an Image
    engine::Ref<engine::UIRect> buttonParent_Content;
    float no_of_button_in_row = 4;
    int buttonHeight_Y = 0, buttonDistance_Y = 0;
    std::array<engine::Sprite, 5> MapStar;  // locked, 0, 1, 2 and 3 stars

    void Awake() override;
    /// Loads the level list, then builds the grid.
    void Start() override;

    void Show(const Map& map);
    void setStar(const Map& map, engine::GameObject& button);
    void setNumber(const Map& map, engine::GameObject& button);

private:
    void buildGrid();
};

}  // namespace glimmer
