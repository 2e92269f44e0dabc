// libFuzzer target: any bytes as a sound recipe. Parsing must never crash, and a recipe that parses
// must render within the recipe limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::RecipeParse parsed = engine::parseSoundRecipe(text, "fuzz.txt", "fuzz");
    if (!parsed.recipe) return 0;
    auto clip = engine::renderSound(*parsed.recipe);
    if (clip->length() > engine::kMaxRecipeSeconds) std::abort();
    for (float s : clip->samples())
        if (!std::isfinite(s)) std::abort();
    return 0;
}
