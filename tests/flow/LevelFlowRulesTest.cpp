/*
 * Checks the rules of the level flow with tables of inputs and expected results, without a scene
 * or a running clock. The star thresholds are the base: starToGrant and isLevelWon judge a score
 * against them, and endStep uses the star count to choose between ending and an offer when time is
 * out. The functions get their state as arguments and return the answer; recordWin also changes
 * the level list it is given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flow/LevelFlowRules.h"
#include "flow/PopIn.h"

using namespace glimmer;

TEST(StarRules, ThresholdsAreWholeHundredthsOfTheTargetTimesFiftySeventyNinety) {
    struct Case {
        int target;
        std::array<int, 3> expected;
    };
    // 1250 gives 12 whole hundreds, so 600, 840 and 1080; 199 gives 1, so 50, 70 and 90; below 100
    // nothing is left to multiply.
    for (Case c : {Case{1250, {600, 840, 1080}}, Case{1000, {500, 700, 900}}, Case{199, {50, 70, 90}},
                   Case{99, {0, 0, 0}}, Case{0, {0, 0, 0}}}) {
        EXPECT_EQ(starThresholds(c.target), c.expected) << c.target;
    }
}

TEST(StarRules, AtMostOneStarPerStepTheLowestDueFirst) {
    // A score far past every threshold still earns one star per step.
    EXPECT_EQ(starToGrant(5000, 1250, 0), 0);
    // The last argument is the number of stars held, which is also the index of the next one; -1
    // means that none is due. With one star held the 840 decides, so 5000 gives 1.
    EXPECT_EQ(starToGrant(5000, 1250, 1), 1);
    EXPECT_EQ(starToGrant(5000, 1250, 2), 2);
    EXPECT_EQ(starToGrant(5000, 1250, 3), -1);
    EXPECT_EQ(starToGrant(599, 1250, 0), -1);
    EXPECT_EQ(starToGrant(600, 1250, 0), 0);
    EXPECT_EQ(starToGrant(839, 1250, 1), -1);
    EXPECT_EQ(starToGrant(1080, 1250, 2), 2);
    // Below 100 every threshold is 0: a star in each of the first three steps.
    EXPECT_EQ(starToGrant(0, 50, 0), 0);
    EXPECT_EQ(starToGrant(0, 50, 2), 2);
}

TEST(StarRules, AWinNeedsTheFirstThreshold) {
    EXPECT_FALSE(isLevelWon(599, 1250));
    EXPECT_TRUE(isLevelWon(600, 1250));
    EXPECT_TRUE(isLevelWon(0, 80));
}

TEST(TimeLabel, MinutesAndTwoDigitSecondsNeverBelowZero) {
    struct Case {
        float seconds;
        const char* label;
    };
    // Fractions are cut off, not rounded: 59.5 shows 0:59. NaN and infinity have no whole-number
    // value, so they must be caught before a conversion and show 0:00.
    for (Case c : {Case{75.9f, "Time\n1:15"}, Case{0.0f, "Time\n0:00"}, Case{-3.2f, "Time\n0:00"},
                   Case{9.99f, "Time\n0:09"}, Case{600.0f, "Time\n10:00"}, Case{59.5f, "Time\n0:59"},
                   Case{std::numeric_limits<float>::quiet_NaN(), "Time\n0:00"},
                   Case{std::numeric_limits<float>::infinity(), "Time\n0:00"}}) {
        EXPECT_EQ(timeLabel(c.seconds), c.label) << c.seconds;
    }
}

TEST(TimeBar, FillIsTimeLeftOverTheLimitAndColoursFollowIt) {
    EXPECT_FLOAT_EQ(timeFill(30, 60), 0.5f);
    EXPECT_FLOAT_EQ(timeFill(75, 60), 1.25f);  // extra time beyond the limit
    EXPECT_FLOAT_EQ(timeFill(10, 0), 0.0f);    // a level without a limit
    struct Case {
        double fill;
        BarColour colour;
    };
    // A border value belongs to the better colour: 0.66 is still green and 0.33 still yellow.
    // Extra time pushes the fill past 1, which stays green.
    for (Case c : {Case{1.0, BarColour::Green}, Case{0.66, BarColour::Green}, Case{0.6599, BarColour::Yellow},
                   Case{0.33, BarColour::Yellow}, Case{0.3299, BarColour::Red}, Case{0.0, BarColour::Red},
                   Case{1.4, BarColour::Green}}) {
        EXPECT_EQ(barColour(c.fill), c.colour) << c.fill;
    }
    EXPECT_STREQ(barColourName(BarColour::Yellow), "yellow");
}

TEST(EndStep, ATimeOutEndsOrAsksForAnOfferUnlessTheEndIsAlreadyScheduled) {
    struct Case {
        bool scheduled;
        float countdown;
        int stars;
        EndStep expected;
    };
    // Time is out only below zero, so 0.0 plays on. Three stars then end the level at once; fewer
    // ask for an offer first.
    for (Case c :
         {Case{false, 5.0f, 0, EndStep::KeepPlaying}, Case{false, 0.0f, 1, EndStep::KeepPlaying},
          Case{false, -0.01f, 3, EndStep::EndNow}, Case{false, -0.01f, 2, EndStep::OfferDecision},
          Case{false, -0.01f, 0, EndStep::OfferDecision},
          // the target reached in the very step in which time runs out: the scheduled win stands
          Case{true, -0.01f, 1, EndStep::KeepPlaying}, Case{true, -0.01f, 3, EndStep::KeepPlaying}}) {
        EXPECT_EQ(endStep(c.scheduled, c.countdown, c.stars), c.expected)
            << c.scheduled << " " << c.countdown << " " << c.stars;
    }
}

namespace {

Map level(int n, int stars, int best, bool locked) {
    Map m;
    m.Level = n;
    m.Stars = stars;
    m.HightScore = best;
    m.Locked = locked;
    return m;
}

}  // namespace

TEST(RecordWin, KeepsHigherStarsSetsTheBestScoreAndUnlocksOnlyTheNextLevel) {
    MapList maps{level(1, 3, 900, false), level(2, 0, 0, true), level(3, 0, 0, true)};
    // The arguments after the list are level, score and stars. The result tells whether a next
    // level was found to unlock.
    EXPECT_TRUE(recordWin(maps, 1, 1200, 2));
    EXPECT_EQ(maps[0].Stars, 3);          // stars never fall
    EXPECT_EQ(maps[0].HightScore, 1200);  // the caller passes the larger of old best and score
    EXPECT_FALSE(maps[1].Locked);
    EXPECT_TRUE(maps[2].Locked);
    EXPECT_TRUE(recordWin(maps, 2, 700, 1));
    EXPECT_EQ(maps[1].Stars, 1);
    EXPECT_FALSE(maps[2].Locked);
}

TEST(RecordWin, TheWalkStopsAtTheNextLevelAndTheLastLevelUnlocksNothing) {
    // A duplicate record of the won level after the next one is not visited.
    MapList maps{level(4, 0, 0, false), level(5, 0, 0, true), level(4, 0, 0, false), level(6, 0, 0, true)};
    // The walk ends at level 5, the next one, so the second record of level 4 keeps 0 stars and
    // level 6 stays locked.
    EXPECT_TRUE(recordWin(maps, 4, 500, 1));
    EXPECT_EQ(maps[0].Stars, 1);
    EXPECT_EQ(maps[2].Stars, 0);
    EXPECT_TRUE(maps[3].Locked);
    MapList last{level(299, 0, 0, false), level(300, 0, 0, false)};
    // False only says that there was nothing to unlock; the stars are recorded all the same.
    EXPECT_FALSE(recordWin(last, 300, 800, 3));
    EXPECT_EQ(last[1].Stars, 3);
}

TEST(LevelNumbers, TheLevelAfterTheLastIsTheFirst) {
    EXPECT_EQ(nextLevelNumber(1, 300), 2);
    EXPECT_EQ(nextLevelNumber(299, 300), 300);
    EXPECT_EQ(nextLevelNumber(300, 300), 1);
}

TEST(RatePrompt, DueFromTheFourthLevelEndWhileNotRated) {
    EXPECT_FALSE(ratePromptDue(1, 3));
    EXPECT_TRUE(ratePromptDue(1, 4));
    EXPECT_TRUE(ratePromptDue(1, 11));
    // A first argument of 0 holds the prompt back even after eleven level ends.
    EXPECT_FALSE(ratePromptDue(0, 11));
}

TEST(TutorialPaging, ClampsAtBothEnds) {
    EXPECT_EQ(nextTutorialPage(0, 4), 1);
    EXPECT_EQ(nextTutorialPage(3, 4), 3);
    EXPECT_EQ(previousTutorialPage(0), 0);
    EXPECT_EQ(previousTutorialPage(2), 1);
    EXPECT_EQ(nextTutorialPage(0, 1), 0);
    EXPECT_EQ(nextTutorialPage(0, 0), 0);  // no pictures at all
}

TEST(TutorialPaging, PlayOnlyOnTheLastPageOfAtLeastTwo) {
    struct Case {
        int page, count;
        TutorialButtons before, after;
    };
    const TutorialButtons none{};
    const TutorialButtons playOn{true, true, true};
    // The starting buttons are the opposite of the result where a page must force play on or off,
    // and come both ways for the middle pages, which keep it. A single page is treated as the
    // first, so play goes off.
    for (Case c : {Case{0, 4, playOn, {true, false, false}}, Case{1, 4, none, {true, true, false}},
                   Case{2, 4, playOn, {true, true, true}},  // a middle page keeps play as it was
                   Case{3, 4, none, {false, true, true}}, Case{0, 1, playOn, {true, false, false}},
                   Case{1, 2, none, {false, true, true}}}) {
        const TutorialButtons b = tutorialButtons(c.page, c.count, c.before);
        EXPECT_EQ(b.next, c.after.next) << c.page << "/" << c.count;
        EXPECT_EQ(b.previous, c.after.previous) << c.page << "/" << c.count;
        EXPECT_EQ(b.play, c.after.play) << c.page << "/" << c.count;
    }
}

TEST(PopIn, GrowsPastItsSizeAndSettles) {
    EXPECT_FLOAT_EQ(popInScale(0), 0);
    // The scale overshoots to 1.2 at 0.6, then falls back to 1; inputs past 1 keep it there.
    EXPECT_FLOAT_EQ(popInScale(0.6f), 1.2f);
    EXPECT_FLOAT_EQ(popInScale(1), 1);
    EXPECT_FLOAT_EQ(popInScale(3), 1);
}
