#pragma once
// FramePacing: how long the loop rests before the next frame. While the screen changes, frames come 60
// a second. Once it has shown nothing new for half a second, nothing animates: the loop rests until the
// next scheduled change (a routine's timed wait) or input, whichever comes first (the surface's event
// wait returns at once on input), but never longer than kLongestRest, so a change that only an Update
// makes (a clock label reading the time) shows within a quarter of a second and game time, clamped per
// frame to a third of one, still keeps pace with the wall clock. Plain arithmetic, shared by every loop.
#include <algorithm>
#include <limits>

namespace engine {

class FramePacing {
public:
    static constexpr double kPeriod = 1.0 / 60;
    static constexpr int kStillFramesBeforeRest = 30;
    static constexpr double kLongestRest = 0.25;
    static constexpr double kNothingScheduled = std::numeric_limits<double>::infinity();

    /// Seconds from this frame's start to the next one's, after a frame that `changed` the screen (or
    /// not), with the next scheduled change `scheduledIn` seconds away (kNothingScheduled: none).
    double afterFrame(bool changed, double scheduledIn) {
        stillFrames_ = changed ? 0 : stillFrames_ + 1;
        if (stillFrames_ < kStillFramesBeforeRest) return kPeriod;
        return std::clamp(scheduledIn, kPeriod, kLongestRest);
    }
    bool resting() const { return stillFrames_ >= kStillFramesBeforeRest; }

private:
    int stillFrames_ = 0;
};

}  // namespace engine
