// The spin wheel's arithmetic, without an engine.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "rewards/SpinWheelRules.h"

using namespace glimmer;

namespace {

// Draws `n` times over `weights` with a seeded generator, as the wheel does: a uniform roll in
// [0, rollRange) mapped by sliceForRoll.
std::vector<int> drawCounts(const std::vector<int>& weights, int n, unsigned seed) {
    std::mt19937 rng(seed);
    // Both bounds of the distribution are inclusive, hence the - 1. `weights` needs at least one
    // entry, since an empty list makes sliceForRoll return -1, which is no index into `counts`.
    std::uniform_int_distribution<int> roll(0, rollRange(weights) - 1);
    std::vector<int> counts(weights.size(), 0);
    for (int i = 0; i < n; ++i) ++counts[sliceForRoll(weights, roll(rng))];
    return counts;
}

}  // namespace

TEST(SpinWheelRules, RollsWalkTheSlicesInOrderAndSkipWeightZero) {
    const std::vector<int> weights{3, 0, 1, 2};
    struct Case {
        int roll, slice;
    };
    // Each slice takes as many rolls as its weight: 0 to 2 go to slice 0, 3 to slice 2, 4 and 5 to
    // slice 3. Roll 3 is the telling one, as it must step over slice 1, whose weight is 0.
    for (Case c : {Case{0, 0}, Case{2, 0}, Case{3, 2}, Case{4, 3}, Case{5, 3}}) {
        SCOPED_TRACE(c.roll);
        EXPECT_EQ(sliceForRoll(weights, c.roll), c.slice);
    }
    EXPECT_EQ(drawTotal(weights), 6);
    EXPECT_EQ(rollRange(weights), 6);
}

TEST(SpinWheelRules, EqualWeightsDrawEachSliceAnEighthOfTheTimeAndWeightZeroNever) {
    // 80 000 seeded draws: each slice expects 10 000 with a standard deviation of about 94, so a band
    // of +-5 % (about five deviations) fails only on a real bias, never by chance with this seed.
    constexpr int kDraws = 80000;
    const std::vector<int> counts = drawCounts(std::vector<int>(8, 1), kDraws, 20261223);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(counts[k], kDraws / 8, kDraws / 8 * 0.05);
    }
    // The weights add up to 5, so slice 4 with its weight of 2 expects 32 000 of the 80 000 draws,
    // give or take 1 600.
    const std::vector<int> someZero = drawCounts({1, 0, 1, 0, 2, 0, 0, 1}, kDraws, 7);
    for (int k : {1, 3, 5, 6}) EXPECT_EQ(someZero[k], 0) << k;
    EXPECT_NEAR(someZero[4], kDraws * 2 / 5, kDraws * 2 / 5 * 0.05);
}

TEST(SpinWheelRules, AllWeightsZeroOrNegativeFallBackToAnEvenDrawWithoutDividingByZero) {
    for (const std::vector<int>& weights :
         {std::vector<int>(8, 0), std::vector<int>{-1, -5, 0, -2, 0, 0, -9, -1}}) {
        EXPECT_EQ(drawTotal(weights), 0);
        // Fatal on purpose of order: drawCounts builds its distribution up to rollRange - 1, and a
        // range of 0 would hand it an upper bound below the lower one. With no positive weight the
        // range is the number of slices, not the total.
        ASSERT_EQ(rollRange(weights), 8);
        const std::vector<int> counts = drawCounts(weights, 8000, 3);
        // 8 000 draws over 8 slices expect 1 000 each with a standard deviation of about 30, so
        // 150 is again about five deviations.
        for (int k = 0; k < 8; ++k) EXPECT_NEAR(counts[k], 1000, 150) << k;
    }
    // Negative weights next to positive ones count as 0.
    const std::vector<int> mixed{-4, 2, -1, 1};
    EXPECT_EQ(drawTotal(mixed), 3);
    // With the negatives as 0 the weights are 0, 2, 0, 1: rolls 0 and 1 belong to slice 1 and roll
    // 2 to slice 3.
    EXPECT_EQ(sliceForRoll(mixed, 0), 1);
    EXPECT_EQ(sliceForRoll(mixed, 2), 3);
    EXPECT_EQ(sliceForRoll({}, 0), -1);
    EXPECT_EQ(drawTotal(std::vector<int>{INT32_MAX, INT32_MAX}), INT32_MAX);  // saturates
}

