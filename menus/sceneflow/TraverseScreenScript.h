#pragma once
// The persistent music player (scene object "SoundEff"). The first one made loads the player's
// preferences, takes the sound setting from them and survives every scene load; any later one removes
// itself. Whichever is destroyed writes the sound setting back, the only place where it is stored.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace glimmer {

class TraverseScreenScript : public engine::Component {
public:
    static inline engine::Ref<TraverseScreenScript> traverScreen;  // the one kept player
    static inline bool isMusic = true;                             // the game-wide sound-on flag

    engine::Ref<engine::AudioSource> audioSrc;                         // taken from the own object
    std::vector<std::shared_ptr<const engine::AudioClip>> musicClips;  // [0] menu, [1] level

    void Awake() override;
    void OnDestroy() override;

    /// What the sound buttons do: mutes or unmutes the audio source of the object "SoundEff", sets the
    /// sound-on flag and stores 1 or 0 under "Sound" (which nothing reads back).
    static void switchSound(bool on);

    /// Writes the sound setting back as the kept player's OnDestroy does, for the moments the game may
    /// end without anything being destroyed (a phone sending it away, a page closed). Nothing without
    /// a kept player.
    static void keepSoundSetting();

    /// Sets the music source's clip to musicClips[index] and plays it from the start.
    void playMusic(std::size_t index);
};

}  // namespace glimmer
