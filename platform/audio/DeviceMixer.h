#pragma once
// The channels the audio device plays: PCM already in the device's format, each at its own volume, once
// or looping, added into the device's buffer with SDL's own mixing (SDL_MixAudioFormat, which clips).
// The game makes its sounds itself, so plain SDL audio does all a mixer library would: none of the
// decoders such a library loads at exec are needed.
//
// MixerChannels is the mixing alone, for any buffer (tests feed it one); DeviceMixer opens the device and
// runs MixerChannels on SDL's audio thread, locking the device around every change.
#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class MixerChannels {
public:
    static constexpr int kChannels = 16;
    static constexpr int kMaxVolume = SDL_MIX_MAXVOLUME;  // 128

    explicit MixerChannels(SDL_AudioFormat format = AUDIO_S16SYS) : format_(format) {}

    /// Starts `bytes` of `pcm` (whole frames in the device's format, kept alive by the caller until the
    /// channel is halted or replaced) on `channel`, replacing what played there.
    void play(int channel, const std::uint8_t* pcm, std::size_t bytes, bool loop);
    /// Stops `channel`; -1 stops every channel.
    void halt(int channel);
    /// 0 to kMaxVolume; out-of-range values are brought into range.
    void setVolume(int channel, int volume);
    int volume(int channel) const;
    /// Still has samples to give (a looping channel always has).
    bool playing(int channel) const;

    /// Fills `stream` with silence and adds every playing channel into it, moving each on.
    void mix(std::uint8_t* stream, std::size_t bytes);

private:
    struct Channel {
        const std::uint8_t* pcm = nullptr;
        std::size_t bytes = 0, at = 0;
        bool loop = false;
        int volume = kMaxVolume;
    };
    static bool valid(int channel) { return channel >= 0 && channel < kChannels; }
    SDL_AudioFormat format_;
    std::array<Channel, kChannels> channels_{};
};

class DeviceMixer {
public:
    struct Output {
        int frequency = 0;
        SDL_AudioFormat format = 0;
        int channels = 0;
    };
    /// Opens the default device at `frequency` Hz, 16-bit, stereo, `bufferFrames` a callback; the device
    /// may change the rate and the channel count. Null, with `error` set, when it cannot be opened.
    static std::unique_ptr<DeviceMixer> open(int frequency, int bufferFrames, std::string& error);
    ~DeviceMixer();
    DeviceMixer(const DeviceMixer&) = delete;
    DeviceMixer& operator=(const DeviceMixer&) = delete;

    /// What the device plays: PCM handed to play() must be in this format.
    const Output& output() const { return output_; }
    void play(int channel, const std::uint8_t* pcm, std::size_t bytes, bool loop);
    void halt(int channel);
    void setVolume(int channel, int volume);
    int volume(int channel) const;
    bool playing(int channel) const;

private:
    DeviceMixer() = default;
    static void fill(void* self, Uint8* stream, int bytes);
    SDL_AudioDeviceID device_ = 0;
    Output output_;
    MixerChannels channels_;
};

}  // namespace engine