// Plays the whole motion by hand for each mix of target, start angle, tease and frame length. The
// 1/3 s step stands for a badly stuttering frame, which must end on the same angle as a smooth
// run.
TEST(SpinWheelRules, EverySpinLandsExactlyOnItsSliceAfterTheTease) {
    for (int target = 0; target < 8; ++target)
        for (float start : {0.0f, 37.0f, 180.0f, 359.5f})
            for (float u : {0.9f, 0.1f})
                for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 3}) {
                    SCOPED_TRACE(testing::Message()
                                 << "target " << target << " start " << start << " u " << u << " dt " << dt);
                    // Spin-up from rest to top speed, turning the wheel the negative way.
                    float angle = start, speed = 0;
                    // Speed gains kSpinTopSpeed * dt per step, so the spin-up lasts about one
                    // second whatever dt is. The loop ends only because moveTowards reaches the
                    // top speed itself.
                    while (speed < kSpinTopSpeed) {
                        speed = moveTowards(speed, kSpinTopSpeed, kSpinTopSpeed * dt);
                        angle -= speed * dt;
                    }
                    SpinMotion m{speed, normalizedAngle(angle), spinTargetAngle(target), spinIntrigue(u)};
                    // For target 2 the resting angle is -1800 + 90 = -1710; the wheel first goes
                    // to -1697.5 (u = 0.9) or -1742.5 (u = 0.1) and then settles.
                    const float tease = m.targetAngle + m.intrigue;
                    bool reachedTease = false;
                    float lowest = m.currentAngle;
                    int frames = 0;
                    // The cap turns a motion that would not come to rest into a failure instead of
                    // a hang. The body runs only after steps that return false, so the angle of
                    // the final step is not recorded in `lowest`.
                    while (!spinDownStep(m, dt) && frames < 100000) {
                        ++frames;
                        // Compared exactly: a long step has to stop on the tease angle, not jump
                        // across it, or the flag stays false.
                        reachedTease = reachedTease || m.currentAngle == tease;
                        lowest = std::min(lowest, m.currentAngle);
                    }
                    ASSERT_LT(frames, 100000);
                    EXPECT_TRUE(reachedTease);
                    EXPECT_EQ(m.currentAngle, m.targetAngle);
                    EXPECT_EQ(sliceUnderPointer(m.currentAngle), target);
                    EXPECT_FLOAT_EQ(lowest, std::min(tease, m.targetAngle));  // -32.5 overshoots, 12.5 never
                    const float turns = (normalizedAngle(angle) - m.targetAngle) / 360.0f;
                    // The angle starts within one turn from 0 and the targets lie between -1800
                    // and -1485, so the way is more than 4 turns (1485 / 360 = 4.125) and less
                    // than 6.
                    EXPECT_GT(turns, 4.0f);
                    EXPECT_LT(turns, 6.0f);
                }
}

TEST(SpinWheelRules, TargetAngleTeaseAndPointer) {
    EXPECT_FLOAT_EQ(spinTargetAngle(0), -1800);
    // Slices are 360 / 8 = 45 degrees apart, counted up from five full turns back: -1800 + 7 * 45
    // = -1485.
    EXPECT_FLOAT_EQ(spinTargetAngle(7), -1485);
    EXPECT_FLOAT_EQ(spinIntrigue(0.51f), 12.5f);
    // The boundary value 0.5 belongs to the overshooting tease.
    EXPECT_FLOAT_EQ(spinIntrigue(0.5f), -32.5f);
    struct Case {
        float z;
        int slice;
        float clip;
    };
    // The slice is the nearest multiple of 45, so it changes at 22.5, and angles wrap: -45 and 315
    // are both slice 7, 359 is slice 0. The clip time falls from 1 towards 0 over each 45 degrees:
    // 359 is 44 past 315, giving 1 - 44/45.
    for (Case c :
         {Case{0, 0, 1}, Case{45, 1, 1}, Case{22.4f, 0, 1 - 22.4f / 45}, Case{22.6f, 1, 1 - 22.6f / 45},
          Case{-45, 7, 1}, Case{-1800 + 90, 2, 1}, Case{359, 0, 1 - 44.0f / 45}, Case{315, 7, 1}}) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(sliceUnderPointer(c.z), c.slice);
        EXPECT_NEAR(pointerClipTime(c.z), c.clip, 1e-4);
    }
}

