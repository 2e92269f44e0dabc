// The desktop's frame loop; the browser's is EngineLoop.web.cpp.
#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/FramePacing.h"

namespace engine {

void Surface::waitForEvents(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool Engine::run() {
    // Frames come on a beat of their own (FramePacing: 60 a second while the screen changes, resting
    // while it is still), whether or not vsync paces the present. Between beats the loop sleeps in the
    // surface's event wait, so input wakes it at once (yet never more often than kMinGap apart).
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::duration<double> kMinGap(1.0 / 250);
    const auto beat =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FramePacing::kPeriod));
    FramePacing pacing;
    auto next = Clock::now();
    while (!quitRequested_) {
        const auto started = Clock::now();
        frame();
        const bool wasResting = pacing.resting();
        const double rest =
            pacing.afterFrame(!surface_ || surface_->showedChange(),
                              routines_.secondsToNextWake(time_.time, time_.realTime, time_.timeScale));
        // Woken from a rest (input, a change): the beat starts again from this frame, not the rest's end.
        if (wasResting && !pacing.resting()) next = started;
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(rest));
        auto t = Clock::now();
        if (next < t - beat) next = t;  // fell behind (a slow frame, a suspended process): no catching up
        if (surface_ && next > t) surface_->waitForEvents(std::chrono::duration<double>(next - t).count());
        t = Clock::now();
        if (t - started < kMinGap) std::this_thread::sleep_for(kMinGap - (t - started));
    }
    return true;
}

}  // namespace engine
