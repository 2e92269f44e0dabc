/*
 * Holds mono samples that were either given outright or are made by a render function on first
 * use. The sample count is fixed at construction, so length is known before any sample exists.
 * Rendered samples can be dropped and made again, which is why the const methods change mutable
 * state. The rest measures clips and writes them as WAV.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "platform/core/Log.h"

namespace engine {
namespace {

std::int16_t toInt16(float sample) {
    // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

void putLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    // Lowest byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xff));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), count_(samples.size()), samples_(std::move(samples)) {}

// made_ is declared after render_, so it tests the member already filled; a clip with an empty
// function counts as made.
AudioClip::AudioClip(std::string name, std::size_t sampleCount, std::function<std::vector<float>()> render)
    : name_(std::move(name)), count_(sampleCount), render_(std::move(render)), made_(!render_) {}

void AudioClip::materialise() const {
    adopt(render_());
}

void AudioClip::adopt(std::vector<float> samples) const {
    if (made_) return;
    made_ = true;
    samples_ = std::move(samples);
    samples_.resize(count_, 0.0f);  // the length was promised before the samples existed
}

void AudioClip::releaseSamples() const {
    // Samples that were given can't be made again, so they are kept.
    if (!render_ || !made_) return;
    made_ = false;
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<float>().swap(samples_);
}

std::shared_ptr<const AudioClip> AudioClip::fromInt16(std::string name,
                                                      std::span<const std::int16_t> samples) {
    std::vector<float> floats(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    std::transform(samples.begin(), samples.end(), floats.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return std::make_shared<const AudioClip>(std::move(name), std::move(floats));
}

float AudioClip::peak() const {
    float peak = 0;
    for (float s : samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::rms() const {
    // This call also makes the samples if needed, so the loop below can read samples_ directly.
    if (samples().empty()) return 0;
    double sum = 0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

bool writeWav(const AudioClip& clip, const std::string& path) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.sampleCount() * 2);
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes: 44 of header less 8 is 36, so one second of sound
    // gives 36 + 88200 = 88236.
    putLittleEndian(bytes, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2);  // PCM
    putLittleEndian(bytes, 1, 2);  // mono
    putLittleEndian(bytes, AudioClip::kSampleRate, 4);
    putLittleEndian(bytes, AudioClip::kSampleRate * 2, 4);
    putLittleEndian(bytes, 2, 2);
    putLittleEndian(bytes, 16, 2);
    tag("data");
    putLittleEndian(bytes, dataBytes, 4);
    for (float s : clip.samples()) putLittleEndian(bytes, static_cast<std::uint16_t>(toInt16(s)), 2);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so a failure there counts as a failed
    // write.
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) logError("Sound '" + clip.name() + "' couldn't be written to " + path);
    return ok;
}

float toDecibels(float amplitude) {
    if (amplitude <= 0) return -std::numeric_limits<float>::infinity();
    // Half amplitude gives about -6 dB, and 1 gives 0.
    return 20.0f * std::log10(amplitude);
}

}  // namespace engine
