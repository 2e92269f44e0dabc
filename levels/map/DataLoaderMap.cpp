// DataLoader's level map: the button layout and the buttons. Kept apart from the level-list loading in
// DataLoader.cpp, which is about files and formulas; this is about the scene.
#include "levels/map/DataLoader.h"
#include "levels/map/LevelMapRules.h"
#include "levels/map/MapLabel.h"
#include "levels/map/MapUI.h"
#include "platform/core/GameObject.h"

namespace glimmer {

void DataLoader::initializeMapPositions() {
    mappos = mapPositions(mapStartPosition, padding, itemsInRow, kLevelCount);
}

void DataLoader::MapButtonDrawer() {
    enableclick = false;
    listmap.assign(mappos.size(), {});
    for (std::size_t i = 0; i < mappos.size(); ++i)
        instantiateMapItem({mappos[i].x, mappos[i].y, 0}, static_cast<int>(i));
}

void DataLoader::instantiateMapItem(engine::Vec3 position, int index) {
    if (!map || index < 0) return;
    engine::GameObject* parent = mapParent.get();
    engine::GameObject& button = engine::Instantiate(map, parent);
    button.transform().setLocalPosition(position);
    if (static_cast<std::size_t>(index) < listmap.size()) listmap[static_cast<std::size_t>(index)] = button;
    const std::string number = std::to_string(index + 1);
    if (button.children().size() > 1)
        if (auto* label = button.children()[1]->get<MapLabel>()) label->text = number;
    button.setName(number);
    auto* ui = button.get<MapUI>();
    if (!ui) return;
    // A list shorter than the map (a level file that could not be read) leaves the rest locked.
    if (maps && static_cast<std::size_t>(index) < maps->size())
        ui->takeRecord((*maps)[static_cast<std::size_t>(index)]);
    else
        ui->Level = index + 1;
    ui->SetMapInfo();
}

}  // namespace glimmer
