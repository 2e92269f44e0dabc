#pragma once
// PictureDecoder: one persistent worker thread that decodes downloaded pictures, so the frame loop never
// waits for one. Each picture is decoded within its DecodeBounds (platform/render/PictureDecode.h) and
// a time limit of kDecodeSeconds from the moment its decode starts; past that it is abandoned and the
// picture refused.
//
// What it promises:
//  * submit() never blocks: it queues the bytes and returns a ticket; the main thread looks at the
//    ticket (done(), then take()) when it likes, typically once a frame.
//  * cancel() and shutdown() never wait for a decode: a cancelled decode stops at its next check
//    (milliseconds) on the worker; shutdown gives the worker kShutdownWaitMs to notice and leaves it
//    behind otherwise.
//  * The worker shares nothing with the main thread but the queue and the tickets.
// When it may be called: submit, cancel and waitFor from any one thread (the main thread).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/PictureDecode.h"

struct SDL_Surface;

namespace engine {

/// One picture handed to the worker. The worker fills it in once; the main thread reads it after done().
class DecodeTicket {
public:
    ~DecodeTicket();
    bool done() const { return done_.load(std::memory_order_acquire); }
    /// Stops the decode at its next check; the ticket then ends failed (or with its picture, if it was done).
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    /// Valid once done(): the decoded surface, now the caller's, or why there is none. Once only.
    Result<SDL_Surface*> take();

private:
    friend class PictureDecoder;
    std::vector<std::uint8_t> bytes_;
    DecodeBounds bounds_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> done_{false};
    SDL_Surface* surface_ = nullptr;
    std::string error_;
    Failure failure_ = Failure::None;
};
using DecodeTicketPtr = std::shared_ptr<DecodeTicket>;

class PictureDecoder {
public:
    static constexpr double kDecodeSeconds = 2.0;  // one picture's decode, from its start on the worker
    static constexpr int kShutdownWaitMs = 200;

    /// The process's decoder; its worker starts on the first submit.
    static PictureDecoder& shared();

    /// Queues a copy of `bytes` for decoding within `bounds` (its deadline and cancel flag are set here).
    /// Without a thread to be had the picture is decoded on the calling thread, still within its bounds.
    DecodeTicketPtr submit(std::span<const std::uint8_t> bytes, DecodeBounds bounds);
    /// Waits at most `ms` of real time until `ticket` is done (head-less runs wait so a script sees the
    /// same frame on every run; windowed runs never call this).
    void waitFor(const DecodeTicket& ticket, long ms);
    /// Cancels every queued and running decode and stops the worker without waiting more than
    /// kShutdownWaitMs. A later submit starts a new worker.
    void shutdown();

    ~PictureDecoder();

private:
    PictureDecoder() = default;
    struct Shared;  // queue, lock and signal, shared with a worker that may outlive shutdown()
    static void run(const std::shared_ptr<Shared>& shared);
    static void decode(DecodeTicket& ticket);
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace engine
