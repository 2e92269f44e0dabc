/*
 * Tickets pass from submit through a locked queue to one worker, which decodes with the lock
 * released and then marks the ticket done. The result is written before done_ is stored with
 * release order and read after done() loads it with acquire order, so take needs no lock. Shared
 * is owned jointly with the worker, so a worker that outlasts shutdown still has its queue and
 * lock. The first submit starts the worker, and a submit after shutdown starts another with a
 * fresh Shared.
 */
#include "platform/render/PictureDecoder.h"

#include <SDL.h>

#include <system_error>

namespace engine {

struct PictureDecoder::Shared {
    std::mutex lock;
    std::condition_variable wake;      // work queued, or stop
    std::condition_variable finished;  // a ticket done, or the worker gone
    std::deque<DecodeTicketPtr> queue;
    // Lets shutdown reach the ticket being decoded, which is no longer in the queue.
    DecodeTicketPtr running;
    bool stop = false;
    bool gone = false;
};

// Frees a picture that was decoded but never taken.
DecodeTicket::~DecodeTicket() {
    if (surface_) SDL_FreeSurface(surface_);
}

Result<SDL_Surface*> DecodeTicket::take() {
    if (!surface_)
        return Status::failure(error_.empty() ? "the picture was already taken" : error_, failure_);
    SDL_Surface* s = surface_;
    surface_ = nullptr;
    return s;
}

PictureDecoder& PictureDecoder::shared() {
    static PictureDecoder decoder;
    return decoder;
}

PictureDecoder::~PictureDecoder() {
    shutdown();
}

void PictureDecoder::decode(DecodeTicket& t) {
    // The flag lives in the ticket itself, so the ticket must outlive the decode; the worker holds
    // a reference for that.
    t.bounds_.cancelled = &t.cancelled_;
    // The limit counts from here, so time spent waiting in the queue costs a picture nothing.
    t.bounds_.deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(kDecodeSeconds));
    Result<SDL_Surface*> r = decodeBoundedPicture(t.bytes_, t.bounds_);
    if (r.ok()) {
        t.surface_ = r.value();
    } else {
        t.error_ = r.error();
        t.failure_ = r.status().kind();
    }
    t.bytes_.clear();
    // clear() alone would keep the capacity, and a ticket may be held long after its decode.
    t.bytes_.shrink_to_fit();
}

void PictureDecoder::run(const std::shared_ptr<Shared>& s) {
    std::unique_lock<std::mutex> hold(s->lock);
    while (true) {
        s->wake.wait(hold, [&] { return s->stop || !s->queue.empty(); });
        // Stop is looked at before the queue, so no new decode begins once shutdown has asked.
        if (s->stop) break;
        s->running = std::move(s->queue.front());
        s->queue.pop_front();
        DecodeTicketPtr ticket = s->running;
        hold.unlock();
        decode(*ticket);
        ticket->done_.store(true, std::memory_order_release);
        // Taking the lock between setting done_ and notifying keeps waitFor from missing the
        // signal between its check and its sleep.
        hold.lock();
        s->running.reset();
        s->finished.notify_all();
    }
    s->gone = true;
    s->finished.notify_all();
}

DecodeTicketPtr PictureDecoder::submit(std::span<const std::uint8_t> bytes, DecodeBounds bounds) {
    auto ticket = std::make_shared<DecodeTicket>();
    ticket->bytes_.assign(bytes.begin(), bytes.end());
    ticket->bounds_ = bounds;
    if (!shared_) {
        auto s = std::make_shared<Shared>();
        try {
            // shared_ is set after the thread has started, so a failed start leaves it null and
            // the next submit tries again.
            worker_ = std::thread([s] { run(s); });
            shared_ = std::move(s);
        } catch (const std::system_error&) {
            // No thread to be had: decode here, still within the picture's bounds.
            decode(*ticket);
            ticket->done_.store(true, std::memory_order_release);
            return ticket;
        }
    }
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->queue.push_back(ticket);
    }
    shared_->wake.notify_one();
    return ticket;
}

void PictureDecoder::waitFor(const DecodeTicket& ticket, long ms) {
    if (!shared_ || ticket.done() || ms <= 0) return;
    std::unique_lock<std::mutex> hold(shared_->lock);
    // `gone` ends the wait early when no worker is left to finish the ticket.
    shared_->finished.wait_for(hold, std::chrono::milliseconds(ms),
                               [&] { return ticket.done() || shared_->gone; });
}

void PictureDecoder::shutdown() {
    if (!shared_) return;
    // Moving empties shared_, so a second call, such as the destructor's, returns at once.
    std::shared_ptr<Shared> s = std::move(shared_);
    bool gone = false;
    {
        std::unique_lock<std::mutex> hold(s->lock);
        s->stop = true;
        // Queued tickets will not reach the worker any more, so they are ended here; otherwise a
        // caller polling done() would wait for ever.
        for (const DecodeTicketPtr& t : s->queue) {
            t->error_ = "the decode was abandoned";
            t->failure_ = Failure::Failed;
            t->done_.store(true, std::memory_order_release);
        }
        s->queue.clear();
        if (s->running) s->running->cancel();
        s->wake.notify_all();
        // The wait releases the lock, which the worker needs in order to set `gone`.
        gone =
            s->finished.wait_for(hold, std::chrono::milliseconds(kShutdownWaitMs), [&] { return s->gone; });
    }
    // The worker checks its cancel flag every few milliseconds, so it is gone by now; one that is not
    // is left to end on its own (it holds its own share of the queue) rather than hold up the exit.
    if (gone)
        worker_.join();
    else
        worker_.detach();
}

}  // namespace engine
