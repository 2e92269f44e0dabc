#pragma once
// RasterWorker: the one thread that rasterises SVG art beside the frame loop, living as long as the
// process. It is fed a queue: a screen's first frame hands it a share of the rasters that frame needs
// (urgent, ahead of the rest), and a scene hands it, in the background, the art it has not shown yet,
// so that nothing is rasterised the moment it comes into view.
//
// What it promises:
//  * One thread for the process's life, started on the first post(); every job runs on it, in order,
//    urgent ones first.
//  * Without a thread to be had (the page has none) nothing runs behind the caller's back: an urgent job
//    runs at once on the calling thread, and background work waits until its owner asks for it
//    (RasterJob::wait) or the frame loop lends it what is left of a frame (core/SpareTime: a job starts
//    only if its foreseen cost, learnt from its size in pixels, fits), so what a scene makes ahead is
//    made beside the frames rather than in the frame that first shows it, and never makes one long.
//  * The worker shares only the queue and the jobs with the main thread.
// When it may be called: post() and wait() from the main thread; the jobs themselves from either.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/SpareTime.h"

namespace engine {

/// One piece of background work, run once: on the worker, or by wait() on the caller's thread when
/// the worker has not taken it yet.
class RasterJob {
public:
    /// `pixels`: the size of the raster it makes, by which a build without threads foresees its cost.
    explicit RasterJob(std::function<void()> work, double pixels = 1)
        : work_(std::move(work)), pixels_(pixels) {}
    /// The work has run.
    bool done() const { return state_.load(std::memory_order_acquire) == kDone; }
    /// Runs the work here if nobody has started it, else waits until it is done.
    void wait();

private:
    friend class RasterWorker;
    static constexpr int kQueued = 0, kRunning = 1, kDone = 2;
    /// Runs the work unless another thread has started it; false then.
    bool runHere();
    std::function<void()> work_;
    double pixels_;
    std::atomic<int> state_{kQueued};
    std::mutex lock_;
    std::condition_variable finished_;
};
using RasterJobPtr = std::shared_ptr<RasterJob>;

class RasterWorker {
public:
    /// The process's worker.
    static RasterWorker& shared();
    /// Makes `worker` the one shared() gives (nullptr: the process's own again) and returns the one it
    /// gave before: a test's worker without a thread stands for the page's.
    static RasterWorker* replaceShared(RasterWorker* worker);

    /// A worker of its own; `threaded` false behaves as a build without threads does.
    explicit RasterWorker(bool threaded = true) : threaded_(threaded) {}
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    /// Queues `job` behind what is queued; without a thread it stays until waited for.
    void post(RasterJobPtr job);
    /// Runs `work` on the worker ahead of the queued background jobs; without a thread, runs it now.
    void postUrgent(std::function<void()> work);

    /// Without a thread: runs background jobs still wanted on the calling thread, oldest first among
    /// those foreseen to end before `until` (a job is not cut short). True if one ran. With a thread it
    /// does nothing: the worker has the jobs. (A frame lends this through SpareTime::lendAll.)
    bool useSpareTime(std::chrono::steady_clock::time_point until) { return spare_.lend(until); }

    /// Waits until the worker has nothing queued or running (at once without a thread). For head-less
    /// runs and tests that stand for the real time a player gives the worker (a menu looked at).
    void drain();

    /// A thread runs the jobs (false in a build without threads, or when none could be started).
    bool threaded();
    /// The worker's thread, once started; the default id before that or without one.
    std::thread::id threadId() const { return threadId_; }
    /// The calling thread is a raster worker's.
    static bool onWorkerThread();
    /// Threads this worker has started: one for its life.
    int threadsStarted() const { return threadsStarted_; }

private:
    bool start();
    void run();

    bool threaded_;
    bool tried_ = false;
    std::thread thread_;
    std::thread::id threadId_;
    int threadsStarted_ = 0;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> urgent_;
    std::deque<RasterJobPtr> background_;
    SpareTime spare_{"raster"};  // without a thread: the jobs for the frames' spare time
    std::condition_variable idle_;
    bool busy_ = false;  // a job is running on the worker
    bool stop_ = false;
};

}  // namespace engine
