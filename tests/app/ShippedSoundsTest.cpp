// The game's own sounds, as shipped in assets/sounds: they parse, sound right and fit how the game
// plays them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/AppIdentity.h"

using namespace engine;

namespace {

std::vector<std::filesystem::path> shippedRecipes() {
    const std::filesystem::path sounds = std::filesystem::path(engine::appIdentity().assetFolder) / "sounds";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(sounds))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    return files;
}

}  // namespace

TEST(ShippedSounds, EveryRecipeParsesAndRendersAudibleWithoutClipping) {
    const auto files = shippedRecipes();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        RecipeParse parsed = loadSoundRecipe(file);
        for (const RecipeError& e : parsed.errors) ADD_FAILURE() << e.text();
        if (!parsed.recipe) continue;
        auto clip = renderSound(*parsed.recipe);
        SCOPED_TRACE(clip->name());
        EXPECT_LE(toDecibels(clip->peak()), -0.5f);
        EXPECT_GE(toDecibels(clip->peak()), -12.0f);  // not so quiet that it vanishes under the music
        EXPECT_GE(toDecibels(clip->rms()), -36.0f);
        EXPECT_GT(clip->length(), 0.05f);
    }
}

TEST(ShippedSounds, LengthsFitHowTheGamePlaysThem) {
    SoundBank& bank = SoundBank::game();
    struct Case {
        const char* name;
        float atLeast, atMost;  // seconds
    };
    const Case cases[] = {
        {"click", 0.05f, 0.3f},   // screens wait for the click before they move on
        {"tick", 1.0f, 1.0f},     // replayed back to back: its length is the pace of the ticking
        {"win", 0.3f, 1.0f},      // its object is removed after 1 s
        {"lose", 0.5f, 2.7f},     // removed after 2.7 s
        {"chain-7", 0.3f, 1.2f},  // chain, power and thaw sound objects are removed after 1.2 s
        {"power-cross", 0.2f, 1.2f}, {"thaw", 0.2f, 1.2f},
        {"music-menu", 8.0f, 20.0f}, {"music-level", 8.0f, 20.0f},
    };
    for (const Case& c : cases) {
        auto clip = bank.clip(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_GE(clip->length(), c.atLeast - 1e-4f) << c.name;
        EXPECT_LE(clip->length(), c.atMost + 1e-4f) << c.name;
    }
    for (const std::string& name : bank.names()) {
        const bool longAllowed = name.starts_with("music") || name == "lose" || name == "spin" ||
                                 name == "reward" || name.starts_with("star") || name == "tick";
        if (!longAllowed) {
            EXPECT_LE(bank.clip(name)->length(), 1.2f) << name;
        }
    }
}

TEST(ShippedSounds, TheSelectSoundsRiseAsTheChainGrows) {
    SoundBank& bank = SoundBank::game();
    int previous = 0;
    for (int i = 1; i <= 6; ++i) {
        auto clip = bank.clip("select-" + std::to_string(i));
        ASSERT_TRUE(clip) << i;
        int crossings = 0;  // over the first 50 ms, where the tone is loudest
        const auto& s = clip->samples();
        for (std::size_t k = 1; k < s.size() && k < AudioClip::kSampleRate / 20; ++k)
            crossings += (s[k - 1] < 0) != (s[k] < 0);
        EXPECT_GT(crossings, previous) << "select-" << i;
        previous = crossings;
    }
}

TEST(ShippedSounds, TheGameFindsEveryClipItAsksForByName) {
    SoundBank& bank = SoundBank::game();
    for (const char* name :
         {"click",      "select-1",    "select-2", "select-3", "select-4", "select-5",   "select-6",
          "chain-2",    "chain-3",     "chain-4",  "chain-5",  "chain-6",  "chain-7",    "power-area",
          "power-line", "power-cross", "thaw",     "star-1",   "star-2",   "star-3",     "win",
          "lose",       "tick",        "spin",     "reward",   "offer",    "music-menu", "music-level"}) {
        auto clip = bank.clip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
    }
    EXPECT_EQ(bank.clip("click"), bank.clip("click"));  // shared, not copied
}
