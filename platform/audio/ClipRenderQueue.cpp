/*
 * Takes a clip through three stages: request() notes it in pending_ and queues a job, work() runs
 * the job's render function on the worker, and deliver() adopts the samples and clears the note.
 * The mutex guards both queues and the flags shared with the worker. It is released during a
 * render, so requests and deliveries go on meanwhile.
 */
#include "platform/audio/ClipRenderQueue.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace engine {

ClipRenderQueue::~ClipRenderQueue() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot test its wait condition, miss the change and
        // then sleep through the notification.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void ClipRenderQueue::request(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->ready()) return;
    // Two pointers match when neither orders before the other; this compares ownership and works
    // on an expired entry too.
    const auto same = [&](const std::weak_ptr<const AudioClip>& p) {
        return !p.owner_before(clip) && !clip.owner_before(p);
    };
    if (std::any_of(pending_.begin(), pending_.end(), same)) return;
    if (!worker_.joinable() && !threadless_) {
        try {
            worker_ = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            threadless_ = true;  // not asked again: each refusal is a thrown exception
        }
    }
    if (threadless_) {
        // Made here and now, handed over at the next delivery as usual.
        std::vector<float> samples = clip->renderFunction()();
        std::lock_guard lock(mutex_);
        done_.push_back({clip, std::move(samples)});
        return;
    }
    pending_.push_back(clip);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({clip, clip->renderFunction()});
    }
    wake_.notify_one();
}

int ClipRenderQueue::deliver() {
    std::vector<Done> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    int ready = 0;
    for (Done& d : done) {
        const auto clip = d.clip.lock();
        if (!clip) continue;
        if (!clip->ready()) clip->adopt(std::move(d.samples));
        ++ready;
    }
    std::erase_if(pending_, [](const std::weak_ptr<const AudioClip>& p) {
        const auto clip = p.lock();
        return !clip || clip->ready();
    });
    return ready;
}

bool ClipRenderQueue::idle() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !rendering_ && done_.empty();
}

void ClipRenderQueue::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        if (job.clip.expired()) continue;
        // Raised before the lock is dropped; otherwise idle() could see both queues empty while a
        // clip is still being made.
        rendering_ = true;
        lock.unlock();
        std::vector<float> samples = job.render();
        lock.lock();
        rendering_ = false;
        done_.push_back({std::move(job.clip), std::move(samples)});
    }
}

}  // namespace engine
