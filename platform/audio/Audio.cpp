/*
 * Tracks sixteen channels by the engine clock and, when a device is open, mirrors them onto the
 * DeviceMixer. play() fills a channel, then either starts it on the mixer or marks it waiting and
 * queues its synthesis, and startReadyVoices() picks waiting channels up in a later frame.
 * chunkFor() converts a clip to the device's format once and caches the bytes. The mixer reads
 * those bytes in place, so a chunk must outlive its playing; the channel's hold on the clip is
 * what keeps the chunk from counting as stale.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "platform/audio/DeviceMixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

Audio& Audio::of(const Engine& engine) {
    Audio* audio = engine.module<Audio>();
    assert(audio && "no Audio installed in this engine");
    return *audio;
}

Audio::Audio(bool device, Clock clock, bool renderThread) : clock_(std::move(clock)), renders_(renderThread) {
    if (device) openDevice();
}

Audio::~Audio() {
    if (mixer_) closeDevice();
}

bool Audio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("Audio device couldn't be opened (") + SDL_GetError() + "): running silent");
        return false;
    }
    // The device may give another rate or a mono output; clips are converted to whatever it gives.
    std::string error;
    mixer_ = DeviceMixer::open(AudioClip::kSampleRate, 1024, error);
    if (!mixer_) {
        logWarning("Audio device couldn't be opened (" + error + "): running silent");
        // Undoes the successful init here, because the destructor closes the subsystem only when
        // mixer_ is set.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceFrequency_ = mixer_->output().frequency;
    deviceFormat_ = mixer_->output().format;
    deviceChannels_ = mixer_->output().channels;
    return true;
}

void Audio::closeDevice() {
    mixer_.reset();  // the device closed: nothing reads the converted clips any more
    chunks_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The clock decides when a voice ends, not the device: a 2 second clip started at 10 is busy until
// just before 12, and a looping one until it is stopped or replaced.
bool Audio::busy(const Channel& channel, double now) const {
    if (!channel.clip || channel.stopped) return false;
    return channel.loop || now < channel.start + channel.clip->length();
}

// Turns an id into its channel only while that same sound is playing. An id of channel 3,
// generation 7 finds nothing once channel 3 has moved on to generation 8, so an old id can't stop
// or change the sound that took its place.
Audio::Channel* Audio::live(VoiceId voice) {
    if (voice.channel < 0 || voice.channel >= kChannels) return nullptr;
    Channel& channel = channels_[voice.channel];
    return channel.generation == voice.generation && busy(channel, now()) ? &channel : nullptr;
}

const Audio::Channel* Audio::live(VoiceId voice) const {
    // The const_cast is sound because the other overload changes nothing itself; it only hands out
    // a pointer, which is const again here.
    return const_cast<Audio*>(this)->live(voice);
}

int Audio::pickEffectChannel(double now) const {
    // The search starts at 1 to leave the music channel alone. The first idle channel wins; if
    // none is idle, the earliest start gives way, the lower index on a tie.
    int oldest = 1;
    for (int i = 1; i < kChannels; ++i) {
        if (!busy(channels_[i], now)) return i;
        if (channels_[i].start < channels_[oldest].start) oldest = i;
    }
    return oldest;
}

VoiceId Audio::play(std::shared_ptr<const AudioClip> clip, const VoiceDef& def) {
    if (!clip || clip->sampleCount() == 0) return {};
    const double t = now();
    const int index = def.music ? kMusicChannel : pickEffectChannel(t);
    Channel& channel = channels_[index];
    // Halted before the clip is replaced: the channel may be the clip's last holder, and once the
    // clip is gone its converted bytes can be freed while the mixer would still be reading them.
    if (mixer_) mixer_->halt(index);
    channel.clip = std::move(clip);
    channel.start = t;
    // Makes ids handed out earlier for this channel read as stopped.
    ++channel.generation;
    channel.volume = std::clamp(def.volume, 0.0f, 1.0f);
    channel.muted = def.muted;
    channel.loop = def.loop;
    channel.stopped = false;
    channel.waiting = false;
    if (mixer_) {
        if (playable(*channel.clip)) {
            startOnMixer(index);
        } else {
            // Synthesised on the worker; it sounds from the first frame after its samples are made.
            channel.waiting = true;
            renders_.request(channel.clip);
        }
    }
    // Recorded with or without a device, and also for a voice still waiting for its samples.
    record(*channel.clip, def, t);
    return {index, channel.generation};
}

void Audio::startOnMixer(int index) {
    Channel& channel = channels_[index];
    // When the conversion fails, the voice makes no sound but still keeps its time on the channel.
    if (const DeviceChunk* chunk = chunkFor(channel.clip)) {
        // Set before the start, so the sound does not begin at the level left by the channel's
        // previous one.
        applyVolume(index);
        mixer_->play(index, chunk->pcm.data(), chunk->pcm.size(), channel.loop);
    }
}

void Audio::startReadyVoices() {
    if (renders_.deliver() == 0) return;
    const double t = now();
    for (int i = 0; i < kChannels; ++i) {
        Channel& channel = channels_[i];
        // Only play() sets waiting, after it has stored a clip, so the clip is not null here.
        if (!channel.waiting || !playable(*channel.clip)) continue;
        channel.waiting = false;
        if (busy(channel, t))
            startOnMixer(i);  // a short sound whose time ran out while it was made stays silent
    }
}

void Audio::queueAskedForAhead() {
    // Taken before the early return, so the bank's list is emptied even when nothing is made
    // ahead.
    const std::vector<std::weak_ptr<const AudioClip>> asked = SoundBank::takeAskedFor();
    if (!mixer_ || !renders_.threadless()) return;  // a thread makes a first play's samples beside the frames
    for (const std::weak_ptr<const AudioClip>& weak : asked) {
        const auto clip = weak.lock();
        if (!clip || clip->sampleCount() == 0 || clip->length() > kAheadSeconds || convertedChunk(*clip))
            continue;
        // Each step finds out again whether it is still wanted: a play may have made it first.
        makeAhead_.post(static_cast<double>(clip->sampleCount()), [this, weak] {
            // The queued steps hold the clip weakly, so waiting in the queue does not keep an
            // abandoned clip alive.
            const auto held = weak.lock();
            if (!held || convertedChunk(*held)) return false;
            // Read before samples(), which makes the clip ready and would hide whether this step
            // did the work.
            const bool made = !held->ready();
            held->samples();
            convertAhead_.post(static_cast<double>(held->sampleCount()), [this, weak] {
                const auto later = weak.lock();
                if (!later || !mixer_ || convertedChunk(*later)) return false;
                return chunkFor(later) != nullptr;
            });
            return made;
        });
    }
}

void Audio::stop(VoiceId voice) {
    Channel* channel = live(voice);
    if (!channel) return;
    channel->stopped = true;
    // Without this, startReadyVoices() would go on treating the stopped voice as one to start.
    channel->waiting = false;
    if (mixer_) mixer_->halt(voice.channel);
}

void Audio::stopAll() {
    for (Channel& channel : channels_) channel.stopped = true, channel.waiting = false;
    if (mixer_) mixer_->halt(-1);
}

bool Audio::isPlaying(VoiceId voice) const {
    return live(voice) != nullptr;
}

void Audio::setVolume(VoiceId voice, float volume) {
    if (Channel* channel = live(voice)) {
        channel->volume = std::clamp(volume, 0.0f, 1.0f);
        applyVolume(voice.channel);
    }
}

void Audio::setMuted(VoiceId voice, bool muted) {
    if (Channel* channel = live(voice)) {
        channel->muted = muted;
        applyVolume(voice.channel);
    }
}

int Audio::playingCount() const {
    // Read once, so all channels are judged at the same moment.
    const double t = now();
    return static_cast<int>(
        std::count_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return busy(c, t); }));
}

void Audio::applyVolume(int index) {
    if (!mixer_) return;
    const Channel& channel = channels_[index];
    // Muting sends 0 but leaves channel.volume as it was, so unmuting restores the level; the
    // added half rounds to the nearest mixer step.
    mixer_->setVolume(
        index, channel.muted ? 0 : static_cast<int>(channel.volume * MixerChannels::kMaxVolume + 0.5f));
}

const Audio::DeviceChunk* Audio::convertedChunk(const AudioClip& clip) const {
    auto found = chunks_.find(&clip);
    // The map is keyed by address, and a new clip can be allocated where a dead one stood. The
    // expired check keeps it from being given the dead clip's sound.
    return found != chunks_.end() && !found->second.clip.expired() ? &found->second : nullptr;
}

bool Audio::playable(const AudioClip& clip) const {
    return clip.ready() || convertedChunk(clip);
}

const Audio::DeviceChunk* Audio::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (const DeviceChunk* converted = convertedChunk(*clip)) return converted;
    freeStaleChunks();

    // Converted through a stream a block at a time, straight into a buffer of the final size: a level's
    // music converted at once would need its samples three times over for a moment.
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, AudioClip::kSampleRate,
                                                 static_cast<SDL_AudioFormat>(deviceFormat_),
                                                 static_cast<Uint8>(deviceChannels_), deviceFrequency_);
    if (!stream) {
        logWarning("Sound '" + clip->name() + "' couldn't be converted for the device: " + SDL_GetError());
        return nullptr;
    }
    DeviceChunk entry;
    entry.clip = clip;
    const std::vector<float>& samples = clip->samples();
    // One frame is a sample for each channel: 16-bit stereo takes 2 * 16 / 8 = 4 bytes.
    const std::size_t frameBytes =
        static_cast<std::size_t>(deviceChannels_) * SDL_AUDIO_BITSIZE(deviceFormat_) / 8;
    const double frames = static_cast<double>(samples.size()) * deviceFrequency_ / AudioClip::kSampleRate;
    // The margin covers what the resampler may add, so the buffer need not be reallocated as it
    // grows. 44100 samples for a 48000 Hz device make 48000 frames, and room is kept for about
    // 49504.
    entry.pcm.reserve((static_cast<std::size_t>(frames * 1.01) + 1024) * frameBytes);
    auto drain = [&] {
        for (int ready; (ready = SDL_AudioStreamAvailable(stream)) > 0;) {
            const std::size_t at = entry.pcm.size();
            entry.pcm.resize(at + static_cast<std::size_t>(ready));
            const int got = SDL_AudioStreamGet(stream, entry.pcm.data() + at, ready);
            // Trims the buffer to what was really delivered; a failed read returns a negative
            // count and adds nothing.
            entry.pcm.resize(at + static_cast<std::size_t>(std::max(got, 0)));
            if (got <= 0) break;
        }
    };
    std::array<float, 4096> block;
    bool converted = true;
    for (std::size_t at = 0; at < samples.size() && converted; at += block.size()) {
        const std::size_t n = std::min(block.size(), samples.size() - at);
        for (std::size_t i = 0; i < n; ++i) block[i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        converted = SDL_AudioStreamPut(stream, block.data(), static_cast<int>(n * sizeof(float))) == 0;
        drain();
    }
    // The stream holds back some input for resampling; flushing releases it, and the drain after
    // it collects the sound's tail.
    converted = converted && SDL_AudioStreamFlush(stream) == 0;
    drain();
    SDL_FreeAudioStream(stream);
    if (!converted) {
        logWarning("Sound '" + clip->name() + "' couldn't be converted for the device: " + SDL_GetError());
        return nullptr;
    }
    clip->releaseSamples();  // a synthesised clip would otherwise be held twice
    // Overwrites any entry at this address. The pointer stays valid while other clips are added,
    // since unordered_map does not move its elements, and lasts until the entry is erased.
    return &(chunks_[clip.get()] = std::move(entry));
}

void Audio::freeStaleChunks() {
    // A clip nobody holds any more is on no channel either (channels hold their clips), so its
    // samples are no longer read by the mixer.
    std::erase_if(chunks_, [](auto& item) { return item.second.clip.expired(); });
}

void Audio::record(const AudioClip& clip, const VoiceDef& def, double now) {
    // A ring: with 64 slots, sequence 70 overwrites slot 6, where sequence 6 was.
    PlayedSound& entry = record_[nextSequence_ % kRecordSize];
    entry.name = clip.name();
    entry.time = now;
    entry.music = def.music;
    entry.muted = def.muted;
    ++nextSequence_;
}

std::vector<PlayedSound> Audio::playedSince(std::uint64_t& from) const {
    // Starts already overwritten are skipped: with 100 sounds started and from at 10, oldest is
    // 36, so 36 to 99 are returned and from becomes 100.
    const std::uint64_t oldest = nextSequence_ > kRecordSize ? nextSequence_ - kRecordSize : 0;
    std::vector<PlayedSound> out;
    for (std::uint64_t seq = std::max(from, oldest); seq < nextSequence_; ++seq)
        out.push_back(record_[seq % kRecordSize]);
    from = nextSequence_;
    return out;
}

}  // namespace engine
