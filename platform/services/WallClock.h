#pragma once
// The wall clock the game reads for its real-world waits (the daily spin, theme unlocks). Time is a
// count of 100-ns ticks since 0001-01-01 00:00 on the device's LOCAL clock, the form in which the game
// stores moments in the preference store. Tests and the headless backend steer the clock: they can pin
// it to a fixed moment and move it forward or back.
#include <cstdint>

namespace engine {

/// Ticks (100 ns) in one second.
inline constexpr std::uint64_t kTicksPerSecond = 10'000'000;
/// Ticks from 0001-01-01 00:00 to 1970-01-01 00:00.
inline constexpr std::uint64_t kUnixEpochTicks = 621'355'968'000'000'000;

/// Local-clock ticks of the instant `unixSeconds` (seconds since 1970-01-01 00:00 UTC) in a time zone
/// `utcOffsetSeconds` east of UTC, plus `subSecondTicks` (0 to 9999999). Results outside the range of
/// uint64 are clamped to 0 or UINT64_MAX.
std::uint64_t localTicksFromUnix(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds,
                                 std::uint32_t subSecondTicks = 0);

/// Seconds since 1970-01-01 00:00 UTC of the local-clock moment `localTicks` in a time zone
/// `utcOffsetSeconds` east of UTC; the sub-second part is dropped (rounded down).
std::int64_t unixFromLocalTicks(std::uint64_t localTicks, std::int64_t utcOffsetSeconds);

/// The UTC offset, in seconds east of UTC, of the process's local time zone at the instant
/// `unixSeconds` (daylight saving included).
std::int64_t localUtcOffsetSeconds(std::int64_t unixSeconds);

class WallClock {
public:
    /// Now on the local clock, in ticks: the real local time (or the fixed moment in fixed mode)
    /// plus the offset built up by advance(). Never below 0 or above UINT64_MAX.
    std::uint64_t localTicksNow() const;

    /// Moves the clock by `seconds` (negative moves it back); fractions are kept to the tick.
    /// Adds up over calls. A non-finite amount is ignored and logged.
    void advance(double seconds);

    /// Pins the clock: from now on localTicksNow() returns `localTicks` until advance() moves it.
    /// Clears any earlier offset.
    void setFixed(std::uint64_t localTicks);

    /// Back to the real local time with no offset (the state of a new clock).
    void useRealTime();

private:
    bool fixed_ = false;
    std::uint64_t fixedTicks_ = 0;
    std::int64_t offsetTicks_ = 0;
};

/// The clock the game reads. Process-wide, main thread only; real local time until steered.
WallClock& wallClock();

}  // namespace engine
