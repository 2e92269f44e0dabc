#pragma once
// The game's part of the script driver: its commands and dump fields, and the program's start-up
// steps that the driver and the window share.
#include "app/Options.h"
#include "platform/driver/ScriptDriver.h"

namespace engine {
class Engine;
}

namespace glimmer {

/// Adds the game's commands and dump fields to the engine's script driver.
void setUpDriver(engine::ScriptDriver& driver);

/// Chooses the data folder and loads the preference store, before the engine starts.
void prepareProgress(const Options& options);
/// Loads the first scene, or the one the command line names; false after printing why not.
bool startScene(engine::Engine& engine, const Options& options);
/// Writes the preference store on a clean exit.
void finishProgress();

}  // namespace glimmer
