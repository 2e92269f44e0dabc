/*
 * Loads the level list into the shared `maps` and, on waking, builds the level map's buttons from
 * it.
 */
#include "levels/map/DataLoader.h"

#include "levels/player/PlayerInfo.h"
#include "platform/core/Random.h"
#include "platform/store/DataFolder.h"

namespace glimmer {

RandomRange engineRandomRange() {
    return
        [](int minInclusive, int maxExclusive) { return engine::Random::range(minInclusive, maxExclusive); };
}

std::string DataLoader::loadLevelList() {
    LevelListLoad loaded = dataLoaderLoad(engine::dataFolder(), engineRandomRange());
    PlayerInfo::totalLevels = loaded.totalLevels;
    maps = std::make_shared<MapList>(std::move(loaded.maps));
    return loaded.path;
}

void DataLoader::Awake() {
    Data = this;
    initializeMapPositions();
    temp = colourTable();
    path = loadLevelList();
    // Needs the positions and `maps` set above, and switches `enableclick` off, so taps are
    // enabled only afterwards.
    MapButtonDrawer();
    enableclick = true;
}

}  // namespace glimmer