TEST(SpinWheelRules, CountdownTextsReadHoursMinutesAndTwoDigitSeconds) {
    struct Case {
        double left;
        const char* text;
    };
    // Hours and minutes are cut off before the seconds are rounded, which is how 3599.6 comes to
    // read 59m 60s. Zero still counts as waiting; only a negative rest reads as ready.
    for (Case c : {Case{5 * 3600 + 59 * 60 + 59.4, "Next Spin Available In\n5h 59m 59s"},
                   Case{3600, "Next Spin Available In\n1h 0m 00s"},
                   Case{3599.6, "Next Spin Available In\n0h 59m 60s"},  // nearest whole second
                   Case{61.2, "Next Spin Available In\n0h 1m 01s"},
                   Case{0, "Next Spin Available In\n0h 0m 00s"}, Case{-0.001, "Ready!"}}) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(spinStatusText(true, c.left), c.text);
    }
    EXPECT_EQ(spinStatusText(false, 4000), "Ready!");  // never spun: free at once
}

TEST(SpinWheelRules, SecondsLeftCountFromTheLastSpinAndAClockSetBackIsReadyAtOnce) {
    constexpr std::uint64_t kSecond = 10'000'000;
    const std::uint64_t last = 639'000'000'000'000'000ull;
    constexpr double kSixHoursMs = 21'600'000;
    EXPECT_DOUBLE_EQ(spinSecondsLeft(last, last, kSixHoursMs), 21600);
    EXPECT_DOUBLE_EQ(spinSecondsLeft(last + 5 * 3600 * kSecond, last, kSixHoursMs), 3600);
    EXPECT_FALSE(
        spinReady(spinSecondsLeft(last + 6 * 3600 * kSecond, last, kSixHoursMs)));  // exactly 0: not yet
    // 10 000 ticks are one millisecond, the step that takes the rest from 0 to below it.
    EXPECT_TRUE(spinReady(spinSecondsLeft(last + 6 * 3600 * kSecond + 10000, last, kSixHoursMs)));
    EXPECT_TRUE(spinReady(spinSecondsLeft(last - kSecond, last, kSixHoursMs)));
    EXPECT_TRUE(spinReady(spinSecondsLeft(last, UINT64_MAX, kSixHoursMs)));  // a stored moment out of range
}

TEST(SpinWheelRules, TheSeriesIsEightNotesSixHoursApartAndStoredBonusesAreKeptInRange) {
    const std::vector<SeriesNote> series = notificationSeries(21'600'000, 8, 0);
    ASSERT_EQ(series.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(series[i], (SeriesNote{i + 1, 21600 * (i + 1)}));
    EXPECT_TRUE(notificationSeries(21'600'000, 0, 0).empty());
    // The period is cut to whole seconds before it is multiplied: 5999 ms gives 5 and 10, not 5
    // and 11. Ids start one above the last argument.
    EXPECT_EQ(notificationSeries(5999, 2, 10), (std::vector<SeriesNote>{{11, 5}, {12, 10}}));
    EXPECT_EQ(spinResultText(30),
              "Congratulations!!!\nyou have got +30 seconds extra time to play in any level.");
    // Stored seconds are clamped to 0..600. The first pair is spelled out because the bare braces
    // after it give the compiler no type to deduce.
    for (auto [stored, granted] : {std::pair{-20, 0}, {0, 0}, {45, 45}, {600, 600}, {2147483647, 600}})
        EXPECT_EQ(bonusSecondsFromStore(stored), granted) << stored;
}
