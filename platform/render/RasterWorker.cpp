#include "platform/render/RasterWorker.h"

#include <system_error>

namespace engine {

bool RasterJob::runHere() {
    int expected = kQueued;
    if (!state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel)) return false;
    work_();
    work_ = nullptr;  // what the work held goes now, not with the last holder of the job
    {
        std::lock_guard<std::mutex> hold(lock_);
        state_.store(kDone, std::memory_order_release);
    }
    finished_.notify_all();
    return true;
}

void RasterJob::wait() {
    if (done() || runHere()) return;
    std::unique_lock<std::mutex> hold(lock_);
    finished_.wait(hold, [this] { return done(); });
}

namespace {
RasterWorker* replacement = nullptr;
thread_local bool workerThread = false;
}  // namespace

RasterWorker& RasterWorker::shared() {
    static RasterWorker worker;
    return replacement ? *replacement : worker;
}

RasterWorker* RasterWorker::replaceShared(RasterWorker* worker) {
    RasterWorker* before = replacement;
    replacement = worker;
    return before;
}

RasterWorker::~RasterWorker() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
        background_.clear();  // their owners run what they still want through wait()
    }
    wake_.notify_all();
    thread_.join();
}

bool RasterWorker::start() {
    if (tried_) return thread_.joinable();
    tried_ = true;
    if (!threaded_) return false;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        return false;  // no thread to be had: the work is done on the caller's
    }
    threadId_ = thread_.get_id();
    ++threadsStarted_;
    return true;
}

bool RasterWorker::threaded() {
    return start();
}

void RasterWorker::post(RasterJobPtr job) {
    if (!start()) {
        // Run by its owner's wait(), or in a frame's spare time; a job its owner lets go is not made.
        const double pixels = job->pixels_;
        spare_.post(pixels, [weak = std::weak_ptr<RasterJob>(job)] {
            const RasterJobPtr held = weak.lock();
            return held && held->runHere();
        });
        return;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        background_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void RasterWorker::postUrgent(std::function<void()> work) {
    if (!start()) {
        work();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        urgent_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void RasterWorker::drain() {
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> hold(lock_);
    idle_.wait(hold, [this] { return stop_ || (!busy_ && urgent_.empty() && background_.empty()); });
}

bool RasterWorker::onWorkerThread() {
    return workerThread;
}

void RasterWorker::run() {
    workerThread = true;
    std::unique_lock<std::mutex> hold(lock_);
    while (true) {
        busy_ = false;
        if (urgent_.empty() && background_.empty()) idle_.notify_all();
        wake_.wait(hold, [this] { return stop_ || !urgent_.empty() || !background_.empty(); });
        if (stop_) return;
        busy_ = true;
        if (!urgent_.empty()) {
            std::function<void()> work = std::move(urgent_.front());
            urgent_.pop_front();
            hold.unlock();
            work();
        } else {
            RasterJobPtr job = std::move(background_.front());
            background_.pop_front();
            hold.unlock();
            job->runHere();  // false: its owner needed it first and ran it itself
        }
        hold.lock();
    }
}

}  // namespace engine
