#pragma once
// ClipRenderQueue: makes the samples of clips rendered on demand on a worker thread of its own, so a
// synthesised sound started by the game (the level's music as the level opens) does not hold up the
// frame that starts it. The worker only runs a copy of the clip's render function; the samples are
// handed to the clip on the main thread, in deliver(), so the clip itself is never shared with it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class ClipRenderQueue {
public:
    /// `threaded` false behaves as a build without threads does (a test's stand-in for the page).
    explicit ClipRenderQueue(bool threaded = true) : threadless_(!threaded) {}
    /// Waits for the clip being rendered, if any; the ones still queued are dropped.
    ~ClipRenderQueue();
    ClipRenderQueue(const ClipRenderQueue&) = delete;
    ClipRenderQueue& operator=(const ClipRenderQueue&) = delete;

    /// Queues `clip` unless it is ready or queued already. Main thread.
    void request(const std::shared_ptr<const AudioClip>& clip);
    /// Gives the clips rendered since the last call their samples; returns how many became ready.
    /// Main thread.
    int deliver();
    /// Nothing queued, being rendered or waiting to be delivered.
    bool idle() const;
    /// A request found no thread to be had (a build without threads): clips are made on the calling
    /// thread, at once, from then on.
    bool threadless() const { return threadless_; }

private:
    struct Job {
        std::weak_ptr<const AudioClip> clip;  // a clip nobody holds any more is not waited for
        std::function<std::vector<float>()> render;
    };
    struct Done {
        std::weak_ptr<const AudioClip> clip;
        std::vector<float> samples;
    };

    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Done> done_;
    std::vector<std::weak_ptr<const AudioClip>> pending_;  // requested, not ready yet; main thread only
    bool rendering_ = false;
    bool stopping_ = false;
    bool threadless_ = false;  // main thread only
    std::thread worker_;       // started with the first request
};

}  // namespace engine
