#pragma once
// The game keeps some state class-wide (the play state, the board's destroy list, the player's info,
// the music flag), as its design has it. A test fixture starts and ends from what a fresh process has.
#include "board/GlobalValues.h"
#include "board/fruitSpawn.h"
#include "levels/player/PlayerInfo.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/store/Preferences.h"

namespace testsupport {

/// Puts the game's class-wide state back as at process start, with fresh in-memory preferences and
/// the music flag set to `music`.
inline void resetGameState(bool music = true) {
    glimmer::GlobalValues::resetAll();
    glimmer::fruitSpawn::DestroyListPos.clear();
    glimmer::PlayerInfo::resetToInitial();
    glimmer::TraverseScreenScript::isMusic = music;
    engine::installPreferences(nullptr);
}

}  // namespace testsupport
