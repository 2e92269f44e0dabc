/*
 * Checks the path from recipe text to samples: the parser turns text into a recipe or a list of
 * errors, and the renderer turns a recipe into a clip. Parser tests look at error lines and
 * messages, limits and note names, and a randomized test sends mangled text through both stages.
 * Synth tests measure the rendered samples by peak, loudness and zero crossings instead of
 * comparing them with stored audio. Sample positions are derived from the clip sample rate, so a
 * quarter of a second is rate / 4.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"

using namespace engine;

namespace {

// The fixed file name is what the error checks expect at the start of an error's text.
RecipeParse parse(std::string_view text) {
    return parseSoundRecipe(text, "test.txt", "test");
}

// A recipe that fails to parse records a test failure with its first error and yields null, so a
// caller that must survive this checks the pointer before using it.
std::shared_ptr<const AudioClip> render(std::string_view text) {
    RecipeParse parsed = parse(text);
    EXPECT_TRUE(parsed.recipe) << (parsed.errors.empty() ? "" : parsed.errors[0].text());
    return parsed.recipe ? renderSound(*parsed.recipe) : nullptr;
}

// Counts sign changes between neighbouring samples, with zero counted as positive. A steady tone
// gives two per cycle. `to` must not exceed the sample count, as nothing here clamps it.
int zeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// Largest magnitude in the half-open range. The range is clipped to the buffer, so a window lying
// wholly past the end gives 0 and looks like silence.
float peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

}  // namespace

TEST(SoundRecipe, ErrorsNameTheFileAndTheLine) {
    struct Case {
        const char* text;
        // Counted from 1, with comments and blank lines included. 0 marks an error about the
        // recipe as a whole.
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"tone dur=0.1\nbeep freq=3", 2, "unknown command 'beep'"},
        {"# a comment\n\ntone dur=abc", 3, "dur must be a number"},
        {"tone freq=5", 1, "freq must be 20 to 20000 Hz"},
        {"tone freq=H4", 1, "found 'H4'"},
        {"tone dur=0.1 colour=red", 1, "unknown setting 'colour' for tone"},
        {"tone dur=0.1 dur=0.2", 1, "'dur' is given twice"},
        {"tone 440", 1, "expected key=value, found '440'"},
        {"tone wave=organ", 1, "wave must be sine"},
        {"chord dur=0.1", 1, "chord needs notes"},
        {"arp notes=C5,,E5", 1, "found ''"},
        {"echo feedback=1.5\ntone dur=0.1", 1, "feedback must be a number from 0 to 0.9"},
        {"lowpass\ntone dur=0.1", 1, "lowpass needs cutoff"},
        {"length 200\ntone dur=0.1", 1, "length takes one number"},
        {"track lead\nbar 1 lead C5", 2, "bar needs a loop line"},
        {"tempo 120\nloop bars=2\ntrack lead\nbar 3 lead C5", 4,
         "bars must be numbers or ranges from 1 to 2"},
        {"tempo 120\nloop bars=2\ntrack lead\nbar 2-1 lead C5", 4, "found '2-1'"},
        {"tempo 120\nloop bars=2\nbar 1 drum x", 3, "no track named 'drum'"},
        {"tempo 120\nloop bars=2\ntrack lead\nbar 1 lead - C5", 4, "'-' at step 1 has no note to hold"},
        {"tempo 120\nloop bars=2\ntrack lead\nbar 1 lead C5 . - C5", 4, "'-' at step 3 has no note to hold"},
        {"tempo 120\nloop bars=2\ntrack lead\nbar 1 lead C5+Q5", 4, "step 1 must be a note"},
        {"track lead\ntempo 90", 2, "tempo must come before"},
        {"tempo 120\nloop bars=2\nlength 3\ntrack a\nbar 1 a x", 3, "length cannot be set on a loop"},
        {"tempo 40\nloop bars=64\ntrack a\nbar 1 a x", 2, "the loop would last"},
        {"track a\ntrack a", 2, "track 'a' is defined twice"},
        {"# nothing but words\n", 0, "makes no sound"},
    };
    for (const Case& c : cases) {
        RecipeParse parsed = parse(c.text);
        EXPECT_FALSE(parsed.recipe) << c.text;
        ASSERT_FALSE(parsed.errors.empty()) << c.text;
        // Just the first error is compared, so a case may cause further errors without failing.
        const RecipeError& e = parsed.errors.front();
        EXPECT_EQ(e.line, c.line) << c.text << " -> " << e.text();
        EXPECT_NE(e.message.find(c.says), std::string::npos) << c.text << " -> " << e.text();
        EXPECT_EQ(e.text().rfind(c.line ? "test.txt:" + std::to_string(c.line) + ": " : "test.txt: ", 0), 0u)
            << e.text();
    }
}

TEST(SoundRecipe, EveryBadLineIsReportedNotOnlyTheFirst) {
    RecipeParse parsed = parse("tone dur=0.1\ntone dur=x\n# fine\ntone gain=9\nnoise dur=0.1\nfoo");
    ASSERT_EQ(parsed.errors.size(), 3u);
    EXPECT_EQ(parsed.errors[0].line, 2);
    EXPECT_EQ(parsed.errors[1].line, 4);
    EXPECT_EQ(parsed.errors[2].line, 6);
    // As one Status, every error keeps its own line.
    const engine::Status status = parsed.status();
    EXPECT_TRUE(status.is(engine::Failure::Invalid));
    // Three errors joined by newlines hold two of them, with none trailing.
    EXPECT_EQ(std::count(status.error.begin(), status.error.end(), '\n'), 2) << status.error;
    EXPECT_NE(status.error.find(":6: "), std::string::npos) << status.error;
}

TEST(SoundRecipe, ARecipeAskingForARunawayAmountOfSoundIsRefused) {
    // Each line asks for 16 notes of 20 s, or 320 s, and the three lines together for 960 s. Every
    // line is valid alone, so the single error is about the sum.
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "chord notes=C4,D4,E4,F4,G4,A4,B4,C5,D5,E5,F5,G5,A5,B5,C6,D6 dur=20 release=0\n";
    RecipeParse parsed = parse(text);
    EXPECT_FALSE(parsed.recipe);
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_NE(parsed.errors[0].message.find("add up to more than"), std::string::npos);

    // 4 × 64 × 32 is 8192 hits, over the limit of 4000. The refusal must be about the number of
    // sounds, not their total length.
    std::string many = "tempo 300\nloop bars=64\ntrack t gate=0.05\n";
    for (int i = 0; i < 4; ++i) {  // 4 × 64 bars × 32 hits
        many += "bar 1-64 t";
        for (int s = 0; s < 32; ++s) many += " x";
        many += "\n";
    }
    parsed = parse(many);
    EXPECT_FALSE(parsed.recipe);
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_NE(parsed.errors[0].message.find("more than 4000 sounds"), std::string::npos);
}

TEST(SoundRecipe, NoteNamesGiveEqualTemperedPitches) {
    EXPECT_DOUBLE_EQ(*noteFrequency("A4"), 440.0);
    // C4 lies nine semitones below A4: 440 × 2^(-9/12) is about 261.626. Bb3 below is eleven
    // semitones down, about 233.082.
    EXPECT_NEAR(*noteFrequency("C4"), 261.626, 1e-3);
    EXPECT_NEAR(*noteFrequency("A5"), 880.0, 1e-9);
    EXPECT_DOUBLE_EQ(*noteFrequency("C#5"), *noteFrequency("Db5"));
    EXPECT_NEAR(*noteFrequency("Bb3"), 233.082, 1e-3);
    // A name is a capital letter from A to G, at most one accidental and a single octave digit,
    // with nothing after it. A trailing space or a two-digit octave is therefore refused.
    for (const char* bad : {"", "A", "H4", "a4", "C10", "C-1", "C#", "Cx4", "C4 ", "C#b4"})
        EXPECT_FALSE(noteFrequency(bad)) << bad;
}

TEST(SoundRecipe, MangledLinesNeverCrashTheParserOrTheRenderer) {
    // Good lines, some of them mangled: a word swapped for another, a word dropped, a stray byte.
    const std::vector<std::string> good = {
        "tone at=0.1 freq=A4 to=C6 dur=0.05 wave=saw attack=0.001 decay=0.05 gain=0.5",
        "noise dur=0.05 highpass=3000 lowpass=9000 decay=0.04 gain=0.3",
        "chord notes=C5,E5,G5 dur=0.2 wave=triangle strum=0.02 fm=2 index=3",
        "arp notes=C5,E5,G5,C6 step=0.03 dur=0.05 wave=soft vibrato=20 rate=6",
        "echo delay=0.05 feedback=0.5 mix=0.4",
        "lowpass cutoff=5000",
        "normalize peak=-3",
        "length 0.4",
        "tempo 200 beats=3",
        "loop bars=2",
        "track a wave=noise gate=0.5",
        "track b wave=square release=0.3",
        "bar 1-2 a x . X .",
        "bar 2,1 b C5 - E5+G5 .",
        "# a comment",
        ""};
    // A mix of valid words in the wrong place, values at or beyond a limit, and number spellings
    // such as nan, inf, 1e308 and 0x10 that a lenient number reader might accept.
    const std::vector<std::string> words = {
        "tone",    "bar",       "track",      "loop",      "x",          "-",        ".",
        "C#5+E5",  "1-2",       "3-1",        "#",         "=",          "dur=",     "at=60",
        "dur=20",  "freq=Z9",   "to=20000",   "notes=C5,", "wave=noise", "index=20", "gain=4",
        "decay=0", "sustain=1", "release=10", "attack=10", "bars=64",    "delay=2",  "feedback=0.9",
        "mix=1",   "peak=-40",  "cutoff=20",  "gate=1",    "glide=20",   "step=2",   "1e308",
        "-0",      "nan",       "inf",        "0x10",      "\t",         "a",        "b"};
    // The fixed seed makes a failure repeat on the same standard library. The mapping done by
    // uniform_int_distribution may differ between libraries.
    std::mt19937 rng(20240607);
    // Gives an index from 0 to n - 1. n must not be 0, because n - 1 would wrap round to the
    // largest value.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    int rendered = 0;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (std::size_t l = 1 + pick(10); l > 0; --l) {
            std::string line = good[pick(good.size())];
            // About one line in three is mangled; the others stay whole so that some recipes still
            // parse.
            if (pick(3) == 0) {
                std::vector<std::string> tokens;
                std::istringstream in(line);
                for (std::string t; in >> t;) tokens.push_back(t);
                // The empty line yields no tokens, and pick(0) would be invalid, so one empty
                // token stands in.
                if (tokens.empty()) tokens.push_back("");
                switch (pick(3)) {
                    case 0:
                        tokens[pick(tokens.size())] = words[pick(words.size())];
                        break;
                    case 1:
                        tokens.erase(tokens.begin() + static_cast<long>(pick(tokens.size())));
                        break;
                    default:
                        // The byte can be anything from 0 to 255, including a newline, which
                        // splits the line in two, or a nul.
                        tokens[pick(tokens.size())] += static_cast<char>(pick(256));
                        break;
                }
                line.clear();
                for (const std::string& t : tokens) line += t + " ";
            }
            text += line + "\n";
        }
        RecipeParse parsed = parse(text);
        // A parse gives either a recipe or errors, never both and never neither.
        ASSERT_EQ(parsed.recipe.has_value(), parsed.errors.empty());
        for (const RecipeError& e : parsed.errors) ASSERT_FALSE(e.message.empty());
        if (!parsed.recipe) continue;
        auto clip = renderSound(*parsed.recipe);
        ++rendered;
        ASSERT_LE(clip->length(), kMaxRecipeSeconds);
        // A single NaN or infinity fails the test, and the recipe text is printed so that the case
        // can be rebuilt.
        for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s)) << text;
    }
    EXPECT_GT(rendered, 20);  // the mangling must leave enough recipes whole to reach the renderer
}

TEST(SoundSynth, AToneSoundsAtItsPitchAfterItsOffsetForItsLength) {
    auto clip = render("tone at=0.25 freq=440 dur=0.5 release=0.05 attack=0.01 gain=0.5");
    const std::size_t rate = AudioClip::kSampleRate;
    // The offset, duration and release add up: 0.25 + 0.5 + 0.05 = 0.8 s.
    EXPECT_NEAR(clip->length(), 0.8, 1e-3);
    EXPECT_EQ(peakOf(clip->samples(), 0, rate / 4), 0.0f);
    // From 0.5 to 0.75 s the attack is long over and the release has not begun, so the peak equals
    // the gain.
    EXPECT_NEAR(peakOf(clip->samples(), rate / 2, 3 * rate / 4), 0.5f, 0.01f);
    EXPECT_NEAR(zeroCrossings(clip->samples(), rate / 4, 3 * rate / 4), 440,
                4);  // two a cycle, half a second
}

TEST(SoundSynth, AGlideEndsAtItsTargetPitch) {
    auto clip = render("tone freq=200 to=800 dur=1 glide=0.5");
    const std::size_t rate = AudioClip::kSampleRate;
    // The window runs from 0.6 to 0.85 s, after the glide has ended at 0.5 s. At 800 Hz, a quarter
    // of a second holds 200 cycles and so 400 crossings.
    EXPECT_NEAR(zeroCrossings(clip->samples(), rate / 2 + rate / 10, rate / 2 + rate / 10 + rate / 4), 400,
                6);
}

TEST(SoundSynth, AnExplicitLengthCutsTheClipAndItEndsWithoutAClick) {
    // The cut falls at 0.1 s, in the middle of a tone lasting 1 s, so a last sample of exactly
    // zero cannot come from the tone's own release.
    auto clip = render("length 0.1\ntone freq=440 dur=1 gain=0.8");
    EXPECT_NEAR(clip->length(), 0.1, 1e-4);
    EXPECT_EQ(clip->samples().back(), 0.0f);
}

TEST(SoundSynth, EchoRepeatsTheSoundAfterItsDelayAndLengthensTheClip) {
    auto dry = render("tone freq=1000 dur=0.02 release=0.01 gain=0.5");
    auto wet = render("tone freq=1000 dur=0.02 release=0.01 gain=0.5\necho delay=0.2 feedback=0.5 mix=0.5");
    const std::size_t rate = AudioClip::kSampleRate;
    // Two repeats 0.2 s apart already add 0.4 s, so the clip has to grow enough to hold more than
    // the first one.
    EXPECT_GT(wet->length(), dry->length() + 0.4);
    // The dry peak of 0.5 times the mix of 0.5 gives 0.25. The next repeat is scaled again by the
    // feedback of 0.5, giving 0.125.
    EXPECT_NEAR(peakOf(wet->samples(), rate / 5, rate / 5 + rate / 20), 0.25f, 0.02f);  // first repeat
    EXPECT_NEAR(peakOf(wet->samples(), 2 * rate / 5, 2 * rate / 5 + rate / 20), 0.125f, 0.02f);  // second
    // The dry tone is over by 0.03 s. From 0.1 s until ten samples before the first repeat there
    // should be next to nothing.
    EXPECT_LT(peakOf(wet->samples(), rate / 10, rate / 5 - 10), 1e-3f);
}

TEST(SoundSynth, NormalizeSetsThePeak) {
    // The tone starts near -20 dB, so reaching -6 shows that normalizing raises a quiet clip as
    // well as limiting a loud one.
    auto clip = render("tone freq=300 dur=0.2 gain=0.1\nnormalize peak=-6");
    EXPECT_NEAR(toDecibels(clip->peak()), -6.0f, 0.01f);
}

TEST(SoundSynth, FiltersTameWhatTheyShouldAndPassTheRest) {
    const char* noise = "noise dur=0.5 gain=0.5\n";
    // The unfiltered level is the yardstick, so the limits below are ratios and do not depend on
    // the absolute loudness of the noise.
    const float full = render(noise)->rms();
    EXPECT_LT(render(std::string(noise) + "lowpass cutoff=300")->rms(), full * 0.4f);
    EXPECT_LT(render(std::string(noise) + "highpass cutoff=19000")->rms(), full * 0.5f);
    const float low = render("tone freq=100 dur=0.5 gain=0.5")->rms();
    // Here the filter is a setting on the tone itself, not a line of its own. 100 Hz lies far
    // below both cutoffs, so the lowpass leaves it within 5% while the highpass removes nearly all
    // of it.
    EXPECT_NEAR(render("tone freq=100 dur=0.5 gain=0.5 lowpass=5000")->rms(), low, low * 0.05f);
    EXPECT_LT(render("tone freq=100 dur=0.5 gain=0.5 highpass=2000")->rms(), low * 0.05f);
}

TEST(SoundSynth, ALoopIsExactlyItsBarsLongAndWhatRingsPastTheEndWrapsToTheStart) {
    // One bar of 4 beats at 120 = 2 s; the last step's note rings on for 0.5 s past the end.
    auto clip = render("tempo 120\nloop bars=1\ntrack t release=0.5 gain=0.5\nbar 1 t . . . C5");
    ASSERT_TRUE(clip);
    // Compared exactly, not nearly: extra samples would make the loop drift from its tempo at each
    // pass.
    EXPECT_EQ(clip->sampleCount(), 2u * AudioClip::kSampleRate);
    // The bar opens with rests, so sound here can only be the tail of the last note, wrapped round
    // from the end.
    EXPECT_GT(peakOf(clip->samples(), 0, 1000), 0.1f);
    // The note starts at 1.5 s, and its tail reaches at most 0.5 s into the start, so 0.6 to 1 s
    // must be exactly silent.
    const std::size_t quietFrom = AudioClip::kSampleRate * 6 / 10;  // after the tail, before the note
    EXPECT_EQ(peakOf(clip->samples(), quietFrom, AudioClip::kSampleRate), 0.0f);
    // When the loop repeats, the last sample is followed directly by the first, so these two are
    // neighbours in playback.
    const float last = clip->samples().back(), first = clip->samples().front();
    EXPECT_LT(std::fabs(first - last), 0.05f);  // no jump at the seam
}

TEST(SoundSynth, BarStepsLandOnTheBeatAndHoldsLengthenNotes) {
    // 8 steps in a 2 s bar: a step is 0.25 s. Hit on step 3, a note held over steps 5 to 7.
    auto clip = render(
        "tempo 120\nloop bars=1\ntrack t release=0 attack=0 gate=1 gain=0.5\n"
        "bar 1 t . . x . C5 - - .");
    ASSERT_TRUE(clip);
    const auto& s = clip->samples();
    const std::size_t step = AudioClip::kSampleRate / 4;
    // Step n starts at sample (n - 1) × step. Steps 1 and 2 are rests, and with a release of 0
    // nothing wraps in from the end of the bar.
    EXPECT_EQ(peakOf(s, 0, 2 * step), 0.0f);
    EXPECT_GT(peakOf(s, 2 * step, 2 * step + 200), 0.1f);
    // The note starts at 4 × step and its two holds carry it to 7 × step. Being near full level
    // just before that point proves that both holds counted.
    EXPECT_GT(peakOf(s, 7 * step - 500, 7 * step - 10), 0.4f);
    // With gate=1 and no release the note stops at the step boundary; ten samples of slack allow
    // for rounding there.
    EXPECT_EQ(peakOf(s, 7 * step + 10, 8 * step), 0.0f);
}

TEST(SoundSynth, TheSameRecipeRendersTheSameSamplesYetEachNoiseIsItsOwn) {
    const char* one = "noise dur=0.2 gain=0.3";
    const char* two = "noise dur=0.2 gain=0.3\nnoise dur=0.2 gain=0.3";
    // The vectors are compared for exact equality, so the noise must be the same sequence on each
    // render rather than come from a random seed.
    EXPECT_EQ(render(two)->samples(), render(two)->samples());
    // Two bursts of the same noise would add up to twice the level; two of their own, to about 1.4 times.
    const float ratio = render(two)->rms() / render(one)->rms();
    // Independent bursts add in power, giving a ratio of √2, about 1.41. The bounds leave room for
    // chance while ruling out 2, which identical bursts would give.
    EXPECT_GT(ratio, 1.25f);
    EXPECT_LT(ratio, 1.6f);
}
