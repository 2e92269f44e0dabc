#pragma once
// The steps of a start, each marked on a steady clock as it ends, so that the first shown frame can say
// where its time went (a debug line: `--verbose`). The program's timeline starts as it loads, before
// main; the loader's work before that is reported apart (loadingMilliseconds). Main thread only.
//
//   markStartupStep("window");      // after the window is open
//   endStartupSteps();              // the first frame is shown
//   logDebug(startupStepsText());   // "main 14.2 (+14.2), window 35.0 (+20.8), ... ms after load"
#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// One timeline of marked steps; the program keeps one (the free functions below), tests make their own.
class StartupTimeline {
public:
    using Clock = std::chrono::steady_clock;
    explicit StartupTimeline(Clock::time_point start) : start_(start) {}
    /// Marks the end of step `name` at `at`. The name is kept, not copied: a string literal. Marks after
    /// end(), or past kMaxSteps, are ignored.
    void mark(std::string_view name, Clock::time_point at);
    void end() { ended_ = true; }
    bool ended() const { return ended_; }
    /// Every step with its milliseconds since the start and since the step before.
    std::string text() const;
    static constexpr std::size_t kMaxSteps = 24;

private:
    struct Step {
        std::string_view name;
        Clock::time_point at;
    };
    Clock::time_point start_;
    std::array<Step, kMaxSteps> steps_{};
    std::size_t count_ = 0;
    bool ended_ = false;
};

/// Marks the end of a step of the program's start (a string literal). Ignored once the first frame is
/// shown, so a head-less run, which shows none, keeps only its first steps.
void markStartupStep(std::string_view name);
/// The first frame is shown: marking stops.
void endStartupSteps();
/// The program's steps, as StartupTimeline::text gives them.
std::string startupStepsText();
/// Milliseconds since the program was loaded (its first static initialiser, before main).
double startupMilliseconds();
/// The process's processor time before that moment: the loader mapping and relocating the shared
/// libraries and their initialisers (near enough their wall time on a warm start).
double loadingMilliseconds();

}  // namespace engine
