#pragma once
// The game's part of the script driver: its commands and dump fields, one file per group of them in
// this folder. What the program does before and after the engine runs is in app/Startup.h.
#include "platform/driver/ScriptDriver.h"

namespace glimmer {

/// Adds the game's commands and dump fields to the engine's script driver.
void setUpDriver(engine::ScriptDriver& driver);

}  // namespace glimmer
