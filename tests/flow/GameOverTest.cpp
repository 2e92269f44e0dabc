// The level controller in a level scene: clock, stars, the end of the level and what follows it.
#include <gtest/gtest.h>

#include "flow/WinUI.h"
#include "levels/levelfile/FileUtils.h"
#include "levels/player/ProductInfo.h"
#include "platform/audio/Audio.h"
#include "platform/store/AtomicFile.h"
#include "platform/ui/UI.h"
#include "support/flow/FlowTestScene.h"

using namespace glimmer;
using flowtest::FlowTest;

namespace {

// Plays levels in the level scene by writing GlobalValues::Score and Countdown by hand and
// stepping frames, then checks what the controller shows, records and saves. Unless a test changes
// them, the target is 1250 points and the limit 60 seconds, which puts the stars at 600, 840 and
// 1080. Reaching the target schedules the end one second ahead, while a clock below zero ends the
// level in that frame. The win or lose screen then reveals its buttons after a wait, so the
// seconds a test lets pass must cover these delays before it clicks.
class LevelControllerTest : public FlowTest {};

// Counts the plays of one sound from a sequence number on. Take the number before the event, so
// that earlier plays stay out of the count.
int playedCount(engine::Engine& eng, std::uint64_t from, const std::string& name) {
    int n = 0;
    for (const engine::PlayedSound& s : engine::Audio::of(eng).playedSince(from)) n += s.name == name;
    return n;
}

}  // namespace

TEST_F(LevelControllerTest, LevelStartRunsTheClockFromTheLimitAndLetsTouchesIn) {
    play();
    EXPECT_TRUE(GlobalValues::cdstart);
    EXPECT_EQ(GameOver::instane.get(), &controller());
    EXPECT_FLOAT_EQ(controller().maxTime, 60);
    EXPECT_FLOAT_EQ(controller().scoreSlider->maxValue(), 1250);
    EXPECT_EQ(controller().timeLabelText(), "Time\n1:00");
    GlobalValues::Countdown = 75.9f;
    frames(1);
    // 75 whole seconds are 1:15; the clock may stand above the 60-second limit without being cut
    // back.
    EXPECT_EQ(controller().timeLabelText(), "Time\n1:15");
    EXPECT_NEAR(GlobalValues::Countdown, 75.9f - 1.0f / 60, 1e-4);
}

TEST_F(LevelControllerTest, TheBarTurnsYellowThenRedAsTimeRunsDown) {
    play();
    struct Case {
        float countdown;
        BarColour colour;
    };
    // Over the limit of 60 these are 0.83, 0.65 and 0.317, on either side of the borders at 0.66
    // and 0.33.
    for (Case c : {Case{50, BarColour::Green}, Case{39, BarColour::Yellow}, Case{19, BarColour::Red}}) {
        GlobalValues::Countdown = c.countdown;
        frames(1);
        EXPECT_EQ(controller().barColourNow, c.colour) << c.countdown;
        // The exact match shows that the bar is drawn from the clock as it stood before this
        // frame's 1/60 s was taken off.
        EXPECT_FLOAT_EQ(controller().timeSliderBar->fillAmount, c.countdown / 60);
    }
    EXPECT_EQ(controller().timeSliderBar->color, controller().redColor);
}

TEST_F(LevelControllerTest, StarsComeOnePerFrameEvenWhenTheScoreIsPastAllThresholds) {
    play();
    GlobalValues::Score = 1100;  // past 1080, below the target
    for (int expected : {1, 2, 3, 3}) {
        frames(1);
        EXPECT_EQ(controller().currStarCount, expected);
    }
    seconds(1.1);
    EXPECT_EQ(controller().scoreStars[2]->sprite, controller().fillefStarSprite);
    EXPECT_TRUE(shown(controller().starAnimations[2]));
    EXPECT_FALSE(controller().gameover);
}

