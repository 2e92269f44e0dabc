// The spin wheel and the extra-time offers through the head-less driver, end to end across processes:
// a seeded spin on the menu's gift screen wins seconds, a level started from the menu's map runs out
// and is offered them, then a rewarded video through the ad layer adds 15; a new start finds the
// bonus used and the wheel still counting from the stored spin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

// The text after "field": up to the next ',' or '}' inside the dump member `member`.
std::string valueIn(const std::string& dump, const std::string& member, const std::string& field) {
    const std::size_t from = dump.find("\"" + member + "\":");
    if (from == std::string::npos) return {};
    const std::size_t at = dump.find("\"" + field + "\":", from);
    if (at == std::string::npos) return {};
    const std::size_t start = at + field.size() + 3;
    return dump.substr(start, dump.find_first_of(",}", start) - start);
}

double numberIn(const std::string& dump, const std::string& member, const std::string& field) {
    const std::string text = valueIn(dump, member, field);
    return text.empty() ? -1e9 : std::strtod(text.c_str(), nullptr);
}

class RewardsDriverTest : public testsupport::GameBinaryTest {
protected:
    GameRun run(const std::string& script, std::vector<std::string> extra = {}) {
        // A small off-screen surface: these runs play minutes of game time, and nothing here is looked at.
        std::vector<std::string> args{"--seed", "11", "--size", "90x160"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runWithArgs(script, args);
    }
};

}  // namespace

// Consent (two lookups), the splash and the menu's loading bar; the way from the menu to level 1 on
// the map, as a player goes.
const std::string kToTheMenu = "frames 520\n";
const std::string kToLevelOne =
    "tap playGameButton\nframes 130\ntap Theme0\nframes 140\ntap 1\nframes 30\ntap loadLevel\nframes 3\n";

