/*
 * Fills the grid's shared level list when the component starts, then builds the buttons. The list
 * must be assigned first, because buildGrid reads it.
 */
#include "levels/grid/Data.h"

#include "levels/map/DataLoader.h"
#include "levels/player/PlayerInfo.h"
#include "platform/store/DataFolder.h"

namespace glimmer {

void Data::Awake() {
    temp = colourTable();
}

void Data::Start() {
    LevelListLoad loaded = dataLoad(engine::dataFolder(), engineRandomRange());
    PlayerInfo::totalLevels = loaded.totalLevels;
    path = loaded.path;
    maps = std::make_shared<MapList>(std::move(loaded.maps));
    buildGrid();
}

}  // namespace glimmer