TEST_F(LevelControllerTest, ReachingTheTargetEndsTheLevelOneSecondLaterWithTheStarsSoFarPlusOne) {
    play();
    GlobalValues::Score = 700;  // between the first and second threshold
    frames(1);
    ASSERT_EQ(controller().currStarCount, 1);
    // The jump to 1250 grants the second star in the same frame in which the end is scheduled. The
    // third, though its 1080 is passed too, does not follow, so the level is won with two.
    GlobalValues::Score = 1250;
    frames(1);
    EXPECT_TRUE(controller().gameover);
    EXPECT_EQ(controller().currStarCount, 2);
    const float left = GlobalValues::Countdown;
    seconds(0.9);
    EXPECT_FALSE(shown(panels().winScreen));
    EXPECT_FLOAT_EQ(GlobalValues::Countdown, left);  // the clock stopped with the end scheduled
    seconds(0.2);
    EXPECT_TRUE(shown(panels().winScreen));
    EXPECT_TRUE(controller().isGameWon);
    EXPECT_EQ(GlobalValues::Stars, 2);
    frames(60);
    EXPECT_EQ(controller().currStarCount, 2);  // no stars once the end is scheduled
}

TEST_F(LevelControllerTest, TimeOutBetweenNinetyPercentAndTheTargetIsAThreeStarWinAtOnce) {
    play();
    // The third star stands at 1080, not 1125, because the target is cut to whole hundreds first:
    // 1250 / 100 = 12, and 12 * 90 = 1080.
    GlobalValues::Score = 1150;
    frames(3);
    ASSERT_EQ(controller().currStarCount, 3);
    GlobalValues::Countdown = 0.01f;
    frames(1);
    EXPECT_TRUE(controller().gameover);
    EXPECT_TRUE(controller().isGameWon);
    EXPECT_TRUE(panels().winScreen->activeSelf());
    EXPECT_EQ(GlobalValues::Stars, 3);
    EXPECT_EQ(logged("game is over completed bro"), 1);
}

TEST_F(LevelControllerTest, TargetReachedInTheFrameTheTimeRunsOutEndsTheLevelOnceAsTheScheduledWin) {
    play();
    GlobalValues::Score = 700;
    frames(1);
    GlobalValues::Countdown = 0.01f;
    // Both end conditions hold in the next frame. The scheduled win takes precedence, so the
    // time-out must not end the level as well.
    GlobalValues::Score = 1250;
    frames(1);
    EXPECT_LT(GlobalValues::Countdown, 0);
    EXPECT_TRUE(controller().gameover);
    EXPECT_EQ(PlayerInfo::gameOverCounter, 0);  // not ended by the time-out
    EXPECT_FALSE(shown(panels().loseScreen));
    // Six seconds are long enough for a second ending to show up in the counter, the log or a
    // second save.
    seconds(6);
    EXPECT_EQ(PlayerInfo::gameOverCounter, 1);
    EXPECT_EQ(logged("game is over completed bro"), 1);
    EXPECT_EQ(logged("game is over bro"), 0);
    EXPECT_EQ(logged("saved!"), 1);
    EXPECT_TRUE(shown(panels().winScreen));
    EXPECT_EQ(GlobalValues::Stars, 2);
}

TEST_F(LevelControllerTest, TimeOutBelowTheFirstStarIsALossWithTheLoseSoundOnceAndNoWrite) {
    // The list is written first, so that there is a file whose bytes can be compared after the
    // loss.
    FileUtils before;
    before.path = levelFilePath(data.str());
    before.Maps = *GlobalValues::Maps;
    ASSERT_TRUE(before.Save().ok());
    const auto bytesBefore = engine::readWholeFile(before.path, kMaxLevelFileBytes).valueOr({});
    TraverseScreenScript::isMusic = true;
    play();
    const std::uint64_t sounds = engine::Audio::of(eng()).nextPlayedSequence();
    GlobalValues::Score = 450;
    GlobalValues::Countdown = 0.01f;
    frames(1);
    EXPECT_TRUE(shown(panels().loseScreen));
    EXPECT_FALSE(controller().isGameWon);
    EXPECT_TRUE(GlobalValues::isPause);
    EXPECT_EQ(controller().timeLabelText(), "Time\n0:00");
    seconds(4);
    EXPECT_EQ(playedCount(eng(), sounds, "lose"), 1);
    EXPECT_EQ(logged("game is over bro"), 1);
    EXPECT_TRUE(GlobalValues::isGameoverUI);
    EXPECT_FALSE(touch().isActiveAndEnabled());
    EXPECT_EQ(engine::readWholeFile(before.path, kMaxLevelFileBytes).valueOr({}), bytesBefore);
    EXPECT_TRUE((*GlobalValues::Maps)[1].Locked);
    ASSERT_TRUE(engine::UI::clickButton("LoseRestart"));
    frames(60);  // the click plays, then the same level again
    EXPECT_EQ(eng().activeScene().name(), "Play");
    EXPECT_EQ(GlobalValues::level, 1);
    EXPECT_FALSE(controller().gameover);
}

