/*
 * Turns the component's stored settings into calls on the current engine's mixer, addressed by the
 * voice ids that earlier plays returned. One id belongs to the clip and a ring of ids to the
 * one-shots, so a later change of volume or mute still reaches sounds already started. OnEnable()
 * may start the clip; OnDisable() and OnDestroy() both end in Stop().
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

Audio& AudioSource::audio() {
    return Audio::of(Engine::current());
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    audio().stop(voice_);
    voice_ = {};
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Audio& mixer = audio();
    mixer.setVolume(voice_, volume_);
    // Rebuilt from the stored scale, not from the last product: at volume 0.5 a one-shot scaled
    // 0.4 plays at 0.2.
    for (int i = 0; i < kOneShots; ++i) mixer.setVolume(oneShots_[i], volume_ * oneShotScale_[i]);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    Audio& mixer = audio();
    mixer.setMuted(voice_, mute_);
    for (VoiceId voice : oneShots_) mixer.setMuted(voice, mute_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        logWarning("AudioSource on \"" + gameObject().name() + "\" can't play while it is disabled");
        return;
    }
    Audio& mixer = audio();
    mixer.stop(voice_);
    voice_ = mixer.play(clip_, {.volume = volume_, .muted = mute_, .loop = loop_, .music = music_});
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    const int slot = nextOneShot_;
    // Slots go round in order, so after slot 7 the next one-shot takes slot 0 and stops what plays
    // there, even if another slot is already silent.
    nextOneShot_ = (nextOneShot_ + 1) % kOneShots;
    Audio& mixer = audio();
    mixer.stop(oneShots_[slot]);
    oneShotScale_[slot] = std::clamp(volumeScale, 0.0f, 1.0f);
    oneShots_[slot] = mixer.play(std::move(clip), {.volume = volume_ * oneShotScale_[slot], .muted = mute_});
}

void AudioSource::Stop() {
    // During teardown the engine may already be gone, and audio() would have no current engine to
    // ask.
    if (!Engine::exists()) return;
    Audio& mixer = audio();
    mixer.stop(voice_);
    voice_ = {};
    for (VoiceId& voice : oneShots_) {
        mixer.stop(voice);
        voice = {};
    }
}

bool AudioSource::isPlaying() const {
    const Audio& mixer = audio();
    return mixer.isPlaying(voice_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(), [&](VoiceId v) { return mixer.isPlaying(v); });
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
