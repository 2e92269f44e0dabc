// The extra-time offers of the level controller: the spin bonus, the two videos, and every way an
// offer ends. The videos are the scripted video-ad network's, reached through the run's ad manager.
#include <gtest/gtest.h>

#include "platform/ui/UI.h"
#include "support/flow/FlowAdsTest.h"
#include "support/flow/FlowTestScene.h"

using namespace glimmer;
using flowtest::FlowAdsTest;

namespace {

// Lets levels run out of time and checks what each answer to an offer does to the clock, the pause
// and the end of the level. A test starts a level with play() and lets the clock pass zero with
// runOut(), upon which the controller opens an offer panel or ends the level. Buttons are then
// pressed by name, and a video ends when the test calls videos->finish(). Score and bonus are
// static values shared with the game, so they must be set before runOut().
class ExtraTimeOfferTest : public FlowAdsTest {
protected:
    // Lets the clock pass zero in the next frame.
    void runOut() {
        // One frame takes off 1/60 s, so the clock ends at about -0.007. It has to go below zero:
        // at exactly zero the level still plays on.
        GlobalValues::Countdown = 0.01f;
        frames(1);
    }
    void click(const char* name) { ASSERT_TRUE(engine::UI::clickButton(name)) << name; }
    std::string text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
    bool errorShown() { return offers().videoErrorText->gameObject().activeInHierarchy(); }
};

}  // namespace

TEST_F(ExtraTimeOfferTest, SpinBonusFirstThenFifteenThenTwentyAndTheFourthTimeOutEndsTheLevel) {
    PlayerInfo::isRewardAvailable = 1;
    PlayerInfo::rewardValue = 30;
    play();
    // 100 points are below the first star at 600, so the time-outs here lead to offers and, at the
    // end, to a loss.
    GlobalValues::Score = 100;

    runOut();
    EXPECT_EQ(offers().openOfferPanel(), "spinBonus");
    EXPECT_EQ(text(offers().spinBonusText), "You've got bonus time of +30 sec.");
    EXPECT_TRUE(GlobalValues::isPause);
    EXPECT_FALSE(controller().isCountdownActive);
    const float before = GlobalValues::Countdown;
    ASSERT_LT(before, 0);
    click("useSpinBonus");
    EXPECT_EQ(text(offers().extraTimeText), "+30sec.");
    EXPECT_EQ(offers().openOfferPanel(), "extraTime");
    EXPECT_EQ(PlayerInfo::isRewardAvailable, 0);  // consumed at once, and stored
    EXPECT_EQ(engine::preferences().getInt("isRewardAvailable", -1), 0);
    EXPECT_EQ(engine::preferences().getInt("rewardValue", -1), 0);
    seconds(1.9);
    EXPECT_FLOAT_EQ(GlobalValues::Countdown, before);  // the overlay holds the seconds back
    // This passes the two-second overlay: the 30 seconds arrive, and the clock runs again for
    // about 0.1 s, which the tolerance of 0.2 covers.
    seconds(0.2);
    EXPECT_NEAR(GlobalValues::Countdown, before + 30, 0.2);  // less the few frames since the grant
    EXPECT_FALSE(GlobalValues::isPause);
    EXPECT_EQ(offers().openOfferPanel(), "none");

    struct Round {
        const char* offer;
        const char* granted;
        int multiplier;
    };
    // The multiplier rises with a finished video and picks the next length: 15 seconds at first,
    // 20 once it is 1. At 2 no further video is offered.
    for (Round r :
         {Round{"+15 sec extra time.", "+15 sec.", 1}, Round{"+20 sec extra time.", "+20 sec.", 2}}) {
        SCOPED_TRACE(r.granted);
        runOut();
        ASSERT_EQ(offers().openOfferPanel(), "watchVideo");
        EXPECT_EQ(text(offers().videoTimerText),
                  std::string("Watch a video and install the game to get ") + r.offer);
        EXPECT_TRUE(offers().isAdTimerStarted);
        click("showVideoButton");
        EXPECT_TRUE(rewardedVideoShowing());
        // The press stops the offer's own timer, so the offer cannot run out while the video
        // plays.
        EXPECT_FALSE(offers().isAdTimerStarted);
        EXPECT_FLOAT_EQ(offers().adTimer, 10);
        ASSERT_TRUE(videos->finish(engine::VideoResult::Finished));
        EXPECT_EQ(ExtraTimeOffers::videoTimeMultiplier, r.multiplier);
        EXPECT_EQ(text(offers().extraTimeText), r.granted);
        seconds(2.1);
        EXPECT_FALSE(GlobalValues::isPause);
    }
    runOut();
    EXPECT_EQ(offers().openOfferPanel(), "none");
    EXPECT_TRUE(controller().gameover);
    EXPECT_TRUE(shown(panels().loseScreen));
    EXPECT_EQ(rewardcalls::counts().successes, 2);  // two videos asked for and watched, no more
}

