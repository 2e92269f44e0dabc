/*
 * Finds a record by comparing Level values from the front, whatever order the list is in.
 */
#include "levels/levelfile/Map.h"

#include <algorithm>

namespace glimmer {

Map* findMap(MapList& maps, std::int32_t level) {
    const auto it =
        std::find_if(maps.begin(), maps.end(), [level](const Map& m) { return m.Level == level; });
    return it == maps.end() ? nullptr : &*it;
}

const Map* findMap(const MapList& maps, std::int32_t level) {
    // The search writes nothing, so const can be cast away.
    return findMap(const_cast<MapList&>(maps), level);
}

}  // namespace glimmer
