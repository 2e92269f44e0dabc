/*
 * Checks how a render queue makes clips on a worker thread and hands them over. A test passes
 * clips to request(), the worker runs their render functions, and repeated deliver() calls on the
 * test thread make finished clips ready. Timing is shaped by sleeps inside the render functions,
 * or by a gate the test opens itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRenderQueue.h"

using namespace engine;

namespace {

// A clip rendered on demand that counts its renders and says on which thread they ran.
struct CountedClip {
    // Held through shared pointers that the render function copies, so the counts stay readable
    // after the clip is reset and the function never refers back to this struct.
    std::shared_ptr<std::atomic<int>> renders = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::thread::id> renderedOn = std::make_shared<std::thread::id>();
    std::shared_ptr<const AudioClip> clip;

    explicit CountedClip(std::size_t count, int millis = 0) {
        clip = std::make_shared<const AudioClip>(
            "counted", count, [count, millis, renders = renders, on = renderedOn] {
                std::this_thread::sleep_for(std::chrono::milliseconds(millis));
                *on = std::this_thread::get_id();
                ++*renders;
                return std::vector<float>(count, 0.25f);
            });
    }
};

// Delivers until `done` holds or two seconds pass.
template <class Done>
bool deliverUntil(ClipRenderQueue& queue, Done done) {
    // The deadline turns a render that never arrives into a failed check rather than a hang. The
    // condition is tested before the clock, so one that already holds returns true without a
    // delivery.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        queue.deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(ClipRenderQueue, AClipIsMadeOnTheWorkerOnceAndHandedOverOnDelivery) {
    ClipRenderQueue queue;
    CountedClip a(100, 20);
    queue.request(a.clip);
    queue.request(a.clip);  // asked again while queued: still made once
    EXPECT_FALSE(a.clip->ready()) << "nothing is handed over before deliver()";
    ASSERT_TRUE(deliverUntil(queue, [&] { return a.clip->ready(); }));
    queue.request(a.clip);  // ready: nothing more to do
    EXPECT_TRUE(deliverUntil(queue, [&] { return queue.idle(); }));
    EXPECT_EQ(*a.renders, 1);
    // The render recorded its own thread id, so this shows that the work did not run on the test's
    // thread.
    EXPECT_NE(*a.renderedOn, std::this_thread::get_id());
    ASSERT_EQ(a.clip->samples().size(), 100u);
    EXPECT_FLOAT_EQ(a.clip->samples()[99], 0.25f);
}

TEST(ClipRenderQueue, AClipDroppedBeforeItsTurnIsNotMadeAndOthersStillAre) {
    ClipRenderQueue queue;
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    auto held = std::make_shared<const AudioClip>("held", 10, [gate] {
        gate.wait();  // the worker stays on this one until the test lets it go
        return std::vector<float>(10);
    });
    CountedClip dropped(10), kept(10);
    queue.request(held);
    queue.request(dropped.clip);
    queue.request(kept.clip);
    // Must come before the gate opens: while the worker is stuck on the held clip, the dropped one
    // cannot have had its turn. The count lives on in `dropped`.
    dropped.clip.reset();  // nobody wants it any more
    open.set_value();
    // The kept clip was requested after the dropped one, so waiting for it and for an idle queue
    // means the dropped clip's turn has passed before its count is read.
    ASSERT_TRUE(deliverUntil(queue, [&] { return kept.clip->ready() && queue.idle(); }));
    EXPECT_TRUE(held->ready());
    EXPECT_EQ(*dropped.renders, 0);
}

TEST(ClipRenderQueue, AClipMadeOnTheMainThreadMeanwhileKeepsItsOwnSamples) {
    ClipRenderQueue queue;
    CountedClip a(10, 30);
    queue.request(a.clip);
    // Asks for samples without any deliver(), while the 30 ms render may still be running on the
    // worker. The value is copied, so a later delivery cannot change what is compared.
    const float first = a.clip->samples()[0];  // someone needed them at once
    ASSERT_TRUE(deliverUntil(queue, [&] { return queue.idle(); }));
    EXPECT_EQ(a.clip->samples().size(), 10u);
    EXPECT_FLOAT_EQ(a.clip->samples()[0], first);
}

TEST(ClipRenderQueue, GoingAwayWaitsOnlyForTheClipBeingMade) {
    // Declared outside the block so both clips outlive the queue, whose destructor runs at the
    // closing brace. Since the test still owns the second clip, its zero count comes from the
    // queue ending, not from a dropped clip.
    CountedClip busy(10, 40), queued(10);
    const auto start = std::chrono::steady_clock::now();
    {
        ClipRenderQueue queue;
        queue.request(busy.clip);
        queue.request(queued.clip);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the worker has taken the first
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(*queued.renders, 0);
    EXPECT_FALSE(queued.clip->ready());
}
