#pragma once
// The level flow's part of the script driver: the dump fields of the level controller, the played level
// list and the share service's clipboard.
#include "levels/levelfile/Map.h"
#include "platform/driver/ScriptDriver.h"

namespace glimmer {

/// Adds the dump fields "controller", "playMaps" and "clipboard".
void addLevelFlowDriver(engine::ScriptDriver& driver);

/// Writes a level list as a JSON array of records (null for no list).
void writeMapList(engine::JsonWriter& json, const MapList* maps);

}  // namespace glimmer
