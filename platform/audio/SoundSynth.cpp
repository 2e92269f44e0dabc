/*
 * Builds a clip's samples in one float buffer whose size is settled before anything is rendered.
 * The sounds are added into it one after another, each by a sample loop with its own oscillator,
 * envelope and filter state; the effects then rewrite the whole buffer in recipe order. Looping
 * changes these stages: sounds wrap at the end, filters are warmed up on the tail and echoes go
 * round several times, while only a one-shot is faded out. The wave tables are the only state kept
 * between renders, and they don't change once built.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace engine {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;

/// One cycle of a wave by table and linear interpolation; `phase` in cycles, [0, 1).
class WaveTable {
public:
    static constexpr int kSize = 4096;
    template <class F>
    explicit WaveTable(F cycle) {
        // Fills one entry beyond the cycle, so interpolating from the last slot can read i + 1.
        for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(cycle(kTwoPi * i / kSize));
    }
    float operator()(double phase) const {
        const double x = phase * kSize;
        const int i = std::min(static_cast<int>(x), kSize - 1);  // a phase rounded up to 1.0 stays inside
        const float frac = static_cast<float>(x - i);
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

private:
    std::array<float, kSize + 1> table_{};
};

const WaveTable& sine() {
    static const WaveTable table([](double x) { return std::sin(x); });
    return table;
}

/// A rounded tone: the fundamental with a little of the next two partials.
const WaveTable& soft() {
    static const WaveTable table(
        [](double x) { return (std::sin(x) + 0.3 * std::sin(2 * x) + 0.12 * std::sin(3 * x)) / 1.25; });
    return table;
}

// Takes steps of any size and sign, unlike advance: -0.25 becomes 0.75 and 2.3 becomes 0.3.
double wrap(double phase) {
    return phase - std::floor(phase);
}

/// Steps a phase in cycles by less than one cycle.
double advance(double phase, double step) {
    phase += step;
    return phase >= 1 ? phase - 1 : phase;
}

/// Softens the step of a saw or square wave at the wrap, which would otherwise alias audibly.
double polyBlep(double t, double dt) {
    // `t` is the phase and `dt` the phase step, so only the samples next to the wrap are changed.
    // The correction nears 1 just before the wrap and is -1 at it; subtracted from a saw, it
    // brings both sides of the jump to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A second-order filter that carries its last two inputs and outputs, so one object must see one
// signal in sample order. A copy takes the history with it.
class Biquad {
public:
    enum class Kind { Lowpass, Highpass };
    Biquad(Kind kind, double cutoff, double q = std::numbers::sqrt2 / 2) {
        // The cap keeps w0 below pi, where the coefficients still describe a stable filter,
        // however high the cutoff asked for.
        const double w0 = kTwoPi * std::min(cutoff, 0.45 * kRate) / kRate;
        const double c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        const double a0 = 1 + alpha;
        const double sign = kind == Kind::Lowpass ? -1 : 1;  // the two differ only in the sign of cos
        b0_ = static_cast<float>((1 + sign * c) / 2 / a0);
        b1_ = static_cast<float>(-sign * (1 + sign * c) / a0);
        b2_ = b0_;
        a1_ = static_cast<float>(-2 * c / a0);
        a2_ = static_cast<float>((1 - alpha) / a0);
    }
    float operator()(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older values must move first; the other way round, x2_ and y2_ would get the new
        // sample.
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    float b0_, b1_, b2_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The wave is a template argument, so the choice is made at compile time and not once a sample.
// `noise` is the generator's state and moves on only for Wave::Noise.
template <Wave W>
float oscillator(const WaveTable& table, double phase, double dt, std::uint32_t& noise) {
    if constexpr (W == Wave::Sine || W == Wave::Soft) return table(phase);
    if constexpr (W == Wave::Triangle) return static_cast<float>(1 - 4 * std::fabs(phase - 0.5));
    if constexpr (W == Wave::Saw) return static_cast<float>(2 * phase - 1 - polyBlep(phase, dt));
    // A square jumps twice a cycle: up at the wrap and down at half. The second correction is
    // therefore taken half a cycle on and subtracted.
    if constexpr (W == Wave::Square)
        return static_cast<float>((phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) -
                                  polyBlep(advance(phase, 0.5), dt));
    if constexpr (W == Wave::Noise) {
        // A xorshift step: the same seed gives the same noise. The seed must not be 0, as the
        // state would stay 0 and the output a constant -1.
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        return static_cast<float>(static_cast<double>(noise) / 2147483648.0 - 1);
    }
    return 0;
}

double eventSeconds(const SoundEvent& e) {
    return e.dur + e.voice.release;
}

/// Mixes one sound into `out`; in a loop, samples past the end wrap round to the start.
template <Wave W>
void renderEvent(const SoundEvent& e, std::vector<float>& out, bool loop) {
    const std::size_t size = out.size();
    const Voice& v = e.voice;
    std::size_t index = static_cast<std::size_t>(std::llround(e.at * kRate));
    // The test for an empty buffer must come before the modulo below, which would divide by zero.
    if (size == 0 || (!loop && index >= size)) return;
    index %= size;
    const auto count = static_cast<std::size_t>(std::llround(eventSeconds(e) * kRate));
    const auto gateEnd = static_cast<std::size_t>(std::llround(e.dur * kRate));
    const auto attackEnd = static_cast<std::size_t>(std::llround(v.attack * kRate));
    const double attackStep = attackEnd > 0 ? 1.0 / static_cast<double>(attackEnd) : 1;
    const double decayStep = v.decay > 0 ? std::exp(-4.6 / (v.decay * kRate)) : 1;  // 1 % left after `decay`
    const double releaseStep = v.release > 0 ? 1 / (v.release * kRate) : 1;
    const double glideSamples = std::max(1.0, (e.glide > 0 ? e.glide : e.dur) * kRate);
    // A constant ratio per sample makes the pitch glide evenly to the ear: from 880 to 1320 Hz it
    // passes about 1078 Hz halfway, not 1100.
    const double glideStep = e.to > 0 ? std::pow(e.to / e.freq, 1 / glideSamples) : 1;
    // The linear form saves a pow per sample: 100 cents gives a depth of 0.0578, against an exact
    // 0.0595.
    const double vibratoDepth = v.vibratoCents / 1200 * std::numbers::ln2;  // 2^x for small x
    const float gain = static_cast<float>(v.gain * e.velocity);
    const bool fm = v.fmRatio > 0 && v.fmIndex > 0;
    const bool fades = v.decay > 0 && v.sustain == 0;

    std::optional<Biquad> lowpass, highpass;
    if (v.lowpass > 0) lowpass.emplace(Biquad::Kind::Lowpass, v.lowpass);
    if (v.highpass > 0) highpass.emplace(Biquad::Kind::Highpass, v.highpass);

    const WaveTable& sin = sine();
    const WaveTable& table = W == Wave::Soft ? soft() : sin;
    constexpr double perSample = 1 / kRate;
    std::uint32_t noise = e.seed;
    double phase = 0, modPhase = 0, vibratoPhase = 0, freq = e.freq;
    double decayLevel = 1, release = 1, gateLevel = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double level;
        if (i < attackEnd) {
            level = static_cast<double>(i) * attackStep;
        } else {
            // decayLevel runs from 1 towards 0 and is scaled into the span above sustain: with
            // sustain 0.4 the level is about 0.406 once `decay` has passed. It starts to fall only
            // after the attack.
            level = v.decay > 0 ? v.sustain + (1 - v.sustain) * decayLevel : 1;
            decayLevel *= decayStep;
            // Reached after about twice `decay`. With a sustain above 0 the sound must go on,
            // hence `fades`.
            if (fades && decayLevel < 1e-4) break;  // the rest is silence
        }
        if (i >= gateEnd) {
            // Keeps the level the sound had reached when the gate ended, so the release falls in a
            // straight line from there without a jump, even if the attack or decay was unfinished.
            if (i == gateEnd) gateLevel = level;
            level = gateLevel * release;
            release -= releaseStep;
            if (release <= 0) break;
        }

        double f = freq;
        if (vibratoDepth > 0) {
            f *= 1 + vibratoDepth * sin(vibratoPhase);
            vibratoPhase = advance(vibratoPhase, v.vibratoRate * perSample);
        }
        if (static_cast<double>(i) < glideSamples) freq *= glideStep;
        // Half a cycle per sample is the highest pitch the rate can hold; the cap also keeps the
        // step below one cycle, as advance requires.
        const double dt = std::min(f * perSample, 0.5);
        double p = phase;
        if (fm) {
            // The modulator shifts the phase that is read, not the running phase, so the pitch
            // doesn't drift. The index is in radians, so 2 shifts by up to 0.318 cycles, and
            // `level` makes the effect fade with the sound. The shift can be negative or exceed a
            // cycle, hence wrap.
            p = wrap(p + v.fmIndex / kTwoPi * level * sin(modPhase));
            modPhase = wrap(modPhase + f * v.fmRatio * perSample);
        }
        float sample = oscillator<W>(table, p, dt, noise) * static_cast<float>(level) * gain;
        phase = advance(phase, dt);
        if (lowpass) sample = (*lowpass)(sample);
        if (highpass) sample = (*highpass)(sample);
        out[index] += sample;
        // In a loop a sound longer than the clip goes round again and adds to its own earlier
        // part.
        if (++index == size) {
            if (!loop) break;
            index = 0;
        }
    }
}

void renderEvent(const SoundEvent& e, std::vector<float>& out, bool loop) {
    switch (e.voice.wave) {
        case Wave::Sine:
            renderEvent<Wave::Sine>(e, out, loop);
            break;
        case Wave::Triangle:
            renderEvent<Wave::Triangle>(e, out, loop);
            break;
        case Wave::Square:
            renderEvent<Wave::Square>(e, out, loop);
            break;
        case Wave::Saw:
            renderEvent<Wave::Saw>(e, out, loop);
            break;
        case Wave::Soft:
            renderEvent<Wave::Soft>(e, out, loop);
            break;
        case Wave::Noise:
            renderEvent<Wave::Noise>(e, out, loop);
            break;
    }
}

void filterMix(std::vector<float>& mix, Biquad filter, bool loop) {
    if (loop) {  // settle the filter on the loop's end first, so its start follows on from it
        const std::size_t warm = std::min(mix.size(), static_cast<std::size_t>(kRate));
        // The outputs are dropped and only the filter's history is kept; `mix` must stay
        // unfiltered here because the pass below reads it again. At most one second is used.
        for (std::size_t i = mix.size() - warm; i < mix.size(); ++i) filter(mix[i]);
    }
    for (float& s : mix) s = filter(s);
}

/// Repeats the mix `delay` later at `mix`, each repeat `feedback` of the one before.
void echoMix(std::vector<float>& mix, const SoundEffect& fx, bool loop) {
    const auto d = static_cast<std::size_t>(std::llround(fx.delay * kRate));
    const std::size_t size = mix.size();
    if (d == 0 || size == 0) return;
    // The repeats are gathered apart, so the dry samples are still intact when they are read `d`
    // later.
    std::vector<float> wet(size, 0.0f);
    if (!loop) {
        // One pass is enough, as wet[n - d] is already final. With feedback 0.35 a click returns
        // at 1, 0.35 and 0.1225 before `mix` is applied.
        for (std::size_t n = d; n < size; ++n)
            wet[n] = mix[n - d] + static_cast<float>(fx.feedback) * wet[n - d];
    } else {
        // Round and round the loop until the repeats that wrap have died away.
        const double loops = static_cast<double>(size) / static_cast<double>(d);
        // The logs give the repeats needed to fall to 1e-4, and `loops` is how many fit in one
        // round. For feedback 0.35 and a delay of a quarter loop that is 8.77 / 4, cut to 2, plus
        // 2: four passes. Without feedback `wet` doesn't depend on itself, so one will do.
        const int passes =
            fx.feedback > 0
                ? std::clamp(static_cast<int>(std::log(1e-4) / std::log(fx.feedback) / loops) + 2, 2, 8)
                : 1;
        // A delay longer than the loop lands where its remainder does.
        const std::size_t back = d % size;
        for (int pass = 0; pass < passes; ++pass)
            for (std::size_t n = 0; n < size; ++n) {
                const std::size_t from = n >= back ? n - back : n + size - back;
                wet[n] = mix[from] + static_cast<float>(fx.feedback) * wet[from];
            }
    }
    for (std::size_t n = 0; n < size; ++n) mix[n] += static_cast<float>(fx.mix) * wet[n];
}

// Seconds until the repeats, which start at `mix`, sink to 0.001, at most 3. Delay 0.12, feedback
// 0.35 and mix 0.3 give 6.43 repeats, or 0.77 s.
double echoTail(const SoundEffect& fx) {
    if (fx.mix <= 0) return 0;
    double repeats = 1;
    if (fx.feedback > 0) repeats += std::max(0.0, std::log(0.001 / fx.mix) / std::log(fx.feedback));
    return std::min(3.0, repeats * fx.delay);
}

// Both renderSound and mixRecipe take the size from here, so the clip's stated length and its
// samples agree. A length set in the recipe wins; otherwise the tails of all echoes are added up,
// since each echo also repeats the one before.
std::size_t clipSamples(const SoundRecipe& recipe) {
    double seconds = recipe.length;
    if (seconds <= 0) {
        for (const SoundEvent& e : recipe.events) seconds = std::max(seconds, e.at + eventSeconds(e));
        for (const SoundEffect& fx : recipe.effects)
            if (fx.kind == EffectKind::Echo) seconds += echoTail(fx);
    }
    return static_cast<std::size_t>(std::llround(std::clamp(seconds, 0.0, kMaxRecipeSeconds) * kRate));
}

}  // namespace

namespace {

std::vector<float> mixRecipe(const SoundRecipe& recipe) {
    std::vector<float> mix(clipSamples(recipe), 0.0f);
    for (const SoundEvent& e : recipe.events) renderEvent(e, mix, recipe.loop);
    for (const SoundEffect& fx : recipe.effects) {
        switch (fx.kind) {
            case EffectKind::Lowpass:
                filterMix(mix, Biquad(Biquad::Kind::Lowpass, fx.cutoff), recipe.loop);
                break;
            case EffectKind::Highpass:
                filterMix(mix, Biquad(Biquad::Kind::Highpass, fx.cutoff), recipe.loop);
                break;
            case EffectKind::Echo:
                echoMix(mix, fx, recipe.loop);
                break;
            case EffectKind::Normalize: {
                float peak = 0;
                for (float s : mix) peak = std::max(peak, std::fabs(s));
                // A silent mix has no peak to scale by and would divide by zero. A peakDb of -3
                // scales the loudest sample to about 0.708.
                if (peak > 0) {
                    const float scale = static_cast<float>(std::pow(10.0, fx.peakDb / 20)) / peak;
                    for (float& s : mix) s *= scale;
                }
                break;
            }
        }
    }
    if (!recipe.loop) {  // a clip cut short by its length ends without a click
        const std::size_t fade = std::min(mix.size(), static_cast<std::size_t>(0.005 * kRate));
        // Counts back from the end: the last sample is multiplied by 0, and the gain rises to
        // nearly 1 over 5 ms, or over the whole clip if it is shorter.
        for (std::size_t i = 0; i < fade; ++i)
            mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return mix;
}

}  // namespace

// The length is worked out at once, the samples only when the callback runs. The callback holds
// its own copy of the recipe, so the caller's may be gone by then.
std::shared_ptr<const AudioClip> renderSound(const SoundRecipe& recipe) {
    return std::make_shared<const AudioClip>(recipe.name, clipSamples(recipe),
                                             [recipe] { return mixRecipe(recipe); });
}

}  // namespace engine
