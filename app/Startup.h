#pragma once
// What the program does around the engine, in the order runGame does it: before the engine starts, the
// ad networks, the data folder and its lock, the preference store and the notification service; with
// the engine, the save moments and the first scene; at the end, the exit save and the release of the
// folder. The window and the script driver share all of it.
#include "app/Options.h"
#include "platform/core/Status.h"

namespace engine {
class Engine;
class ScriptedAdNetwork;
class ScriptedVideoAdNetwork;
}  // namespace engine

namespace glimmer {

/// Everything that must be in place before the engine starts: the ad networks, the data folder (locked)
/// with its interrupted saves cleared, the preference store and the notification service. False (after
/// saying so on stderr) when another copy of the game holds the folder.
bool startUp(const Options& options);
/// Makes every scene change and the system's background and terminating events save points.
void watchSaveMoments(engine::Engine& engine);
/// Loads the first scene, or the one the command line names; false after printing why not.
bool startScene(engine::Engine& engine, const Options& options);
/// The end of a run whose engine is gone: the exit save point, the data folder released, the
/// notification service's queued commands finished.
void finish();

/// Hands level N and the level map's list to the play state, as the level selection does.
engine::Status chooseLevel(int level);
/// For runs that skip the main menu (--level, --scene Play, `level N`): makes the ad manager the menu
/// would have made, once per run, unless the active scene is the consent question or the splash (the
/// menu follows those; no ad is asked for before the consent answer).
void makeAdManagerPastTheMenu(engine::Engine& engine);

/// The scripted ad networks of this run, which the script driver steers; null when the house ones are
/// installed (--ads house, or the window).
engine::ScriptedAdNetwork* scriptedAdNetwork();
engine::ScriptedVideoAdNetwork* scriptedVideoAdNetwork();

}  // namespace glimmer
