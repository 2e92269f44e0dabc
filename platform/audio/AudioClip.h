#pragma once
// AudioClip: a named piece of mono PCM sound at 44100 Hz. Clips are data only; the mixer converts them
// to its device format on first play (see Audio). Many sources share one clip, so it is handed around
// as std::shared_ptr<const AudioClip>.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    /// A clip of mono float samples in [-1, 1] (values outside are clamped when played or written).
    AudioClip(std::string name, std::vector<float> samples);
    /// A clip of `sampleCount` samples made by `render` when they are first needed (synthesised sounds:
    /// a silent run never pays for them, and start-up stays quick). `render` must return exactly
    /// `sampleCount` samples.
    AudioClip(std::string name, std::size_t sampleCount, std::function<std::vector<float>()> render);
    /// A clip of mono 16-bit samples.
    static std::shared_ptr<const AudioClip> fromInt16(std::string name,
                                                      std::span<const std::int16_t> samples);

    const std::string& name() const { return name_; }
    /// Seconds of sound: sample count / 44100.
    float length() const { return static_cast<float>(count_) / kSampleRate; }
    std::size_t sampleCount() const { return count_; }
    /// The samples, made now if this clip is rendered on demand. Main thread only.
    const std::vector<float>& samples() const {
        if (!made_) materialise();
        return samples_;
    }

    /// False while the samples of a clip rendered on demand are still to be made.
    bool ready() const { return made_; }
    /// A copy of the function that makes the samples (empty for a clip made from samples), to run on
    /// another thread.
    std::function<std::vector<float>()> renderFunction() const { return render_; }
    /// Takes samples made by renderFunction() elsewhere; ignored once ready. Main thread only.
    void adopt(std::vector<float> samples) const;
    /// Frees the samples of a clip that can make them again (the mixer keeps its own converted copy);
    /// they are made anew when next asked for. Main thread only.
    void releaseSamples() const;

    /// Largest absolute sample value, 0 to 1 and above.
    float peak() const;
    /// Root mean square of the samples; 0 for an empty clip.
    float rms() const;

private:
    void materialise() const;

    std::string name_;
    std::size_t count_ = 0;
    mutable std::vector<float> samples_;
    std::function<std::vector<float>()> render_;  // empty: the samples were given
    mutable bool made_ = true;
};

/// Writes `clip` as a 16-bit mono WAV file (for listening to rendered sounds). Returns false and logs
/// when the file cannot be written.
bool writeWav(const AudioClip& clip, const std::string& path);

/// Converts a linear amplitude to decibels relative to full scale (-inf for 0).
float toDecibels(float amplitude);

}  // namespace engine
