// The level flow through the head-less driver: the real binary, a script on stdin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/DriverScripts.h"
#include "support/GameBinaryTest.h"
#include "support/JsonCheck.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

using testsupport::GameRun;
using testsupport::JsonCheck;
using testsupport::runGame;
using testsupport::TempDir;
// Plays levels from scripts with a fixed seed and reads the outcome from the dumped text.
// recordOf() cuts one level's record out of a named list, which lets a test compare `playMaps`,
// the play state's list, with `maps`, the stored one. Runs within a test share the fixture's data
// folder, so a second run sees the progress the first one saved.
const auto lines = testsupport::splitLines;

namespace {

// The record of one level in a dumped list, e.g. {"Level":2,...}, or empty.
std::string recordOf(const std::string& dump, const std::string& field, int level) {
    // The lists hold records of the same form, so the search for a level starts at the wanted
    // list. The quote before the name keeps `maps` from matching the end of a longer key.
    const std::size_t list = dump.find("\"" + field + "\":[");
    if (list == std::string::npos) return {};
    // The comma ends the number: level 3 does not match 30 or 300.
    const std::size_t at = dump.find("{\"Level\":" + std::to_string(level) + ",", list);
    if (at == std::string::npos) return {};
    // Cuts at the first closing brace, so a record must hold no nested object.
    return dump.substr(at, dump.find('}', at) - at + 1);
}

using testsupport::longChains;

class LevelFlowDriverTest : public testsupport::GameBinaryTest {
protected:
    GameRun run(const std::string& script) { return runWithArgs(script, {"--seed", "3"}); }
};

}  // namespace

TEST_F(LevelFlowDriverTest, LevelHandsTheStoredListToThePlayStateAndTheDumpShowsItsRecords) {
    const GameRun r = run("level 3\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_TRUE(JsonCheck::valid(out[0]));
    const std::string first = recordOf(out[0], "playMaps", 1);
    EXPECT_NE(first.find("\"Locked\":false"), std::string::npos) << first;
    EXPECT_NE(recordOf(out[0], "playMaps", 300).find("\"Locked\":true"), std::string::npos);
    EXPECT_EQ(recordOf(out[0], "playMaps", 2), recordOf(out[0], "maps", 2));
    EXPECT_NE(out[0].find("\"opened\":[]"), std::string::npos);
}

TEST_F(LevelFlowDriverTest, ClickingAButtonThatIsNotThereStopsTheScriptWithTheName) {
    const GameRun r = run("frames 2\nclick WinNext\n");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("stdin:2: no active, interactable button named 'WinNext'"), std::string::npos)
        << r.err;
}

// A first-time player: the tutorial opens first and is paged through; then long chains win the level.
TEST_F(LevelFlowDriverTest, WinningLevelOneByPlayUnlocksLevelTwoForAFreshProcess) {
    std::string script = "level 1\nframes 3\n";
    script +=
        "click TutorialNext\nframes 1\nclick TutorialNext\nframes 1\nclick TutorialNext\nframes 1\n"
        "click TutorialPlay\nframes 2\n";
    script += longChains(3);
    // The win is dumped before WinMenu is clicked, because that click leaves the level and the
    // second dump shows the menu.
    script += "seconds 5\ndump\nclick WinMenu\nseconds 1\ndump\n";
    const GameRun won = run(script);
    ASSERT_EQ(won.status, 0) << won.err;
    const auto out = lines(won.out);
    ASSERT_EQ(out.size(), 2u) << won.out;
    EXPECT_NE(out[0].find("\"isGameWon\":true"), std::string::npos) << out[0];
    EXPECT_NE(out[1].find("\"scene\":\"welcome\""), std::string::npos) << out[1];

    // A new process knows only what was saved, so an open level 2 proves the win reached the disk.
    const GameRun fresh = run("level 2\ndump\n");
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    const std::string one = recordOf(fresh.out, "maps", 1);
    const std::string two = recordOf(fresh.out, "maps", 2);
    EXPECT_NE(two.find("\"Locked\":false"), std::string::npos) << two;
    EXPECT_EQ(one.find("\"Stars\":0"), std::string::npos) << one;
    // With the brace, the match is the whole value 0 at the record's end.
    EXPECT_EQ(one.find("\"HightScore\":0}"), std::string::npos) << one;
}
