/*
 * Checks when routines resume and when they end. A routine runs at once up to its first wait, and
 * after that the frames drive it, so tests start one and then count its steps or read the clock
 * after a known number of frames. Components run one frame first to be through their Start, which
 * also puts the clock at 1/60 s before the measured waits begin.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

struct Waiter : Component {
    // -1 stands for not finished, so a wait that never ends fails the comparison instead of
    // passing as time zero.
    float scaledDoneAt = -1, realDoneAt = -1;
    std::uint64_t frameDone = 0;
    int steps = 0;
    Routine Scaled(float s) {
        co_await waitSeconds(s);
        // Even the scaled wait notes the real clock, so both waits can be compared on one scale.
        scaledDoneAt = Time::realtimeSinceStartup();
    }
    Routine Real(float s) {
        co_await waitRealSeconds(s);
        realDoneAt = Time::realtimeSinceStartup();
    }
    Routine ZeroWait() {
        ++steps;
        co_await waitSeconds(0);
        ++steps;
        frameDone = Time::frameCount();
    }
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await nextFrame();
        }
    }
};

using RoutineTest = EngineTest;

}  // namespace

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    auto& w = scene().create("w").add<Waiter>();
    frames(1);
    Time::setTimeScale(7);
    w.StartCoroutine(w.Scaled(7.0f));
    w.StartCoroutine(w.Real(1.0f));
    frames(120);  // two real seconds
    // The 1/60 taken off is the frame run before the waits began. One and a half frames of
    // tolerance allow for resuming at a frame boundary.
    EXPECT_NEAR(w.scaledDoneAt - 1.0f / 60, 1.0f, 1.5f / 60);
    EXPECT_NEAR(w.realDoneAt - 1.0f / 60, 1.0f, 1.5f / 60);
    // At time scale 7, seven scaled seconds pass in one real second.
    EXPECT_LT(w.scaledDoneAt, 1.1f);
}

TEST_F(RoutineTest, AZeroSecondWaitResumesInTheNextFrame) {
    auto& w = scene().create("w").add<Waiter>();
    frames(1);
    const std::uint64_t startFrame = Time::frameCount();
    w.StartCoroutine(w.ZeroWait());
    EXPECT_EQ(w.steps, 1);  // ran at once to its first wait
    frames(1);
    EXPECT_EQ(w.steps, 2);
    EXPECT_EQ(w.frameDone, startFrame + 1);
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    auto& a = scene().create("a").add<Waiter>();
    auto& b = scene().create("b").add<Waiter>();
    frames(1);
    a.StartCoroutine(a.Forever());
    b.StartCoroutine(b.Forever());
    frames(3);
    // One step on starting and one in each of three frames.
    EXPECT_EQ(a.steps, 4);
    a.gameObject().setActive(false);
    a.gameObject().setActive(true);  // coming back does not revive it
    Destroy(b.gameObject());
    frames(3);
    EXPECT_EQ(a.steps, 4);
    // Both routines must leave the scheduler, not merely stop counting: one was dropped by hiding
    // its object, the other by destruction.
    EXPECT_EQ(eng().routines().size(), 0u);
}

TEST_F(RoutineTest, StopAllCoroutinesFromInsideARoutineIsSafe) {
    struct SelfStopper : Component {
        int steps = 0;
        Routine Run() {
            for (;;) {
                // Stopping does not cut the routine off mid-body: it runs on to its next wait and
                // is not resumed from there. Steps 1, 2 and 3 happen, then the count stands still
                // for the remaining frames.
                if (++steps == 3) StopAllCoroutines();
                co_await nextFrame();
            }
        }
    };
    auto& s = scene().create("s").add<SelfStopper>();
    frames(1);
    s.StartCoroutine(s.Run());
    frames(10);
    EXPECT_EQ(s.steps, 3);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    struct Eof : Component {
        std::uint64_t resumedIn = 0;
        Routine Run() {
            co_await endOfFrame();
            resumedIn = Time::frameCount();
        }
        void Update() override {
            // Started from an Update in the middle of frame 2, it must note 2. Had it slipped to
            // the following frame, it would note 3, which the third frame leaves time for.
            if (Time::frameCount() == 2) StartCoroutine(Run());
        }
    };
    auto& e = scene().create("e").add<Eof>();
    frames(3);
    EXPECT_EQ(e.resumedIn, 2u);
}
