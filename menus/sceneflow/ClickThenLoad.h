#pragma once
// The click-then-load routine family: nearly every button that leaves a screen first plays its click
// and waits the click's length (scaled time), or no time when sound is off, and then acts: loads a
// scene, pauses, resumes or quits. Each owning screen starts these on itself with StartCoroutine.
#include <functional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace glimmer {

/// Plays `click`'s clip once when sound is on (the player's sound setting); nothing without a clip.
void playClick(engine::AudioSource* click);

/// The wait before acting: the click clip's length while sound is on, else 0 s.
float clickWaitSeconds(const engine::AudioSource* click, bool soundOn);

/// Plays `click` once when sound is on, waits, then runs `then`.
engine::Routine PlayClickThen(engine::Ref<engine::AudioSource> click, std::function<void()> then);

/// Plays `click` once when sound is on, waits, then loads the scene `levelName`.
engine::Routine PlayAudioClipAndLoadLevel(engine::Ref<engine::AudioSource> click, std::string levelName);

/// No click and no wait beyond the next frame, then the load (the scene buttons' form).
engine::Routine LoadLevelWithoutClick(std::string levelName);

}  // namespace glimmer