TEST_F(LevelControllerTest, AWinKeepsHigherStoredStarsRaisesTheBestScoreUnlocksTheNextLevelAndWritesTheFile) {
    (*GlobalValues::Maps)[0].Stars = 3;
    (*GlobalValues::Maps)[0].HightScore = 900;
    play();
    GlobalValues::Score = 1300;  // straight to the target: one star
    seconds(1.2);
    ASSERT_TRUE(shown(panels().winScreen));
    frames(1);  // the screen's start step
    EXPECT_TRUE(GlobalValues::isWinUI);
    EXPECT_FALSE(touch().isActiveAndEnabled());
    const MapList& maps = *GlobalValues::Maps;
    // The win earned one star, so the stored 3 stays; the best score becomes the larger of 900 and
    // 1300.
    EXPECT_EQ(maps[0].Stars, 3);
    EXPECT_EQ(maps[0].HightScore, 1300);
    EXPECT_FALSE(maps[1].Locked);
    EXPECT_TRUE(maps[2].Locked);
    // A separate FileUtils reads the list back from disk, so these checks do not rest on the list
    // in memory.
    FileUtils file;
    file.path = levelFilePath(data.str());
    const engine::Result<MapList> stored = file.load();
    ASSERT_TRUE(stored.ok()) << stored.error();
    ASSERT_EQ(stored.value().size(), 300u);
    EXPECT_EQ(stored.value()[0].Stars, 3);
    EXPECT_EQ(stored.value()[0].HightScore, 1300);
    EXPECT_FALSE(stored.value()[1].Locked);
    EXPECT_TRUE(stored.value()[2].Locked);
}

TEST_F(LevelControllerTest, TheWinScreensStarsAppearOneByOneAndItsButtonsAfterTheWait) {
    play();
    GlobalValues::Score = 1150;
    frames(3);
    GlobalValues::Countdown = 0.01f;
    frames(2);  // three-star win at once; the screen starts
    WinUI* win = panels().winScreen->get<WinUI>();
    ASSERT_NE(win, nullptr);
    auto starsShown = [&] {
        int n = 0;
        for (const auto& s : win->stars) n += shown(s);
        return n;
    };
    EXPECT_EQ(starsShown(), 0);
    // A star appears about every 0.8 s, so the checks fall just after each one, at 0.85, 1.65 and
    // 2.45 s.
    seconds(0.85);
    EXPECT_EQ(starsShown(), 1);
    seconds(0.8);
    EXPECT_EQ(starsShown(), 2);
    seconds(0.8);
    EXPECT_EQ(starsShown(), 3);
    EXPECT_FALSE(engine::UI::clickButton("WinMenu"));  // buttons still hidden (4.5 s wait)
    // 2.45 + 2.2 = 4.65 s, just past the 4.5 s wait.
    seconds(2.2);
    ASSERT_TRUE(engine::UI::clickButton("WinMenu"));
    frames(2);
    EXPECT_EQ(eng().activeScene().name(), "welcome");
}

TEST_F(LevelControllerTest, NextLevelAfterTheLastLevelStartsLevelOneAndADoubleTapAdvancesOnce) {
    for (auto [from, to] : {std::pair{300, 1}, std::pair{5, 6}}) {
        play(from);
        GlobalValues::Score = 1250;
        seconds(4);
        ASSERT_TRUE(engine::UI::clickButton("WinNext")) << from;
        // The second tap comes before the scene has changed and must not move the level on again:
        // from 5 it stays 6, not 7.
        engine::UI::clickButton("WinNext");
        EXPECT_EQ(GlobalValues::level, to);
        frames(2);
        EXPECT_EQ(eng().activeScene().name(), "Play");
        EXPECT_EQ(GlobalValues::level, to);
        EXPECT_EQ(controller().maxTime, 60);
        EXPECT_EQ(controller().currStarCount, 0);
    }
    EXPECT_EQ(logged("saved!"), 4);  // at each win and again on next
}

