// Start-up cost of the game's sounds: every shipped recipe parsed and rendered, as SoundBank does it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/AppIdentity.h"

namespace {

// `file` keeps the extension and also names the recipe in the error below; `name` is the stem, so
// `pop.txt` gives `pop`.
struct RecipeText {
    std::string file, name, text;
};

// The files are read once, outside the timing: the measure is the synthesis, not the disk.
const std::vector<RecipeText>& shipped() {
    // Filled on the first call and kept, so later passes walk the recipes in the same order,
    // although the directory iterator promises none.
    static const std::vector<RecipeText> recipes = [] {
        std::vector<RecipeText> out;
        const std::filesystem::path sounds =
            std::filesystem::path(engine::appIdentity().assetFolder) / "sounds";
        // Looks at this one folder, not its subfolders, and throws if it cannot be opened; the app
        // identity must be set by then.
        for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
            if (entry.path().extension() != ".txt") continue;
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            out.push_back({entry.path().filename().string(), entry.path().stem().string(), text.str()});
        }
        return out;
    }();
    return recipes;
}

void BM_RenderShippedSounds(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter below reports the sound of one pass whatever number
        // of iterations the library picks.
        samples = 0;
        for (const RecipeText& r : shipped()) {
            engine::RecipeParse parsed = engine::parseSoundRecipe(r.text, r.file, r.name);
            // One bad recipe ends the whole benchmark, since a figure over fewer sounds would not
            // compare with earlier ones.
            if (!parsed.recipe) {
                state.SkipWithError(("recipe does not parse: " + r.file).c_str());
                return;
            }
            auto clip = engine::renderSound(*parsed.recipe);
            samples += clip->samples().size();  // clips render on first use: ask for the samples
            benchmark::DoNotOptimize(clip);
        }
    }
    state.counters["recipes"] = static_cast<double>(shipped().size());
    // A total of three times `kSampleRate` reports 3; the cast keeps the fraction.
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / engine::AudioClip::kSampleRate;
}
BENCHMARK(BM_RenderShippedSounds)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Times parsing alone and does not look at the results; a recipe that fails to parse is reported
// by the rendering benchmark.
void BM_ParseShippedSounds(benchmark::State& state) {
    for (auto _ : state)
        for (const RecipeText& r : shipped())
            benchmark::DoNotOptimize(engine::parseSoundRecipe(r.text, r.file, r.name));
}
BENCHMARK(BM_ParseShippedSounds)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
