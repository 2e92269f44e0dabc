// The raster worker: one thread for its life, urgent work ahead of the background, and without a thread
// the same rasters made on the caller's when they are wanted.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/render/RasterWorker.h"
#include "platform/render/Sprite.h"
#include "support/RenderSupport.h"
#include "support/SurfacePixels.h"

using namespace engine;
using testsupport::fixture;
using testsupport::samePixels;

// The four batches of three jobs each note the thread they ran on in a set, so one entry after
// twelve jobs means that a single thread ran them all. The jobs hold references to locals that are
// destroyed before the worker, so they must be finished before the test returns.
TEST(RasterWorker, EveryBatchRunsOnTheOneThreadItStartedOnce) {
    RasterWorker worker;
    std::mutex lock;
    std::set<std::thread::id> ran;
    for (int batch = 0; batch < 4; ++batch) {
        std::vector<RasterJobPtr> jobs;
        for (int i = 0; i < 3; ++i) {
            jobs.push_back(std::make_shared<RasterJob>([&] {
                std::lock_guard<std::mutex> hold(lock);
                ran.insert(std::this_thread::get_id());
            }));
            worker.post(jobs.back());
        }
        // Returns once the posted jobs have run. That is why done() can be asked without a wait,
        // and why the set can later be read without the lock.
        worker.drain();
        for (const RasterJobPtr& job : jobs) EXPECT_TRUE(job->done());
    }
    EXPECT_EQ(worker.threadsStarted(), 1);
    // An assertion that ends the test, since reading the first element of an empty set is
    // undefined.
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(*ran.begin(), worker.threadId());
    EXPECT_NE(worker.threadId(), std::this_thread::get_id());
}

TEST(RasterWorker, TheSharedWorkerServesEveryBatchOfRastersWithoutNewThreads) {
    const Sprite square = Sprite::loadFile(fixture("square.svg"));
    const Sprite halves = Sprite::loadFile(fixture("halves.svg"));
    for (int round = 0; round < 3; ++round) {
        // The sizes shift with the round (40, 41, 42 pixels wide for the first), so no request
        // repeats one of an earlier round.
        std::vector<RasterRequest> requests = {
            {square, 40 + round, 40}, {halves, 64, 30 + round}, {square, 20, 20 + round}};
        Sprite::rasteriseAll(requests);
        for (RasterRequest& r : requests) {
            EXPECT_NE(r.surface, nullptr);
            // The surfaces belong to the caller after the batch. SDL accepts null here, so a
            // failed raster is reported above without a crash.
            SDL_FreeSurface(r.surface);
        }
    }
    EXPECT_EQ(RasterWorker::shared().threadsStarted(), 1);
}

// The blocker keeps the only thread busy until both other jobs are queued. The order noted then
// depends on the queue alone and not on timing.
TEST(RasterWorker, UrgentWorkGoesAheadOfTheQueuedBackground) {
    RasterWorker worker;
    std::atomic<bool> release{false};
    std::vector<int> order;
    std::mutex lock;
    auto note = [&](int n) {
        std::lock_guard<std::mutex> hold(lock);
        order.push_back(n);
    };
    std::atomic<bool> started{false};
    auto blocker = std::make_shared<RasterJob>([&] {
        // Set before the spin, it tells the test that the blocker has left the queue. Without that
        // wait the urgent job could overtake the blocker too, giving 2, 0, 1.
        started = true;
        while (!release.load()) std::this_thread::yield();
        note(0);
    });
    worker.post(blocker);
    while (!started.load()) std::this_thread::yield();  // what follows queues behind it
    // The test keeps no pointer to this job, yet a threaded worker still runs it, as the 1 at the
    // end of the order shows.
    worker.post(std::make_shared<RasterJob>([&] { note(1); }));
    // This has to return without waiting for the job: the blocker is released only on the next
    // line, so a wait here would never end.
    worker.postUrgent([&] { note(2); });
    release = true;
    worker.drain();
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
}