TEST_F(LevelControllerTest, TheRatePromptReplacesTheEndAtTheFirstWinFromTheFourthLevelEnd) {
    // This win counts as the fourth level end, the first at which the prompt is due.
    PlayerInfo::gameOverCounter = 3;
    play();
    GlobalValues::Score = 1250;
    seconds(3.6);
    EXPECT_EQ(PlayerInfo::gameOverCounter, 4);
    EXPECT_EQ(engine::preferences().getInt("GAMEOVER", -1), 4);
    ASSERT_TRUE(shown(panels().rateWindow));
    EXPECT_TRUE(shown(prompt().likeGame));
    EXPECT_FALSE(shown(prompt().rateGame));
    ASSERT_TRUE(engine::UI::clickButton("RateYes"));
    EXPECT_FALSE(shown(prompt().likeGame));
    EXPECT_TRUE(shown(prompt().rateGame));
    EXPECT_EQ(prompt().rateGameText->text, ProductInfo::rateGameText);
    ASSERT_TRUE(engine::UI::clickButton("RateNow"));
    EXPECT_EQ(opened->opened, std::vector<std::string>{ProductInfo::RateMeUrl});
    // 0 keeps the prompt from coming again, and it is stored under RATEAPP for later runs.
    EXPECT_EQ(PlayerInfo::showLikeWindowAgain, 0);
    EXPECT_FALSE(shown(panels().rateWindow));
    EXPECT_EQ(engine::preferences().getInt("RATEAPP", -1), 0);
}

TEST_F(LevelControllerTest, NoRatePromptAfterALossAndNoThanksResetsTheCounter) {
    PlayerInfo::gameOverCounter = 3;
    play();
    GlobalValues::Countdown = 0.01f;
    seconds(2);
    // The loss counts as a level end too, but the prompt waits for a win.
    EXPECT_EQ(PlayerInfo::gameOverCounter, 4);
    EXPECT_FALSE(shown(panels().rateWindow));
    EXPECT_TRUE(engine::UI::clickButton("LoseMenu"));  // buttons revealed after 1.5 s

    play(2);
    GlobalValues::Score = 1250;
    seconds(3.6);
    ASSERT_TRUE(shown(panels().rateWindow));
    ASSERT_TRUE(engine::UI::clickButton("RateNo"));
    // Declining starts the count afresh and leaves the flag at 1, so the prompt can return from
    // the fourth level end on.
    EXPECT_EQ(PlayerInfo::gameOverCounter, 0);
    EXPECT_EQ(PlayerInfo::showLikeWindowAgain, 1);
    EXPECT_FALSE(shown(panels().rateWindow));
    // The closed window is set back to its first page for the next time; activeSelf() is asked
    // because the window around it is hidden.
    EXPECT_TRUE(prompt().likeGame->activeSelf());
    EXPECT_FALSE(prompt().rateGame->activeSelf());
}

TEST_F(LevelControllerTest, TheShareButtonsHandTheGamesTextsToTheShareService) {
    play();
    GlobalValues::Score = 1250;
    seconds(3.6);  // 1 s to the end, 2.5 s to the buttons
    ASSERT_TRUE(engine::UI::clickButton("WinShare"));
    ASSERT_EQ(shares->requests.size(), 1u);
    const engine::ShareRequest expected{ProductInfo::gameName, "Get rid of anger & stress",
                                        ProductInfo::shareGameText + ProductInfo::RateMeUrl};
    EXPECT_EQ(shares->requests[0], expected);
}

TEST_F(LevelControllerTest, ATargetBelowAHundredGrantsAStarAtOnceAndWinsWithAnyScore) {
    // 80 / 100 is 0 in whole numbers, so all three thresholds are 0 and a score of 0 reaches them.
    // The target itself is not reached here, so the win comes from the time-out.
    for (Map& m : *GlobalValues::Maps) m.TargetScore = 80;
    play();  // every threshold is 0: the first step grants the first star
    EXPECT_EQ(controller().currStarCount, 1);
    frames(2);
    EXPECT_EQ(controller().currStarCount, 3);
    GlobalValues::Countdown = 0.01f;
    frames(1);
    EXPECT_TRUE(controller().isGameWon);
    EXPECT_EQ(GlobalValues::Stars, 3);
}