TEST_F(ExtraTimeOfferTest, FifteenFromJustBelowZeroShowsFourteenSeconds) {
    play();
    runOut();
    click("showVideoButton");
    ASSERT_TRUE(videos->finish(engine::VideoResult::Finished));
    seconds(2);
    frames(1);
    // 0.01 - 1/60 + 15 is about 14.993, and the label drops the fraction, so 14 is shown instead
    // of 15.
    EXPECT_EQ(controller().timeLabelText(), "Time\n0:14");
}

TEST_F(ExtraTimeOfferTest, ABonusOfZeroIsStillOfferedAndGrantsNothing) {
    PlayerInfo::isRewardAvailable = 1;
    // The availability flag opens the offer, whatever the value, so 0 still gets a panel.
    PlayerInfo::rewardValue = 0;
    play();
    runOut();
    EXPECT_EQ(text(offers().spinBonusText), "You've got bonus time of +0 sec.");
    const float before = GlobalValues::Countdown;
    click("useSpinBonus");
    EXPECT_EQ(text(offers().extraTimeText), "+0sec.");
    seconds(2.05);
    // Nothing was added: the next step finds the clock still below zero and makes the next offer.
    EXPECT_LT(GlobalValues::Countdown, before + 0.001f);
    EXPECT_EQ(offers().openOfferPanel(), "watchVideo");
}

TEST_F(ExtraTimeOfferTest, AStoredBonusOutOfRangeIsGrantedWithinRange) {
    for (auto [stored, shownText] : {std::pair{-45, "+0sec."}, {99999, "+600sec."}}) {
        SCOPED_TRACE(stored);
        // Using the bonus clears both fields, so each case stores them anew and starts a fresh
        // level.
        PlayerInfo::isRewardAvailable = 1;
        PlayerInfo::rewardValue = stored;
        play();
        runOut();
        const float before = GlobalValues::Countdown;
        click("useSpinBonus");
        EXPECT_EQ(text(offers().extraTimeText), shownText);
        seconds(2.05);
        // The lower bound leaves room for the clock, which runs for about 0.05 s after the
        // overlay. The grant itself, held between 0 and 600, is seen in the text.
        EXPECT_GE(GlobalValues::Countdown, before - 0.1f);
        EXPECT_LE(GlobalValues::Countdown, before + 600);
    }
}

TEST_F(ExtraTimeOfferTest, DecliningTheBonusEndsTheLevelKeepsTheBonusAndClearsThePauseAFrameLater) {
    PlayerInfo::isRewardAvailable = 1;
    PlayerInfo::rewardValue = 20;
    play();
    runOut();
    click("skipSpinBonus");
    EXPECT_TRUE(controller().gameover);
    EXPECT_TRUE(shown(panels().loseScreen));
    EXPECT_TRUE(GlobalValues::isPause);
    EXPECT_EQ(offers().openOfferPanel(), "none");  // no video offer follows
    frames(1);
    EXPECT_FALSE(GlobalValues::isPause);
    EXPECT_EQ(PlayerInfo::isRewardAvailable, 1);
    EXPECT_EQ(PlayerInfo::rewardValue, 20);
    EXPECT_FALSE(rewardedVideoShowing());
}

