/*
 * Creates a looping music source at volume 0.55 together with the script that receives the menu
 * and level clips. The splash and welcome scenes both call it, so a caller must expect a player to
 * exist already.
 */
#include "scenes/Prefabs.h"

#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Scene.h"

namespace glimmer::prefabs {

engine::GameObject& musicPlayer(engine::Scene& scene) {
    engine::GameObject& object = scene.create("SoundEff");
    auto& source = object.add<engine::AudioSource>();
    source.setMusic(true);
    source.setLoop(true);
    source.setVolume(0.55f);
    source.setMute(true);  // unmuted by the player when sound is on
    auto& player = object.add<TraverseScreenScript>();
    engine::SoundBank& bank = engine::SoundBank::game();
    // Menu music comes first, level music second.
    player.musicClips = {bank.clip("music-menu"), bank.clip("music-level")};
    return object;
}

}  // namespace glimmer::prefabs
