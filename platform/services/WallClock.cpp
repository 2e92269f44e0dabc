/*
 * Converts between Unix seconds and 100-ns ticks on the local clock, and runs a clock that can be
 * pinned or shifted. A reading starts from the pinned moment or from system time passed through
 * localUtcOffsetSeconds and localTicksFromUnix, then adds offsetTicks_. advance changes only that
 * offset, while setFixed and useRealTime reset it, so a shift meant for a pinned clock must come
 * after the pin. Sums that leave their range stop at its ends.
 */
#include "platform/services/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr std::int64_t kTicksPerSecondSigned = static_cast<std::int64_t>(kTicksPerSecond);

// a + b, held inside the range of uint64 instead of wrapping.
std::uint64_t addClamped(std::uint64_t a, std::int64_t b) {
    if (b >= 0) {
        const auto up = static_cast<std::uint64_t>(b);
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        // Compares against the room left, because a + up itself could wrap.
        return a > kMax - up ? kMax : a + up;
    }
    // -(b + 1) + 1 avoids negating INT64_MIN.
    const std::uint64_t down = static_cast<std::uint64_t>(-(b + 1)) + 1;
    // For a = 5 and b = -8, down is 8, more than a, so the result is 0.
    return a < down ? 0 : a - down;
}

// Two signed numbers overflow only when their signs agree, so the sign of b alone tells which end
// was passed.
std::int64_t addSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

std::uint64_t localTicksFromUnix(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds,
                                 std::uint32_t subSecondTicks) {
    // Seconds since year 1 on the local clock, computed in 128 bits so no input can overflow.
    const __int128 seconds = static_cast<__int128>(unixSeconds) + utcOffsetSeconds +
                             static_cast<__int128>(kUnixEpochTicks / kTicksPerSecond);
    // Unix second 0 at offset 3600 gives 62135596800 + 3600 = 62135600400 seconds, hence
    // 621356004000000000 ticks.
    const __int128 ticks = seconds * kTicksPerSecondSigned + subSecondTicks;
    if (ticks < 0) return 0;
    if (ticks > static_cast<__int128>(std::numeric_limits<std::uint64_t>::max())) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(ticks);
}

std::int64_t unixFromLocalTicks(std::uint64_t localTicks, std::int64_t utcOffsetSeconds) {
    // In 128 bits so that no offset, however absurd, can overflow; the result is held to int64.
    const __int128 seconds = static_cast<__int128>(localTicks / kTicksPerSecond) -
                             static_cast<__int128>(kUnixEpochTicks / kTicksPerSecond) - utcOffsetSeconds;
    if (seconds > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (seconds < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(seconds);
}

std::int64_t localUtcOffsetSeconds(std::int64_t unixSeconds) {
    const auto when = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return 0;  // outside what the C library can represent
    return local.tm_gmtoff;
}

std::uint64_t WallClock::localTicksNow() const {
    if (fixed_) return addClamped(fixedTicks_, offsetTicks_);
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Floor, not truncation, keeps the remainder non-negative before 1970 too: -0.3 s becomes
    // second -1 plus 7000000 ticks.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto subSecond =
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count() / 100;
    const std::uint64_t real = localTicksFromUnix(seconds.count(), localUtcOffsetSeconds(seconds.count()),
                                                  static_cast<std::uint32_t>(subSecond));
    return addClamped(real, offsetTicks_);
}

void WallClock::advance(double seconds) {
    if (!std::isfinite(seconds)) {
        logWarning("Wall clock: ignored a move by a non-finite number of seconds");
        return;
    }
    // Rounds to the nearest tick, so 1.5 seconds become 15000000 and binary fractions do not lose
    // a tick to truncation.
    const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    // 2^63 as a double; anything at or beyond it saturates rather than overflowing the conversion.
    constexpr double kLimit = 9223372036854775808.0;
    std::int64_t step = 0;
    if (ticks >= kLimit) {
        step = std::numeric_limits<std::int64_t>::max();
    } else if (ticks < -kLimit) {
        // The test is strict because -2^63 itself fits in int64, while +2^63 does not.
        step = std::numeric_limits<std::int64_t>::min();
    } else {
        step = static_cast<std::int64_t>(ticks);
    }
    offsetTicks_ = addSaturated(offsetTicks_, step);
}

void WallClock::setFixed(std::uint64_t localTicks) {
    fixed_ = true;
    fixedTicks_ = localTicks;
    // An offset left from before would shift the new pinned moment.
    offsetTicks_ = 0;
}

void WallClock::useRealTime() {
    fixed_ = false;
    fixedTicks_ = 0;
    offsetTicks_ = 0;
}

WallClock& wallClock() {
    static WallClock clock;
    return clock;
}

}  // namespace engine
