#pragma once
// The processor time of the calling thread, as a std::chrono clock: a frame timed with it is not charged
// for the time the system gave other programs, so frame-by-frame figures hold on a busy machine.
#include <time.h>

#include <chrono>

namespace bench {

struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<rep>(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

}  // namespace bench
