/*
 * Keeps one music player across scenes and holds the game-wide sound flag. Awake takes the flag
 * from PlayerInfo, switchSound changes it while the game runs, and OnDestroy or keepSoundSetting
 * copies it back and saves. The flag is static, so it does not depend on which player object is
 * alive.
 */
#include "menus/sceneflow/TraverseScreenScript.h"

#include "levels/player/PlayerInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace glimmer {

void TraverseScreenScript::Awake() {
    if (!traverScreen) {
        // Init comes first because soundOnn is read just below.
        PlayerInfo::Init();
        audioSrc = gameObject().get<engine::AudioSource>();
        if (PlayerInfo::soundOnn) {
            isMusic = true;
            if (audioSrc) audioSrc->setMute(false);
        } else {
            isMusic = false;
        }
        engine::Engine::current().dontDestroyOnLoad(gameObject());
        traverScreen = this;
    } else if (traverScreen.get() != this) {
        engine::Destroy(gameObject());
    }
}

// This also runs for a duplicate that removed itself; as the flag is shared, that saves the
// current setting and not one of its own.
void TraverseScreenScript::OnDestroy() {
    PlayerInfo::soundOnn = isMusic;
    PlayerInfo::SaveValues();
}

void TraverseScreenScript::keepSoundSetting() {
    // Before a player is kept, isMusic may still hold its default of true, and saving that could
    // overwrite the stored choice.
    if (!traverScreen) return;
    PlayerInfo::soundOnn = isMusic;
    PlayerInfo::SaveValues();
}

void TraverseScreenScript::switchSound(bool on) {
    if (engine::GameObject* player = engine::Engine::current().find("SoundEff"))
        if (auto* source = player->get<engine::AudioSource>()) source->setMute(!on);
    isMusic = on;
    engine::preferences().setInt("Sound", on ? 1 : 0);
}

void TraverseScreenScript::playMusic(std::size_t index) {
    // An index past the end or an empty slot returns before the source is touched, so its present
    // clip stays set.
    if (!audioSrc || index >= musicClips.size() || !musicClips[index]) {
        engine::logWarning("music player: no music clip " + std::to_string(index));
        return;
    }
    audioSrc->setClip(musicClips[index]);
    audioSrc->Play();
}

}  // namespace glimmer
