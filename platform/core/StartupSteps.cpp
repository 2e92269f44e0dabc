/*
 * Takes two clock readings while static initialisers run and keeps the program's one startup
 * timeline. The free functions at the end forward marks, the end and the request for text to that
 * timeline, which counts from the steady-clock reading. The processor time is a separate figure
 * that the timeline's text leaves out.
 */
#include "platform/core/StartupSteps.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

double millisecondsBetween(StartupTimeline::Clock::time_point from, StartupTimeline::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Static initialisers: the earliest moment the program's own code sees. Read from main on only, once
// every initialiser has run.
const StartupTimeline::Clock::time_point loaded = StartupTimeline::Clock::now();
// Processor time leaves out time spent waiting; 0 s and 12,500,000 ns give 12.5.
const double loadingMs = [] {
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return static_cast<double>(spent.tv_sec) * 1e3 + static_cast<double>(spent.tv_nsec) / 1e6;
}();

StartupTimeline& programTimeline() {
    static StartupTimeline timeline(loaded);
    return timeline;
}

}  // namespace

void StartupTimeline::mark(std::string_view name, Clock::time_point at) {
    // A full array drops further steps, which keeps the index below in range.
    if (ended_ || count_ == kMaxSteps) return;
    steps_[count_++] = {name, at};
}

std::string StartupTimeline::text() const {
    std::string text;
    Clock::time_point before = start_;
    for (std::size_t i = 0; i < count_; ++i) {
        char figures[40];
        // Steps marked 10 ms and 25 ms after the start give 10.0 (+10.0) and 25.0 (+15.0).
        std::snprintf(figures, sizeof figures, " %.1f (+%.1f)", millisecondsBetween(start_, steps_[i].at),
                      millisecondsBetween(before, steps_[i].at));
        if (i > 0) text += ", ";
        text += steps_[i].name;
        text += figures;
        before = steps_[i].at;
    }
    return text + " ms after load";
}

void markStartupStep(std::string_view name) {
    programTimeline().mark(name, StartupTimeline::Clock::now());
}

void endStartupSteps() {
    programTimeline().end();
}

std::string startupStepsText() {
    return programTimeline().text();
}

double startupMilliseconds() {
    return millisecondsBetween(loaded, StartupTimeline::Clock::now());
}

double loadingMilliseconds() {
    return loadingMs;
}

}  // namespace engine