TEST(RasterWorker, WithoutAThreadBackgroundWorkWaitsForItsOwnerAndUrgentWorkRunsAtOnce) {
    RasterWorker worker(false);
    bool ran = false;
    auto job = std::make_shared<RasterJob>([&] { ran = true; });
    worker.post(job);
    worker.drain();
    EXPECT_FALSE(ran) << "nothing runs behind the caller's back";
    // With no thread to wait for, wait() runs the job itself on the calling thread. A plain bool
    // is therefore enough for the flag.
    job->wait();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(job->done());
    bool urgent = false;
    worker.postUrgent([&] { urgent = true; });
    EXPECT_TRUE(urgent);
    EXPECT_FALSE(worker.threaded());
    EXPECT_EQ(worker.threadsStarted(), 0);
}

TEST(RasterWorker, WithoutAThreadAFramesSpareTimeMakesTheJobsStillWantedOldestFirst) {
    RasterWorker worker(false);
    std::vector<int> order;
    // The number is captured by value because the job outlives this call; the order is shared by
    // reference and outlives the jobs' use of it.
    auto job = [&](int n) { return std::make_shared<RasterJob>([&order, n] { order.push_back(n); }); };
    auto first = job(1), dropped = job(2), waited = job(3), last = job(4);
    // The list holds copies of the pointers only while the loop runs. Afterwards each variable is
    // the test's sole hold on its job, so the reset below really lets that job go.
    for (const RasterJobPtr& j : {first, dropped, waited, last}) worker.post(j);
    dropped.reset();  // its owner let it go: not made
    waited->wait();   // made by its owner already: not made again
    const auto now = std::chrono::steady_clock::now();
    // The deadline equals a moment already past, so even the oldest job must stay queued and the
    // call reports that it made nothing.
    EXPECT_FALSE(worker.useSpareTime(now)) << "no time left: nothing starts";
    EXPECT_EQ(order, std::vector<int>{3});
    EXPECT_TRUE(worker.useSpareTime(now + std::chrono::seconds(5)));
    // 3 came from its owner's wait; the spare time then added 1 and 4 in the order they were
    // posted, passing over 2.
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4}));
    EXPECT_TRUE(first->done() && last->done());
    EXPECT_FALSE(worker.useSpareTime(now + std::chrono::seconds(5))) << "nothing left to make";
}

// The cost of a job is foreseen from its pixels and the measured pace of earlier ones. The first
// job takes 20 ms for 10000 pixels, or 0.002 ms a pixel, which then decides what fits into 10 ms.
TEST(RasterWorker, WithoutAThreadAJobForeseenNotToFitWaitsAndASmallerOneBehindItRuns) {
    RasterWorker worker(false);
    std::vector<int> made;
    const auto job = [&](int n, int ms, double pixels) {
        return std::make_shared<RasterJob>(
            [&made, n, ms] {
                made.push_back(n);
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            },
            pixels);
    };
    auto first = job(1, 20, 10000);
    worker.post(first);
    // This is the clock function and not a moment: each deadline needs a fresh reading, because
    // the jobs sleep and use up time between the calls.
    const auto now = std::chrono::steady_clock::now;
    EXPECT_FALSE(worker.useSpareTime(now() + std::chrono::milliseconds(3)))
        << "a first job of unknown cost starts only with half a frame left";
    EXPECT_TRUE(worker.useSpareTime(now() + std::chrono::seconds(5)));
    auto big = job(2, 20, 10000), small = job(3, 0, 10);  // foreseen from the first: 20 ms and 0.02 ms
    worker.post(big);
    worker.post(small);
    // The big job is older but foreseen at 20 ms, so it is passed over and keeps waiting, while
    // the small one fits.
    worker.useSpareTime(now() + std::chrono::milliseconds(10));
    EXPECT_EQ(made, (std::vector<int>{1, 3})) << "a job is never started to end past the time lent";
    EXPECT_FALSE(big->done());
    EXPECT_TRUE(worker.useSpareTime(now() + std::chrono::seconds(5)));
    EXPECT_EQ(made, (std::vector<int>{1, 3, 2}));
}

