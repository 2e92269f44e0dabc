#pragma once
// When the player's progress reaches the disk. The preference store keeps its values in memory and the
// level file is written at a win; either can be lost to a kill, a crash or the system closing the game,
// and a level save can fail on a full disk. So at every save point (a level's end, a scene change, the
// system sending the game to the background or ending it, a clean exit) the store is saved through its
// crash-safe path and a failed level save is tried again. If a level save still fails the player sees a
// short toast (except at exit, where nothing is shown any more), and the save is tried at the next point.
// When a save file was left alone at start-up (locked, unreadable), a toast says once that this run is
// not kept.
namespace glimmer {

enum class SaveMoment { LevelEnd, SceneChange, Background, Exit };

/// Saves the preference store and retries a pending level save. Returns true when nothing is left unsaved.
/// Main thread only.
bool saveProgress(SaveMoment moment);

/// The toast shown when a level save still fails at a save point.
inline constexpr const char* kProgressNotSavedText =
    "Progress not saved: the disk refused it. Trying again soon.";
/// The toast shown once a run when a save file could not be read and is left alone: nothing of this run
/// is kept, and the player should know before playing for an hour.
inline constexpr const char* kProgressNotKeptText =
    "A save file could not be read: this session will not be saved.";

}  // namespace glimmer
