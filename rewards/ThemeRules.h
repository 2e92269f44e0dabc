#pragma once
// The theme list's clock arithmetic: how much of a locked theme's wait is left and what its countdown
// reads. Moments are local-clock ticks (100 ns). Plain functions, tested without the engine.
#include <cstdint>
#include <string>

namespace glimmer {

/// A theme's wait in milliseconds: `days` x 24 x 60 x 60 x 1000.
float themeWaitMilliseconds(float days);

/// Seconds of the wait left at `nowTicks` for a wait of `msToWait` that began at `lockTicks`. The
/// elapsed time is an unsigned difference, so a clock set back before the start (or a start in the
/// future) makes it huge and the result negative: the theme is ready at once.
float themeSecondsLeft(float msToWait, std::uint64_t lockTicks, std::uint64_t nowTicks);

/// Ready once less than nothing is left.
inline bool themeReady(float secondsLeft) {
    return secondsLeft < 0;
}

/// The countdown text: "Theme Is Available!" when ready; above one day "Theme Will Be Available In:\n"
/// with whole days and hours ("2d 5h "); otherwise hours, minutes and seconds of the time rounded to
/// the nearest second, the seconds in two digits ("23h 59m 59s", never "59m 60s").
std::string themeCountdownText(float secondsLeft);

}  // namespace glimmer
