#pragma once
// The level flow's part of the script driver: the `click` command and the dump fields of the level
// controller, the played level list and the outside services (clipboard, opened addresses).
#include "levels/Map.h"
#include "platform/ScriptDriver.h"

namespace glimmer {

/// Adds `click NAME` and the dump fields "controller", "playMaps", "clipboard" and "openedAddresses",
/// and installs a recording address opener so scripts never start a browser.
void addLevelFlowDriver(engine::ScriptDriver& driver);

/// Writes a level list as a JSON array of records (null for no list).
void writeMapList(engine::JsonWriter& json, const MapList* maps);

}  // namespace glimmer
