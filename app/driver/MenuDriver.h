#pragma once
// The main menu's part of the script driver: `tap NAME` and `scroll NAME FRACTION`, and the dump fields
// "menu" (the WelcomeUI state), "levelMap" (the level map's buttons and popup), "themes" (the theme
// list) and "quit" (the game has asked to quit).
#include "platform/driver/ScriptDriver.h"

namespace glimmer {

void addMenuDriver(engine::ScriptDriver& driver);

}  // namespace glimmer
