// The loop rests while the screen is still: 60 frames a second while it changes, then until the next
// timed wait of a routine, never past a quarter of a second; a change brings the full rate back at once.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/FramePacing.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

TEST(FramePacing, FullRateWhileChangingThenRestsUntilTheNextScheduledChange) {
    FramePacing pacing;
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(pacing.afterFrame(true, 0), FramePacing::kPeriod);
    for (int i = 1; i < FramePacing::kStillFramesBeforeRest; ++i)
        EXPECT_DOUBLE_EQ(pacing.afterFrame(false, FramePacing::kNothingScheduled), FramePacing::kPeriod);
    struct Case {
        double scheduledIn, rest;
    };
    for (Case c : {Case{FramePacing::kNothingScheduled, FramePacing::kLongestRest},
                   {0.1, 0.1},
                   {0, FramePacing::kPeriod},
                   {2.0, FramePacing::kLongestRest}}) {
        SCOPED_TRACE(c.scheduledIn);
        EXPECT_DOUBLE_EQ(pacing.afterFrame(false, c.scheduledIn), c.rest);
        EXPECT_TRUE(pacing.resting());
    }
    EXPECT_DOUBLE_EQ(pacing.afterFrame(true, FramePacing::kNothingScheduled), FramePacing::kPeriod);
    EXPECT_FALSE(pacing.resting());
}

namespace {

struct Timed : Component {
    Routine Scaled(float s) { co_await waitSeconds(s); }
    Routine Real(float s) { co_await waitRealSeconds(s); }
    Routine EveryFrame() {
        for (;;) co_await nextFrame();
    }
};

}  // namespace

TEST_F(EngineTest, TheNextWakeIsTheSoonestTimedWaitInRealSeconds) {
    auto& t = scene().create("t").add<Timed>();
    frames(1);
    RoutineScheduler& routines = eng().routines();
    const TimeState& now = eng().time();
    EXPECT_EQ(routines.secondsToNextWake(now.time, now.realTime, 1), FramePacing::kNothingScheduled);
    t.StartCoroutine(t.Scaled(3));
    t.StartCoroutine(t.Real(2));
    EXPECT_NEAR(routines.secondsToNextWake(now.time, now.realTime, 1), 2, 1e-6);
    EXPECT_NEAR(routines.secondsToNextWake(now.time, now.realTime, 2), 1.5,
                1e-6);  // scaled time runs twice as fast
    EXPECT_NEAR(routines.secondsToNextWake(now.time, now.realTime, 0), 2,
                1e-6);  // paused: only the real wait
    t.StartCoroutine(t.EveryFrame());
    EXPECT_EQ(routines.secondsToNextWake(now.time, now.realTime, 1), 0);
}
