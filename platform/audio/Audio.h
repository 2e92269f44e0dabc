#pragma once
// Audio: the mixer. With a device it plays through the DeviceMixer (plain SDL audio); without one (the
// headless backend, or a device that would not open) it runs silent but keeps the same books, so either way a
// voice is playing for exactly its clip's length on the engine clock and tests can check what played and for
// how long. Channel 0 is kept for music; the others take effects, the oldest giving way when all are busy.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRenderQueue.h"
#include "platform/core/EngineModule.h"
#include "platform/core/SpareTime.h"

namespace engine {

class DeviceMixer;

/// Names one started sound. It reads as stopped once its channel has been given to another sound.
struct VoiceId {
    int channel = -1;
    std::uint32_t generation = 0;
    explicit operator bool() const { return channel >= 0; }
};

/// How to start a sound; the defaults play it once at full volume on an effect channel.
struct VoiceDef {
    float volume = 1;    // 0 to 1
    bool muted = false;  // silent, but playing and keeping time, so unmuting brings it back in place
    bool loop = false;
    bool music = false;  // on the music channel, replacing the music playing there
};

/// One entry of the record of started sounds.
struct PlayedSound {
    std::string name;
    double time = 0;  // engine clock (real seconds) when it started
    bool music = false;
    bool muted = false;
};

class Engine;

/// An engine module: the assembling layer installs it so that sources find it. At each frame's start
/// it starts the voices whose synthesised clips have just been made (see ClipRenderQueue).
/// Without a thread to make them beside the frames (the page), a clip's first play would make its
/// samples in the frame that plays it: there the short clips a scene asked the sound bank for as it
/// was built (its effects; not the music, longer, which its scene starts at once anyway) are made and
/// converted for the device ahead, in the frames' spare time (SpareTime), one step at a time.
class Audio final : public EngineModule {
public:
    /// The mixer installed in `engine`; asserts that there is one.
    static Audio& of(const Engine& engine);

    /// Seconds on the engine clock; the Engine passes its real time.
    using Clock = std::function<double()>;
    static constexpr int kChannels = 16;  // channel 0 is music
    static constexpr int kMusicChannel = 0;
    static constexpr std::size_t kRecordSize = 64;

    /// Opens the device (44100 Hz, 16-bit, stereo or mono) when `device` is true and one can be had;
    /// otherwise, or when that fails (logged once), runs silent. `renderThread` false makes clips on the
    /// calling thread, as a build without threads does.
    Audio(bool device, Clock clock, bool renderThread = true);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    void pollEvents(Engine&) override {
        startReadyVoices();
        queueAskedForAhead();
    }
    /// Starts on the device the voices waiting for clips that are ready now.
    void startReadyVoices();
    /// Nothing is being synthesised for a voice.
    bool rendersIdle() const { return renders_.idle(); }
    /// Clips at most this long are made ahead where there is no thread to make them (see above).
    static constexpr float kAheadSeconds = 3;
    /// Where clips are made on the frame loop's thread (no thread to be had), queues the short clips the
    /// sound bank handed out since the last call to be made and converted in spare time; otherwise lets
    /// the list go. Once a frame, from pollEvents.
    void queueAskedForAhead();
    /// The device holds `clip` converted already: a play starts it with no work in the frame.
    bool converted(const AudioClip& clip) const { return convertedChunk(clip) != nullptr; }
    /// The steps of making clips ahead still queued: samples to make, and samples to convert.
    std::size_t aheadQueued() const { return makeAhead_.queued() + convertAhead_.queued(); }

    bool hasDevice() const { return mixer_ != nullptr; }
    /// The device's channels (tests read what plays there); null without a device.
    const DeviceMixer* mixer() const { return mixer_.get(); }
    double now() const { return clock_(); }

    /// Starts `clip` now; an empty clip or nullptr starts nothing and returns an empty id.
    VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceDef& def = {});
    /// Stops a voice at once; a voice that has ended already is left alone.
    void stop(VoiceId voice);
    void stopAll();
    /// Looping, or started less than its clip's length ago, and not stopped or replaced.
    bool isPlaying(VoiceId voice) const;
    /// Applies at once to a playing voice; 0 to 1.
    void setVolume(VoiceId voice, float volume);
    void setMuted(VoiceId voice, bool muted);
    /// Voices playing now, music included.
    int playingCount() const;

    /// The started sounds still in the record whose sequence is at least `from`, oldest first; `from`
    /// is moved past the last one returned. The record keeps the last kRecordSize starts.
    std::vector<PlayedSound> playedSince(std::uint64_t& from) const;
    /// Sequence number that the next started sound will carry.
    std::uint64_t nextPlayedSequence() const { return nextSequence_; }

private:
    struct Channel {
        std::shared_ptr<const AudioClip> clip;  // held while the mixer may still read its samples
        double start = 0;
        std::uint32_t generation = 0;
        float volume = 1;
        bool muted = false;
        bool loop = false;
        bool stopped = true;
        bool waiting = false;  // on the device once its clip's samples are made
    };
    struct DeviceChunk {
        std::weak_ptr<const AudioClip> clip;  // expired: the entry is stale and may be freed
        std::vector<std::uint8_t> pcm;        // in the device's format; read by the device's thread
    };

    bool openDevice();
    void closeDevice();
    bool busy(const Channel& channel, double now) const;
    Channel* live(VoiceId voice);
    const Channel* live(VoiceId voice) const;
    int pickEffectChannel(double now) const;
    void startOnMixer(int index);
    /// Its samples are made, or the device holds them converted already.
    bool playable(const AudioClip& clip) const;
    /// The device's converted copy of a clip still alive, or nullptr.
    const DeviceChunk* convertedChunk(const AudioClip& clip) const;
    const DeviceChunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    void freeStaleChunks();
    void applyVolume(int index);
    void record(const AudioClip& clip, const VoiceDef& def, double now);

    std::unique_ptr<DeviceMixer> mixer_;
    Clock clock_;
    std::array<Channel, kChannels> channels_{};
    std::unordered_map<const AudioClip*, DeviceChunk> chunks_;
    int deviceFormat_ = 0, deviceChannels_ = 0, deviceFrequency_ = 0;
    std::array<PlayedSound, kRecordSize> record_{};
    std::uint64_t nextSequence_ = 0;
    ClipRenderQueue renders_;
    // Last, so they go first: their steps name this mixer.
    SpareTime makeAhead_{"sound"};                // samples by the sample
    SpareTime convertAhead_{"sound conversion"};  // conversion for the device, by the sample
};

}  // namespace engine
