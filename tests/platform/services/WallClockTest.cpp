/*
 * Converts between Unix seconds and local time counted in ticks of a ten-millionth of a second
 * since the year 1, and reads a clock that can be pinned or shifted. The conversions take the zone
 * offset as an argument and are checked against fixed values. The clock tests either pin the
 * moment or set TZ and bracket the reading between two readings of the system clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/services/WallClock.h"

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kSecond = engine::kTicksPerSecond;

TEST(Ticks, KnownMomentsConvertBothWays) {
    struct Case {
        std::int64_t unixSeconds;
        std::int64_t utcOffset;
        std::uint64_t ticks;
    };
    for (Case c : {
             // 1970 is 62,135,596,800 seconds after the year 1; times 10,000,000 ticks that gives
             // this value. An offset east adds to the local ticks and one west takes away.
             Case{0, 0, 621355968000000000},                      // 1970-01-01T00:00 UTC
             Case{0, 3600, 621355968000000000 + 3600 * kSecond},  // the same instant one hour east
             Case{0, -5 * 3600, 621355968000000000 - 5 * 3600 * kSecond},
             Case{946684800, 0, 630822816000000000},   // 2000-01-01T00:00
             Case{1709208000, 0, 638448048000000000},  // 2024-02-29T12:00
             Case{-62135596800, 0, 0},                 // 0001-01-01T00:00
         }) {
        EXPECT_EQ(engine::localTicksFromUnix(c.unixSeconds, c.utcOffset), c.ticks) << c.unixSeconds;
        EXPECT_EQ(engine::unixFromLocalTicks(c.ticks, c.utcOffset), c.unixSeconds) << c.ticks;
    }
}

TEST(Ticks, SubSecondTicksAreAddedAndDroppedOnTheWayBack) {
    // 9,999,999 is the last tick before the next second, so going back must round down to 0 and
    // not up to 1.
    EXPECT_EQ(engine::localTicksFromUnix(0, 0, 9'999'999), 621355968000000000 + 9'999'999);
    EXPECT_EQ(engine::unixFromLocalTicks(621355968000000000 + 9'999'999, 0), 0);
}

TEST(Ticks, OutOfRangeMomentsClampInsteadOfWrapping) {
    // One second before the year 1 would be a negative count, which an unsigned value would wrap
    // to a huge one.
    EXPECT_EQ(engine::localTicksFromUnix(-62135596801, 0), 0u);
    EXPECT_EQ(engine::localTicksFromUnix(std::numeric_limits<std::int64_t>::min(), 0), 0u);
    EXPECT_EQ(engine::localTicksFromUnix(std::numeric_limits<std::int64_t>::max(), 0), kMax);
    // The largest tick count holds 1,844,674,407,370 whole seconds, from which the seconds up to
    // 1970 are taken.
    EXPECT_EQ(engine::unixFromLocalTicks(kMax, 0), 1844674407370 - 62135596800);
    // Taking away the most negative offset adds 2^63, which no longer fits, so the result stops at
    // the maximum.
    EXPECT_EQ(engine::unixFromLocalTicks(kMax, std::numeric_limits<std::int64_t>::min()),
              std::numeric_limits<std::int64_t>::max());
}

TEST(WallClock, FixedModeReturnsThePinnedMomentMovedByAdvance) {
    engine::WallClock clock;
    clock.setFixed(630822816000000000);
    EXPECT_EQ(clock.localTicksNow(), 630822816000000000u);
    EXPECT_EQ(clock.localTicksNow(), 630822816000000000u);

    clock.advance(1.5);
    EXPECT_EQ(clock.localTicksNow(), 630822816000000000u + 15 * kSecond / 10);
    // Advances add up: 1.5 - 2 leaves the clock half a second before the pinned moment.
    clock.advance(-2);
    EXPECT_EQ(clock.localTicksNow(), 630822816000000000u - kSecond / 2);
    // A NaN must leave the clock where it was.
    clock.advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(clock.localTicksNow(), 630822816000000000u - kSecond / 2);

    clock.setFixed(100);
    EXPECT_EQ(clock.localTicksNow(), 100u);  // the earlier offset is gone
}

TEST(WallClock, AdvanceStopsAtTheEndsOfTheRange) {
    engine::WallClock clock;
    clock.setFixed(10);
    clock.advance(-1e30);
    EXPECT_EQ(clock.localTicksNow(), 0u);
    clock.setFixed(kMax - 10);
    clock.advance(1e30);
    // The second advance starts with the clock already at the end, where adding again must not
    // wrap.
    clock.advance(1e30);
    EXPECT_EQ(clock.localTicksNow(), kMax);
}

// Sets TZ for one test and restores it afterwards.
class WithTimeZone {
public:
    explicit WithTimeZone(const char* zone) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~WithTimeZone() {
        // A TZ that was not set is removed again; setting it to an empty text would not be the
        // same.
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

std::int64_t unixSecondsNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(WallClock, RealTimeIsTheLocalClockIncludingTheZoneOffset) {
    // TZ counts west as positive, so "-3" is three hours east (+10,800) and "5:30" is west:
    // -(18,000 + 1,800) = -19,800.
    const std::pair<const char*, std::int64_t> zones[] = {
        {"UTC0", 0}, {"<+03>-3", 3 * 3600}, {"<-0530>5:30", -19800}};
    for (auto [zone, offset] : zones) {
        WithTimeZone tz(zone);
        engine::WallClock clock;
        // The same clock the wall clock reads: time() may come from the coarse clock, a tick behind.
        const std::int64_t before = unixSecondsNow();
        const std::uint64_t now = clock.localTicksNow();
        const std::int64_t after = unixSecondsNow();
        EXPECT_GE(now, engine::localTicksFromUnix(before, offset)) << zone;
        // The reading carries parts of a second, so the upper bound is the start of the second
        // after the later reading.
        EXPECT_LT(now, engine::localTicksFromUnix(after + 1, offset)) << zone;
        EXPECT_EQ(engine::localUtcOffsetSeconds(before), offset) << zone;
    }
}

TEST(WallClock, AdvanceMovesTheRealClockToo) {
    WithTimeZone tz("UTC0");
    engine::WallClock clock;
    clock.advance(86400);
    const std::int64_t before = std::time(nullptr);
    const std::uint64_t now = clock.localTicksNow();
    EXPECT_GE(now, engine::localTicksFromUnix(before + 86400, 0));
    // Two seconds of room, because time() may lag and a second may pass between the two readings.
    EXPECT_LT(now, engine::localTicksFromUnix(before + 86400 + 2, 0));

    clock.useRealTime();
    // Were the day's advance still in force, the reading would be about 86,400 seconds past this
    // bound.
    EXPECT_LT(clock.localTicksNow(), engine::localTicksFromUnix(std::time(nullptr) + 2, 0));
}

}  // namespace
