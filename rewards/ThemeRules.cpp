#include "rewards/ThemeRules.h"

#include <cmath>

#include "menus/numbers/NumberForms.h"

namespace glimmer {
namespace {

constexpr float kDay = 86400;
const std::string kWaitHeading = "Theme Will Be Available In:\n";

// Truncation towards zero into an int, safe for any float.
long long whole(float v) {
    if (!std::isfinite(v)) return 0;
    if (v > 9.0e18f) return 9'000'000'000'000'000'000LL;
    if (v < -9.0e18f) return -9'000'000'000'000'000'000LL;
    return static_cast<long long>(v);
}

}  // namespace

float themeWaitMilliseconds(float days) {
    return days * 24 * 60 * 60 * 1000;
}

float themeSecondsLeft(float msToWait, std::uint64_t lockTicks, std::uint64_t nowTicks) {
    const std::uint64_t elapsedMs = (nowTicks - lockTicks) / 10'000;
    return (msToWait - static_cast<float>(elapsedMs)) / 1000.0f;
}

std::string themeCountdownText(float remaining) {
    if (themeReady(remaining)) return "Theme Is Available!";
    if (remaining > kDay) {
        const long long days = whole(remaining) / 86400;
        const long long hours = whole(remaining - static_cast<float>(days) * kDay) / 3600;
        return kWaitHeading + std::to_string(days) + "d " + std::to_string(hours) + "h ";
    }
    // Hours, minutes and seconds of the rounded whole: rounding only the seconds would show "59m 60s"
    // for the last half second of every minute.
    const long long total = std::llround(remaining);
    const long long h = total / 3600, m = total % 3600 / 60, s = total % 60;
    return kWaitHeading + std::to_string(h) + "h " + std::to_string(m) + "m " +
           twoDigits(static_cast<double>(s)) + "s";
}

}  // namespace glimmer
