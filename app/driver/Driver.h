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

/// Chooses and locks the data folder, clears interrupted saves and loads the preference store, before the
/// engine starts. False (after saying so on stderr) when another copy of the game holds the folder.
bool prepareProgress(const Options& options);
/// Makes every scene change and the system's background and terminating events save points.
void watchSaveMoments(engine::Engine& engine);
/// Loads the first scene, or the one the command line names; false after printing why not.
bool startScene(engine::Engine& engine, const Options& options);
/// The save point of a clean exit; releases the data folder.
void finishProgress();

}  // namespace glimmer