TEST_F(RewardsDriverTest, ASpunBonusExtendsARunOutLevelThenAVideoAddsFifteenAndANewRunFindsTheBonusUsed) {
    // First run: the menu, its gift screen opened for the first time ever, and one seeded spin.
    const GameRun spin = run(kToTheMenu +
                             "dump\ntap giftMenuFun\nframes 10\ndump\n"
                             "click dailyBonusCollectButton\nseconds 30\ndump\n");
    ASSERT_EQ(spin.status, 0) << spin.err;
    const auto spun = lines(spin.out);
    ASSERT_EQ(spun.size(), 3u) << spin.out;
    for (const std::string& line : spun) ASSERT_TRUE(JsonCheck::valid(line)) << line;

    // The menu's gift button already wears the badge before its screen is ever opened.
    EXPECT_NE(spun[0].find("\"scene\":\"welcome\""), std::string::npos);
    EXPECT_EQ(valueIn(spun[0], "spin", "badge"), "true");

    // The first opening ever: ready at once, and the first series of eight is already waiting.
    EXPECT_EQ(valueIn(spun[1], "spin", "status"), "\"Ready!\"");
    EXPECT_EQ(valueIn(spun[1], "spin", "badge"), "true");
    EXPECT_NE(spun[1].find("{\"id\":8,\"secondsFromNow\":172800"), std::string::npos) << spun[1];

    // The spin landed on its slice and stored its seconds; the series was counted again from the spin.
    const int won = static_cast<int>(numberIn(spun[2], "spin", "rewardValue"));
    ASSERT_GT(won, 0);
    EXPECT_EQ(valueIn(spun[2], "spin", "spinning"), "false");
    EXPECT_EQ(valueIn(spun[2], "spin", "result"), "true");
    EXPECT_EQ(valueIn(spun[2], "spin", "badge"), "false");
    EXPECT_EQ(valueIn(spun[2], "spin", "isRewardAvailable"), "1");
    EXPECT_EQ(numberIn(spun[2], "spin", "current_angle"), numberIn(spun[2], "spin", "target_angle"));
    EXPECT_NE(spun[2].find("Next Spin Available In\\n6h 0m 00s"), std::string::npos);
    EXPECT_NE(spun[2].find("{\"id\":1,\"secondsFromNow\":21600,\"title\":\"Glimmerdrop Game\",\"message\":"
                           "\"Free Spin Is Ready, Collect Your Reward!\"}"),
              std::string::npos)
        << spun[2];
    EXPECT_NE(spun[2].find("you have got +" + std::to_string(won) + " seconds"), std::string::npos);

    // Second run: from the menu's map to level 1, which runs out, takes the bonus, runs out again and
    // takes a rewarded video that the ad layer's scripted network plays to the end.
    const std::string script = "pref Tutorial int 0\n" + kToTheMenu + kToLevelOne +
                               "ads video ready\n"
                               "seconds 62\n"
                               "dump\n"  // time ran out: the spin-bonus offer
                               "click useSpinBonus\n"
                               "seconds 2.05\n"
                               "dump\n"  // the bonus added
                               "seconds " +
                               std::to_string(won + 1) +
                               "\n"
                               "dump\n"  // out again: the video offer
                               "click showVideoButton\n"
                               "frames 1\n"
                               "dump\n"  // the video shows
                               "ads video result finished\n"
                               "seconds 2.05\n"
                               "dump\n";  // +15
    const GameRun level = run(script);
    ASSERT_EQ(level.status, 0) << level.err;
    const auto out = lines(level.out);
    ASSERT_EQ(out.size(), 5u) << level.out;

    EXPECT_NE(out[0].find("\"scene\":\"Play\""), std::string::npos);
    EXPECT_EQ(valueIn(out[0], "offers", "panel"), "\"spinBonus\"");
    EXPECT_NE(out[0].find("You've got bonus time of +" + std::to_string(won) + " sec."), std::string::npos);
    const double outOfTime = numberIn(out[0], "controller", "countdown");
    EXPECT_LT(outOfTime, 0);

    EXPECT_EQ(valueIn(out[1], "offers", "isRewardAvailable"), "0");
    EXPECT_EQ(valueIn(out[1], "offers", "panel"), "\"none\"");
    EXPECT_NEAR(numberIn(out[1], "controller", "countdown"), outOfTime + won, 0.1);

    EXPECT_EQ(valueIn(out[2], "offers", "panel"), "\"watchVideo\"");
    EXPECT_EQ(valueIn(out[2], "offers", "isAdTimerStarted"), "true");

    // The video went through the ad manager to the scripted network, its outcome back to the level.
    EXPECT_EQ(valueIn(out[3], "ads", "videoShowing"), "\"rewardedVideo\"");

    EXPECT_EQ(valueIn(out[4], "offers", "videoTimeMultiplier"), "1");
    EXPECT_GT(numberIn(out[4], "controller", "countdown"), 14.5);
    EXPECT_NE(out[4].find("\"timeLabel\":\"Time\\n0:14\""), std::string::npos) << out[4];

    // A new start of the game an hour later: the bonus is gone, the badge off, and the wheel counts on
    // from the stored spin.
    const GameRun again = run("clock +3600\n" + kToTheMenu + "dump\ntap giftMenuFun\nframes 3\ndump\n");
    ASSERT_EQ(again.status, 0) << again.err;
    const auto later = lines(again.out);
    ASSERT_EQ(later.size(), 2u) << again.out;
    EXPECT_EQ(valueIn(later[0], "spin", "badge"), "false");
    EXPECT_EQ(valueIn(later[1], "spin", "isRewardAvailable"), "0");
    EXPECT_EQ(valueIn(later[1], "spin", "spinControl"), "false");
    EXPECT_NE(later[1].find("Next Spin Available In\\n5h 0m 00s"), std::string::npos) << later[1];
}

TEST_F(RewardsDriverTest, AStoredSpinMomentThatIsNotANumberStartsTheWaitAnewAndIsLogged) {
    // One run leaves the damaged value in the store; the next start reads it.
    ASSERT_EQ(run("pref ReawrdedFirstTime int 1\npref lastChestOpened string soon\n").status, 0);
    const GameRun r = run(kToTheMenu + "tap giftMenuFun\nframes 3\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dump = lines(r.out).back();
    EXPECT_EQ(valueIn(dump, "spin", "status"), "\"Next Spin Available In\\n6h 0m 00s\"") << dump;
    EXPECT_NE(dump.find("is not a tick count"), std::string::npos);
}

TEST_F(RewardsDriverTest, AStoredBonusThatIsNotANumberIsOfferedAsNothingAndTheLevelPlaysOn) {
    const GameRun r =
        run("pref Tutorial int 0\npref isRewardAvailable int 1\npref rewardValue string lots\n"
            "level 1\nseconds 62\ndump\nclick useSpinBonus\nseconds 2.05\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NE(out[0].find("You've got bonus time of +0 sec."), std::string::npos) << out[0];
    EXPECT_EQ(valueIn(out[1], "offers", "isRewardAvailable"), "0");
    EXPECT_LT(numberIn(out[1], "controller", "countdown"), 0);  // nothing granted: the next time-out follows
}
