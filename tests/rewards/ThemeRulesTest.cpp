// The theme countdown's arithmetic and texts, without an engine.
#include <gtest/gtest.h>

#include <cstdint>

#include "rewards/ThemeRules.h"

using namespace glimmer;

namespace {

constexpr std::uint64_t kSecond = 10'000'000;  // ticks
constexpr std::uint64_t kStart = 639'000'000'000'000'000ULL;

// Runs the whole chain: days to milliseconds, then the seconds left at kStart + elapsedTicks, then
// the text.
std::string textAfter(float days, std::uint64_t elapsedTicks) {
    return themeCountdownText(themeSecondsLeft(themeWaitMilliseconds(days), kStart, kStart + elapsedTicks));
}

}  // namespace

TEST(ThemeRules, OneSecondAfterTheFirstListingTheFourWaitsRead) {
    struct Case {
        float days;
        const char* text;
    };
    // A second into a one-day wait leaves 86 399 s, below the one-day limit, so hours, minutes and
    // seconds are shown; the longer waits show days and hours only.
    for (Case c :
         {Case{1, "Theme Will Be Available In:\n23h 59m 59s"},
          Case{2, "Theme Will Be Available In:\n1d 23h "}, Case{3, "Theme Will Be Available In:\n2d 23h "},
          Case{4, "Theme Will Be Available In:\n3d 23h "}}) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(textAfter(c.days, kSecond), c.text);
    }
}

TEST(ThemeRules, TheDayFormatHoldsAboveOneDayAndTheClockFormatFromOneDayDown) {
    struct Case {
        float leftSeconds;
        const char* text;
    };
    // The rest is rounded to whole seconds before it is split, so 3599.6 becomes 3600 and reads 1h
    // 0m 00s, unlike the spin wheel's text. Exactly 86 400 still uses the clock format, as 24h.
    // The sign is judged before rounding: -0.001 would otherwise round to 0 and read as waiting.
    for (Case c : {Case{86400 + 30, "Theme Will Be Available In:\n1d 0h "},
                   Case{2 * 86400 + 5 * 3600 + 10, "Theme Will Be Available In:\n2d 5h "},
                   Case{86400, "Theme Will Be Available In:\n24h 0m 00s"},
                   Case{3600 + 61, "Theme Will Be Available In:\n1h 1m 01s"},
                   Case{59, "Theme Will Be Available In:\n0h 0m 59s"},
                   Case{3599.6f, "Theme Will Be Available In:\n1h 0m 00s"},  // no "59m 60s"
                   Case{119.4f, "Theme Will Be Available In:\n0h 1m 59s"},
                   Case{0, "Theme Will Be Available In:\n0h 0m 00s"}, Case{-0.001f, "Theme Is Available!"}}) {
        SCOPED_TRACE(c.leftSeconds);
        EXPECT_EQ(themeCountdownText(c.leftSeconds), c.text);
    }
}

TEST(ThemeRules, ATheme1IsReadyOnlyOnceItsWholeDayHasPassed) {
    const float wait = themeWaitMilliseconds(1);
    EXPECT_FLOAT_EQ(wait, 86'400'000);
    // Exactly one day leaves 0, which is not ready yet; the rest has to be negative.
    EXPECT_FALSE(themeReady(themeSecondsLeft(wait, kStart, kStart + 86'400 * kSecond)));
    EXPECT_TRUE(themeReady(themeSecondsLeft(wait, kStart, kStart + 86'401 * kSecond)));
    // Elapsed ticks count in whole milliseconds of 10 000: 9 999 give 0 and leave the rest at 0,
    // while 10 001 give 1 and push it below.
    EXPECT_FALSE(
        themeReady(themeSecondsLeft(0, kStart, kStart + 9'999)));  // less than a millisecond: none yet
    EXPECT_TRUE(themeReady(themeSecondsLeft(0, kStart, kStart + 10'001)));
}

TEST(ThemeRules, AClockSetBackOrAStartInTheFutureCountsAsReadyAtOnce) {
    const float wait = themeWaitMilliseconds(4);
    // Both cases put the present before the start, once by moving the clock and once by moving the
    // start; neither may lengthen the wait.
    EXPECT_TRUE(themeReady(themeSecondsLeft(wait, kStart, kStart - kSecond)));
    EXPECT_TRUE(themeReady(themeSecondsLeft(wait, kStart + 86'400 * kSecond, kStart)));
    EXPECT_EQ(themeCountdownText(themeSecondsLeft(wait, kStart, kStart - 3600 * kSecond)),
              "Theme Is Available!");
}