TEST_F(ExtraTimeOfferTest, ThreeStarsAtTimeOutOfferNothing) {
    PlayerInfo::isRewardAvailable = 1;
    PlayerInfo::rewardValue = 20;
    play();
    // 1150 is past the third star at 1080 but below the target of 1250, so no win is scheduled.
    // Stars come one per frame, hence three frames before the time-out.
    GlobalValues::Score = 1150;
    frames(3);
    runOut();
    EXPECT_EQ(offers().openOfferPanel(), "none");
    EXPECT_TRUE(controller().isGameWon);
    EXPECT_EQ(PlayerInfo::isRewardAvailable, 1);
}

TEST_F(ExtraTimeOfferTest, AFailedVideoShowsTheErrorAndEndsTheLevelTwoSecondsLater) {
    play();
    runOut();
    click("showVideoButton");
    ASSERT_TRUE(videos->finish(engine::VideoResult::Failed));
    EXPECT_TRUE(errorShown());
    EXPECT_FALSE(offers().watchVideoButton->activeSelf());
    EXPECT_EQ(ExtraTimeOffers::videoTimeMultiplier, 0);
    seconds(1.9);
    EXPECT_FALSE(shown(panels().loseScreen));
    seconds(0.2);
    EXPECT_TRUE(shown(panels().loseScreen));
    EXPECT_EQ(ExtraTimeOffers::videoTimeMultiplier, 0);
    rewardcalls::addWatchSuccessfull();  // a late success changes nothing
    EXPECT_EQ(ExtraTimeOffers::videoTimeMultiplier, 0);
    EXPECT_EQ(logged("extra time: a video finished with no video offer open; ignored"), 1);
    EXPECT_EQ(logged("game is over bro"), 1);
}

TEST_F(ExtraTimeOfferTest, TheOfferTimerCountsWhilePausedAndClosesTheOfferAtZero) {
    play();
    runOut();
    ASSERT_TRUE(GlobalValues::isPause);
    seconds(5);
    // The timer starts at 10 and keeps running although the level is paused: after 5 s, 5 are left
    // and the ring stands at 5/10.
    EXPECT_NEAR(offers().adTimer, 5, 0.05);
    EXPECT_NEAR(offers().adSliderImage->fillAmount, 0.5, 0.01);
    EXPECT_TRUE(offers().adSliderImage->enabled());
    seconds(5.1);
    EXPECT_FALSE(offers().isAdTimerStarted);
    EXPECT_FLOAT_EQ(offers().adTimer, 0);
    EXPECT_FALSE(offers().adSliderImage->enabled());
    EXPECT_EQ(offers().openOfferPanel(), "none");
    EXPECT_TRUE(shown(panels().loseScreen));
}

TEST_F(ExtraTimeOfferTest, WatchingWhenNoVideoCanBeShownFailsAtOnceInsteadOfWaitingForever) {
    play();
    runOut();
    ASSERT_EQ(offers().openOfferPanel(), "watchVideo");
    videos->ready = false;  // the video went away between the offer and the press
    click("showVideoButton");
    EXPECT_FALSE(videos->showing());
    EXPECT_TRUE(errorShown());
    seconds(2.1);
    EXPECT_TRUE(shown(panels().loseScreen));
}

TEST_F(ExtraTimeOfferTest, NoThanksLeavesTheVideoOfferEvenWhileTheVideoIsAwaited) {
    play();
    runOut();
    click("showVideoButton");
    click("skipWatchingAd");
    EXPECT_TRUE(shown(panels().loseScreen));
    // The video can still be finished because it was already running, but with the offer closed
    // its reward is dropped and the multiplier stays 0.
    ASSERT_TRUE(videos->finish(engine::VideoResult::Finished));  // the video ends after all
    EXPECT_EQ(ExtraTimeOffers::videoTimeMultiplier, 0);
}

TEST_F(ExtraTimeOfferTest, WithoutAVideoReadyATimeOutEndsTheLevel) {
    // Set before the time-out, this keeps the video offer from opening at all, and the loss comes
    // in the same frame.
    videos->ready = false;
    play();
    runOut();
    EXPECT_EQ(offers().openOfferPanel(), "none");
    EXPECT_TRUE(shown(panels().loseScreen));
}
