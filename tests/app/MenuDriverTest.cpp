// The menu through the head-less driver: a first-time player's whole way from the splash to a won
// level and back to the map, and the driver's tap, scroll and quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/DriverScripts.h"
#include "support/GameBinaryTest.h"
#include "support/JsonCheck.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

using testsupport::GameRun;
using testsupport::JsonCheck;
using testsupport::runGame;
using testsupport::TempDir;
const auto lines = testsupport::splitLines;

namespace {

// From the main menu through the theme list (2 s spinner) and theme 0 to the level map (2 s spinner).
const std::string kToTheMap = "tap playGameButton\nframes 130\ntap Theme0\nframes 140\n";
// From the program start (consent, splash 4.1 s) through the menu's loading bar (3.3 s).
const std::string kToTheMenu = "frames 520\n";  // consent (two lookups), splash, menu loading

using testsupport::longChains;

// The dumped level map button of `level`, e.g. {"name":"2",...}, or empty.
std::string mapButton(const std::string& dump, int level) {
    const std::size_t list = dump.find("\"levelMap\":");
    if (list == std::string::npos) return {};
    const std::size_t at = dump.find("{\"name\":\"" + std::to_string(level) + "\"", list);
    if (at == std::string::npos) return {};
    return dump.substr(at, dump.find('}', at) - at + 1);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class MenuDriverTest : public testsupport::GameBinaryTest {
protected:
    GameRun run(const std::string& script) { return runWithArgs(script, {"--seed", "4"}); }
};

}  // namespace

TEST_F(MenuDriverTest, AFirstTimePlayersWholeWayFromTheSplashToAWonLevelAndBackToTheMap) {
    std::string script =
        kToTheMenu + "dump\n" + kToTheMap + "dump\ntap 1\nframes 30\ndump\ntap loadLevel\nframes 3\n";
    script +=
        "click TutorialNext\nframes 1\nclick TutorialNext\nframes 1\nclick TutorialNext\nframes 1\n"
        "click TutorialPlay\nframes 2\n";
    script += longChains(3) + "seconds 5\ndump\nclick WinMenu\nframes 220\n" + kToTheMap + "dump\n";
    const GameRun r = run(script);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 5u) << r.out;
    for (const auto& dump : out) EXPECT_TRUE(JsonCheck::valid(dump));

    EXPECT_TRUE(has(out[0], "\"scene\":\"welcome\"")) << out[0];
    EXPECT_TRUE(has(out[0], "\"percent\":\"100%\""));
    EXPECT_TRUE(has(out[0], "\"shown\":[\"mainMenuScreen\",\"SoundOnButton\"]")) << out[0];

    EXPECT_TRUE(has(mapButton(out[1], 1), "\"sprite\":1,\"stars\":0,\"emptyStars\":3,\"collider\":true"))
        << mapButton(out[1], 1);
    EXPECT_TRUE(has(mapButton(out[1], 2), "\"sprite\":0,\"stars\":0,\"emptyStars\":0,\"collider\":false"));
    EXPECT_TRUE(has(out[1], "\"enableclick\":true"));

    EXPECT_TRUE(has(out[2], "\"popup\":{\"open\":true,\"level\":1,")) << out[2];
    EXPECT_TRUE(has(out[2], "\"levelText\":\"LEVEL 01\",\"scoreText\":\"HIGH SCORE 00\""));

    EXPECT_TRUE(has(out[3], "\"scene\":\"Play\""));
    EXPECT_TRUE(has(out[3], "\"isGameWon\":true")) << out[3];

    // Back in the same process: level 1 won with its stars, level 2 open.
    EXPECT_TRUE(has(out[4], "\"scene\":\"welcome\""));
    const std::string one = mapButton(out[4], 1), two = mapButton(out[4], 2);
    EXPECT_TRUE(has(one, "\"sprite\":2")) << one;
    EXPECT_FALSE(has(one, "\"stars\":0")) << one;
    EXPECT_TRUE(has(two, "\"sprite\":1,\"stars\":0,\"emptyStars\":3,\"collider\":true")) << two;

    // And in a fresh process.
    const GameRun fresh = run(kToTheMenu + kToTheMap + "dump\n");
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_EQ(mapButton(fresh.out, 1), one);
    EXPECT_EQ(mapButton(fresh.out, 2), two);
    EXPECT_TRUE(has(mapButton(fresh.out, 3), "\"sprite\":0"));
}

TEST_F(MenuDriverTest, TapNamesWhatIsOffScreenOrMissingAndScrollMovesTheMapCamera) {
    GameRun r = run(kToTheMenu + kToTheMap + "scroll MapScroll 1\nframes 5\ntap 1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, "stdin:8: '1' is off screen")) << r.err;
    r = run(kToTheMenu + "tap buttonYes\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, "no active object named 'buttonYes'")) << r.err;
    r = run(kToTheMenu + kToTheMap + "tap 2\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, "the collider of '2' is switched off")) << r.err;
    r = run(kToTheMenu + kToTheMap + "scroll MapScroll 0.5\nframes 2\ndump\nscroll MapScroll 2\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, "scroll fraction must be between 0 and 1")) << r.err;
    EXPECT_TRUE(has(r.out, "\"cameraY\":-42")) << r.out.substr(0, 400);
}

TEST_F(MenuDriverTest, YesInTheQuitWindowEndsTheScriptWithALastDumpAndStatusZero) {
    const GameRun r = run(kToTheMenu + "key back\nframes 30\ntap buttonYes\nframes 120\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 1u) << r.out;
    EXPECT_TRUE(has(out[0], "\"quit\":true"));
    EXPECT_TRUE(has(out[0], "\"winPreCloseActive\":true"));
}
