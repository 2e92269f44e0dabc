/*
 * Mixes a fixed set of PCM channels into the buffer SDL asks for. The public calls of DeviceMixer
 * forward to MixerChannels under the device lock, while SDL's audio thread reaches the same
 * channels through fill() and mix(). SDL holds that lock during the callback, so a channel's
 * pointer or position does not change halfway through a mix.
 */
#include "platform/audio/DeviceMixer.h"

#include <algorithm>
#include <cstring>

namespace engine {

void MixerChannels::play(int channel, const std::uint8_t* pcm, std::size_t bytes, bool loop) {
    if (!valid(channel)) return;
    Channel& c = channels_[channel];
    c.pcm = pcm;
    // A null `pcm` counts as zero bytes, so the channel reads as finished and mix() does not touch
    // the pointer.
    c.bytes = pcm ? bytes : 0;
    c.at = 0;
    c.loop = loop;
}

void MixerChannels::halt(int channel) {
    // Zero bytes is what ends playback. The volume stays, so the next sound on the channel starts
    // at it unless it is set again.
    for (int i = 0; i < kChannels; ++i)
        if (channel < 0 || i == channel) channels_[i].pcm = nullptr, channels_[i].bytes = 0;
}

void MixerChannels::setVolume(int channel, int volume) {
    if (valid(channel)) channels_[channel].volume = std::clamp(volume, 0, kMaxVolume);
}

int MixerChannels::volume(int channel) const {
    return valid(channel) ? channels_[channel].volume : 0;
}

bool MixerChannels::playing(int channel) const {
    return valid(channel) && channels_[channel].at < channels_[channel].bytes;
}

void MixerChannels::mix(std::uint8_t* stream, std::size_t bytes) {
    // Silence is 0 for the signed formats the device is asked for (16-bit, any rate or channel count).
    std::memset(stream, 0, bytes);
    for (Channel& c : channels_) {
        std::size_t filled = 0;
        // A 1000-byte buffer and a looping 400-byte clip take pieces of 400, 400 and 200, leaving
        // `at` at 200 for the next call. An empty looping clip fails the second test, so it cannot
        // spin here.
        while (filled < bytes && c.at < c.bytes) {
            const std::size_t n = std::min(bytes - filled, c.bytes - c.at);
            // A silent channel skips only the adding; its position still moves, so raising the
            // volume later joins the sound where it would have been.
            if (c.volume > 0)
                SDL_MixAudioFormat(stream + filled, c.pcm + c.at, format_, static_cast<Uint32>(n), c.volume);
            filled += n;
            c.at += n;
            if (c.at == c.bytes && c.loop) c.at = 0;
        }
    }
}

std::unique_ptr<DeviceMixer> DeviceMixer::open(int frequency, int bufferFrames, std::string& error) {
    // The private constructor rules out std::make_unique.
    std::unique_ptr<DeviceMixer> mixer(new DeviceMixer);
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = fill;
    // SDL keeps this raw pointer for the callback, so the mixer must stay at one address while the
    // device is open.
    wanted.userdata = mixer.get();
    SDL_AudioSpec got{};
    // The format is kept (clips are converted to it); the rate and the channel count are the device's.
    mixer->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                                         SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (mixer->device_ == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    mixer->output_ = {got.freq, got.format, got.channels};
    // Replaced while the device is still paused, so the callback cannot run on channels that are
    // being assigned.
    mixer->channels_ = MixerChannels(got.format);
    SDL_PauseAudioDevice(mixer->device_, 0);  // opened paused: the callback runs from here on
    return mixer;
}

DeviceMixer::~DeviceMixer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback under way
}

void DeviceMixer::fill(void* self, Uint8* stream, int bytes) {
    static_cast<DeviceMixer*>(self)->channels_.mix(stream, static_cast<std::size_t>(bytes));
}

namespace {

// Holds the device's callback off while the channels change.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

void DeviceMixer::play(int channel, const std::uint8_t* pcm, std::size_t bytes, bool loop) {
    DeviceLock lock(device_);
    channels_.play(channel, pcm, bytes, loop);
}

void DeviceMixer::halt(int channel) {
    DeviceLock lock(device_);
    channels_.halt(channel);
}

void DeviceMixer::setVolume(int channel, int volume) {
    DeviceLock lock(device_);
    channels_.setVolume(channel, volume);
}

int DeviceMixer::volume(int channel) const {
    DeviceLock lock(device_);
    return channels_.volume(channel);
}

bool DeviceMixer::playing(int channel) const {
    DeviceLock lock(device_);
    return channels_.playing(channel);
}

}  // namespace engine
