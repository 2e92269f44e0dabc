// The desktop's frame loop; the browser's is EngineLoop.web.cpp.
#include <chrono>
#include <thread>

#include "platform/core/Engine.h"

namespace engine {

void Surface::waitForEvents(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool Engine::run() {
    // Frames come on a 60 a second beat of their own, whether or not vsync paces the present. Between
    // beats the loop sleeps in the surface's event wait, so a screen where nothing moves costs next to
    // nothing, and input wakes it at once (yet never more often than kMinGap apart).
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::duration<double> kPeriod(1.0 / 60), kMinGap(1.0 / 250);
    auto next = Clock::now();
    while (!quitRequested_) {
        const auto started = Clock::now();
        frame();
        next += std::chrono::duration_cast<Clock::duration>(kPeriod);
        auto t = Clock::now();
        if (next < t - kPeriod) next = t;  // fell behind (a slow frame, a suspended process): no catching up
        if (surface_ && next > t) surface_->waitForEvents(std::chrono::duration<double>(next - t).count());
        t = Clock::now();
        if (t - started < kMinGap) std::this_thread::sleep_for(kMinGap - (t - started));
    }
    return true;
}

}  // namespace engine
