/*
 * Checks the one-line report of startup steps, with times passed in by hand so that the text is
 * exact. Each mark is printed with its distance from the start and, in brackets, from the mark
 * before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/StartupSteps.h"

using engine::StartupTimeline;
using Clock = StartupTimeline::Clock;

namespace {

Clock::time_point at(Clock::time_point start, double ms) {
    // The cast is needed because fractional milliseconds do not convert implicitly to a clock
    // duration that counts whole ticks.
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace

TEST(StartupTimeline, EachStepSaysItsTimeSinceTheStartAndSinceTheStepBefore) {
    const Clock::time_point start = Clock::now();
    StartupTimeline timeline(start);
    timeline.mark("main", at(start, 4.0));
    timeline.mark("window open", at(start, 30.5));
    timeline.mark("presented", at(start, 42.0));
    EXPECT_EQ(timeline.text(),
              "main 4.0 (+4.0), window open 30.5 (+26.5), presented 42.0 (+11.5) ms after load");
}

TEST(StartupTimeline, MarksAfterTheEndOrPastTheLastPlaceAreLeftOut) {
    const Clock::time_point start = Clock::now();
    StartupTimeline ended(start);
    ended.mark("shown", at(start, 1));
    ended.end();
    ended.mark("a later frame", at(start, 2));
    EXPECT_TRUE(ended.ended());
    EXPECT_EQ(ended.text(), "shown 1.0 (+1.0) ms after load");

    StartupTimeline full(start);
    // Takes every place there is, so the next mark has nowhere to go and must be dropped.
    for (std::size_t i = 0; i < StartupTimeline::kMaxSteps; ++i) full.mark("step", at(start, 1));
    full.mark("one too many", at(start, 2));
    EXPECT_EQ(full.text().find("one too many"), std::string::npos);
}
