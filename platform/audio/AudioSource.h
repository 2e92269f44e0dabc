#pragma once
// AudioSource: a component that plays clips through the engine's Audio. Play() plays its own clip
// (looping if asked), PlayOneShot() lays another clip over it without disturbing it, and both stop
// when the source is stopped, disabled or destroyed. A music source plays its clip on the music
// channel, so starting the level music replaces the menu music. Mute and volume apply at once to
// everything the source is playing; a muted source keeps playing silently, so unmuting restores it
// where it would have been.
#include <array>
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    static constexpr int kOneShots = 8;  // overlapping one-shots per source; the oldest gives way

    /// Sets the clip that Play() plays; a clip playing from Play() stops.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    /// 0 to 1; applies at once.
    void setVolume(float volume);
    float volume() const { return volume_; }
    /// Silences everything this source plays, at once; unmuting brings it back.
    void setMute(bool mute);
    bool mute() const { return mute_; }
    /// Takes effect at the next Play().
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    /// Play() each time the source becomes enabled and active (copies of sound templates). Off by default.
    void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    bool playOnAwake() const { return playOnAwake_; }
    /// Play() uses the music channel. Takes effect at the next Play().
    void setMusic(bool music) { music_ = music; }
    bool music() const { return music_; }

    /// Plays the clip from its start (restarting it if it was playing). Ignored while the source is
    /// disabled or its object inactive, and without a clip.
    void Play();
    /// Plays `clip` once over whatever the source plays, at volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    /// Stops the clip and every one-shot.
    void Stop();
    /// The clip or a one-shot is playing (a muted one counts).
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Audio& audio();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool music_ = false;
    VoiceId voice_;
    std::array<VoiceId, kOneShots> oneShots_{};
    std::array<float, kOneShots> oneShotScale_{};
    int nextOneShot_ = 0;
};

}  // namespace engine
