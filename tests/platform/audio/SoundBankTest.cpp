/*
 * Checks how a sound bank fills itself from a folder of recipe files and what it logs when
 * something is wrong. Log checks note the next sequence number first, then read the lines written
 * since, so messages from earlier tests do not count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"

using namespace engine;

TEST(SoundBank, TheProgramsBankComesFromItsAssetFolder) {
    // The suite's identity points at tests/support/fixtures, which holds one recipe.
    SoundBank& bank = SoundBank::game();
    EXPECT_EQ(bank.names(), (std::vector<std::string>{"beep"}));
    ASSERT_TRUE(bank.clip("beep"));
    EXPECT_GT(bank.clip("beep")->length(), 0.05f);
}

TEST(SoundBank, ABadRecipeIsLoggedWithItsLineAndLeftOutWhileTheGoodOnesLoad) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "glimmer-bank";
    // Clears leftovers of an interrupted run, which would otherwise change the names and the count
    // of loaded recipes.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the folder is loaded.
    std::ofstream(folder / "good.txt") << "tone freq=440 dur=0.1\n";
    std::ofstream(folder / "bad.txt") << "tone freq=440 dur=0.1\n\ntone freq=loud\n";
    std::ofstream(folder / "notes.md") << "not a recipe\n";

    SoundBank bank;
    std::uint64_t from = logNextSequence();
    // One of three files counts: the bad recipe is left out, and the .md file is neither loaded
    // nor logged, as the single log line below confirms.
    EXPECT_EQ(bank.loadFolder(folder), 1);
    EXPECT_EQ(bank.names(), (std::vector<std::string>{"good"}));
    std::vector<std::string> lines = logLinesSince(from);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bad.txt:3:"), std::string::npos) << lines[0];

    EXPECT_EQ(bank.clip("missing"), nullptr);
    EXPECT_EQ(bank.clip("missing"), nullptr);
    EXPECT_EQ(logLinesSince(from).size(), 1u);  // a missing clip is reported once
    std::filesystem::remove_all(folder);
}

TEST(SoundBank, AMissingFolderIsLoggedAndAddsNothing) {
    SoundBank bank;
    std::uint64_t from = logNextSequence();
    // A missing folder is an ordinary result, a count of 0 and one log line, not an exception.
    EXPECT_EQ(bank.loadFolder("/nonexistent/glimmer-sounds"), 0);
    EXPECT_EQ(bank.size(), 0u);
    EXPECT_EQ(logLinesSince(from).size(), 1u);
}