// The held job spins until the release, which comes after the spare time is offered. If that call
// ran the job or waited for it, the test would hang instead of failing.
TEST(RasterWorker, WithAThreadSpareTimeLeavesTheJobsToTheWorker) {
    RasterWorker worker;
    std::atomic<bool> release{false};
    std::thread::id where;
    auto held = std::make_shared<RasterJob>([&] {
        where = std::this_thread::get_id();
        while (!release.load()) std::this_thread::yield();
    });
    worker.post(held);
    EXPECT_FALSE(worker.useSpareTime(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
    release = true;
    worker.drain();
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST(RasterWorker, AJobWantedBeforeTheWorkerReachesItIsMadeByItsOwnerOnce) {
    RasterWorker worker;
    std::atomic<bool> release{false};
    // Keeps the thread busy so that the wanted job, queued behind it, cannot be started by the
    // worker.
    worker.post(std::make_shared<RasterJob>([&] {
        while (!release.load()) std::this_thread::yield();
    }));
    std::atomic<int> runs{0};
    std::thread::id where;
    auto wanted = std::make_shared<RasterJob>([&] {
        ++runs;
        where = std::this_thread::get_id();
    });
    worker.post(wanted);
    wanted->wait();  // the worker is held up: the owner makes it
    // Can be read before the drain, as the worker is still held and cannot have written it.
    EXPECT_EQ(where, std::this_thread::get_id());
    release = true;
    // Lets the worker pass the entry already made by its owner; only then does a count of 1 prove
    // that it was not run again.
    worker.drain();
    EXPECT_EQ(runs.load(), 1) << "the worker skips what its owner made";
}

TEST(RasterWorker, ARasterMadeLaterIsTheRasterMadeNowToThePixel) {
    const Sprite halves = Sprite::loadFile(fixture("halves.svg"));
    for (auto [w, h] : {std::pair{64, 32}, {150, 95}, {33, 0}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // A height of 0 asks by width alone, so its counterpart is the call that takes only a
        // width.
        SDL_Surface* now = h > 0 ? halves.rasterise(w, h) : halves.rasterise(w);
        std::unique_ptr<PendingRaster> later = Sprite::rasteriseLater({halves, w, h});
        // Taking passes ownership to the caller. The second take must give null, or the same
        // surface could be freed twice.
        SDL_Surface* made = later->take();
        EXPECT_TRUE(samePixels(now, made));
        EXPECT_EQ(later->take(), nullptr) << "handed over once";
        SDL_FreeSurface(now);
        SDL_FreeSurface(made);
    }
}

TEST(RasterWorker, WithoutAThreadTheSameRastersAreMade) {
    const Sprite square = Sprite::loadFile(fixture("square.svg"));
    const Sprite halves = Sprite::loadFile(fixture("halves.svg"));
    // Runs the same four requests through whichever worker is shared at the time of the call, so
    // the two results can be compared index by index.
    auto batch = [&] {
        std::vector<RasterRequest> requests = {{square, 41, 41}, {halves, 150, 95}, {halves, 77, 0}};
        Sprite::rasteriseAll(requests);
        requests.push_back({halves, 51, 23});
        requests.back().surface = Sprite::rasteriseLater({halves, 51, 23})->take();
        return requests;
    };
    std::vector<RasterRequest> threaded = batch();
    RasterWorker single(false);
    // The previous worker must be put back before the local one is destroyed, or the shared
    // pointer would be left pointing at a dead object.
    RasterWorker* before = RasterWorker::replaceShared(&single);
    std::vector<RasterRequest> alone = batch();
    RasterWorker::replaceShared(before);
    EXPECT_EQ(single.threadsStarted(), 0);
    for (std::size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(samePixels(threaded[i].surface, alone[i].surface));
        SDL_FreeSurface(threaded[i].surface);
        SDL_FreeSurface(alone[i].surface);
    }
}

TEST(RasterWorker, ARasterNobodyTakesIsFreedWithItsLastHolder) {
    const Sprite square = Sprite::loadFile(fixture("square.svg"));
    for (int i = 0; i < 8; ++i) {
        auto pending = Sprite::rasteriseLater({square, 300 + i, 300});
        // Odd rounds drop a raster that is already finished; even rounds drop it while it may
        // still be queued or in the making.
        if (i % 2) RasterWorker::shared().drain();
    }  // the sanitiser's leak check sees a surface left behind
    RasterWorker::shared().drain();
}
