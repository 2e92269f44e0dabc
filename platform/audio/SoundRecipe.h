#pragma once
// Sound recipes. The game's sounds and music are short text files (assets/sounds/NAME.txt) that are
// synthesised at start-up, so there are no sample files to ship and every sound is tuned as text.
// One command a line, settings as key=value, '#' starts a comment:
//
//   tone  at=0 freq=880 to=1320 dur=0.08 wave=sine attack=0.005 decay=0.07 gain=0.6
//   noise at=0.02 dur=0.05 highpass=3000 lowpass=9000 decay=0.04 gain=0.3
//   chord at=0.1 notes=C5,E5,G5 dur=0.4 wave=triangle strum=0.02 decay=0.3 gain=0.2
//   arp   at=0 notes=C5,E5,G5,C6 step=0.06 dur=0.1 wave=soft gain=0.3
//   length 1.0                                   # the clip's length; else where the last sound ends
//   echo delay=0.12 feedback=0.35 mix=0.3        # effects run on the mix, in file order:
//   lowpass cutoff=8000   highpass cutoff=120   normalize peak=-3
//
// Voice settings (tone, noise, chord, arp, track): wave sine|triangle|square|saw|soft|noise, gain,
// attack (linear rise), decay (to `sustain`, reaching it within 1 %), sustain (0 to 1; with no decay
// the level stays at 1), release (after dur), lowpass / highpass (Hz, on this voice), fm / index
// (a sine modulator at freq × fm, depth index, following the envelope: bells and plucks), vibrato
// (cents) and rate (Hz). Pitches are Hz or note names (A4 = 440, C#5, Bb3). `to` glides the pitch
// over `glide` seconds (all of dur by default).
//
// Music adds a sequencer: `tempo 112 beats=4`, `loop bars=8` (the clip is exactly that long and what
// rings past its end wraps round to the start, so it loops without a seam), instruments made by
// `track NAME ...` with the voice settings plus freq/to for hits and gate (held part of a step), and
// bars of evenly split steps (8 tokens are eighths, 16 sixteenths):
//
//   track lead wave=triangle gain=0.25 decay=0.3 sustain=0.4
//   bar 1-4,7 lead  E5 - G5 - A5 . G5 E5     # a note, '-' holds it a step more, '.' rests
//   bar 1-8   hat   . x . x . x . x          # 'x' hits at the track's freq, 'X' accented
//   bar 1     pad   C4+E4+G4                 # notes joined by '+' sound together
//
// The parser checks every value and bounds the total amount of sound, so a bad file yields errors
// naming file and line, never a crash or a runaway render.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"

namespace engine {

enum class Wave { Sine, Triangle, Square, Saw, Soft, Noise };

/// How one sound is made; shared by the sounds of a line or a track.
struct Voice {
    Wave wave = Wave::Sine;
    double gain = 0.5;
    double attack = 0.005;  // seconds
    double decay = 0;       // seconds; 0: no decay, the level holds at 1 until the release
    double sustain = 0;     // level reached by the decay
    double release = 0.02;  // seconds after dur
    double lowpass = 0;     // Hz; 0: off
    double highpass = 0;
    double fmRatio = 0;  // 0: no modulator
    double fmIndex = 0;
    double vibratoCents = 0;
    double vibratoRate = 5;
};

/// One sound of the mix.
struct SoundEvent {
    Voice voice;
    double at = 0;      // seconds from the clip's start
    double dur = 0.1;   // seconds until the release begins
    double freq = 440;  // Hz
    double to = 0;      // Hz at the end of the glide; 0: none
    double glide = 0;   // seconds of glide; 0: all of dur
    double velocity = 1;
    std::uint32_t seed = 1;  // noise generator seed, so renders repeat exactly
};

enum class EffectKind { Lowpass, Highpass, Echo, Normalize };

struct SoundEffect {
    EffectKind kind = EffectKind::Lowpass;
    double cutoff = 0;                        // lowpass, highpass (Hz)
    double delay = 0, feedback = 0, mix = 0;  // echo
    double peakDb = 0;                        // normalize
};

struct SoundRecipe {
    std::string name;
    double length = 0;  // seconds; 0: where the last sound (and its echo) ends
    bool loop = false;  // music: sounds past the end wrap round to the start
    std::vector<SoundEvent> events;
    std::vector<SoundEffect> effects;
};

struct RecipeError {
    std::string file;
    int line = 0;  // 1-based; 0 for the recipe as a whole
    std::string message;
    /// "file:line: message".
    std::string text() const;
};

/// A parse keeps every error with its line, as a compiler does, so one reading of a file shows the author
/// all of its mistakes; status() gives them as the engine's one failure type.
struct [[nodiscard]] RecipeParse {
    std::optional<SoundRecipe> recipe;  // set only when there are no errors
    std::vector<RecipeError> errors;
    /// Success, or an Invalid failure listing every error ("file:line: message", one a line).
    Status status() const;
};

/// Longest clip a recipe may make, in seconds.
inline constexpr double kMaxRecipeSeconds = 60;

/// Parses recipe text; `file` names it in errors, `name` becomes the recipe's name.
RecipeParse parseSoundRecipe(std::string_view text, std::string_view file, std::string name);
/// Reads and parses a recipe file; its name is the file name without the extension.
RecipeParse loadSoundRecipe(const std::filesystem::path& path);

/// Frequency of a note name such as "A4" (440), "C#5" or "Bb3"; nullopt when it is not one.
std::optional<double> noteFrequency(std::string_view name);

}  // namespace engine
