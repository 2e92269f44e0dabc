/*
 * Builds the waits that routines suspend on and runs the scheduler that resumes them. A co_await
 * stores its Wait in the coroutine's promise; resume walks the entries, tests each wait with due
 * and steps the routines that are ready. The scheduler owns a coroutine from start until compact
 * destroys its frame. While a routine is running, start and stopAll only mark entries as stopped,
 * because a coroutine must not be destroyed while it executes.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"

namespace engine {

void setWait(Routine::Handle h, Wait wait) {
    // Stamped at the co_await and not where the wait was built, so an awaitable made earlier still
    // counts from the frame in which the routine suspends.
    wait.afterFrame = Engine::current().time().frameCount;
    h.promise().wait = std::move(wait);
}

WaitAwaitable waitSeconds(float seconds) {
    // The end time is fixed when the call is made: at scaled time 10, waitSeconds(2.5) stores
    // 12.5.
    return {Wait{WaitKind::ScaledTime, Engine::current().time().time + seconds, 0, {}}};
}

WaitAwaitable waitRealSeconds(float seconds) {
    return {Wait{WaitKind::RealTime, Engine::current().time().realTime + seconds, 0, {}}};
}

WaitAwaitable nextFrame() {
    return {Wait{WaitKind::NextFrame, 0, 0, {}}};
}

WaitAwaitable endOfFrame() {
    return {Wait{WaitKind::EndOfFrame, 0, 0, {}}};
}

WaitAwaitable waitUntil(std::function<bool()> condition) {
    return {Wait{WaitKind::Condition, 0, 0, std::move(condition)}};
}

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::start(Component& owner, Routine routine) {
    // release empties the Routine, so its destructor leaves the coroutine alone and the entry
    // becomes the owner.
    Routine::Handle handle = routine.release();
    if (!handle) return;
    entries_.push_back({Ref<Component>(owner), handle, false});
    // The entry may move while the routine runs (it may start others), so step a copy's index.
    const std::size_t index = entries_.size() - 1;
    Entry entry = entries_[index];
    // The index still names this entry after the step: while the depth is above zero, nested
    // starts only append and compaction is put off.
    if (!step(entry)) entries_[index].stopped = true;
    // A depth above zero means another routine is starting this one, and the code stepping that
    // one still relies on its index, which compact could shift.
    if (resumeDepth_ == 0) compact();
}

bool RoutineScheduler::step(Entry& entry) {
    ++resumeDepth_;
    entry.handle.resume();
    --resumeDepth_;
    // The promise caught the exception, so resume returned normally and the depth is already
    // restored. Rethrowing gives access to its message; the failed routine then counts as ended.
    if (auto error = entry.handle.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Component* owner = entry.owner.get();
            logError("routine of " + (owner ? owner->typeName() : std::string("a removed component")) +
                     " failed: " + e.what());
        } catch (...) {
            logError("routine failed with an unknown error");
        }
        return false;
    }
    return !entry.handle.done();
}

void RoutineScheduler::stopAll(const Component& owner) {
    // A routine may stop its own owner's routines: it is marked here, runs on to its next
    // suspension and is not resumed after that.
    for (Entry& e : entries_)
        if (e.owner.get() == &owner) e.stopped = true;
    if (resumeDepth_ == 0) compact();
}

double RoutineScheduler::secondsToNextWake(double scaledTime, double realTime, double timeScale) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Entry& entry : entries_) {
        if (entry.stopped || !entry.handle) continue;
        const Wait& wait = entry.handle.promise().wait;
        switch (wait.kind) {
            case WaitKind::NextFrame:
            case WaitKind::EndOfFrame:
                return 0;
            case WaitKind::ScaledTime:
                // At scale 0 the wait cannot run down, and the test also avoids dividing by zero.
                // With 3 scaled seconds left at scale 0.5, the result is 6 real seconds.
                if (timeScale > 0)
                    soonest = std::min(soonest, std::max(0.0, (wait.until - scaledTime) / timeScale));
                break;
            case WaitKind::RealTime:
                soonest = std::min(soonest, std::max(0.0, wait.until - realTime));
                break;
            case WaitKind::Condition:  // polled at the rest's pace; what it waits for is input or the net
                break;
        }
    }
    return soonest;
}

bool RoutineScheduler::due(const Wait& wait, bool endOfFrame, double scaledTime, double realTime,
                           std::uint64_t frame) const {
    // The end-of-frame pass and the ordinary pass each see only their own waits.
    if ((wait.kind == WaitKind::EndOfFrame) != endOfFrame) return false;
    // Makes waitSeconds(0), or waitUntil with a condition that already holds, take until a later
    // frame. End-of-frame waits are exempt and may end in the frame that began them.
    if (wait.kind != WaitKind::EndOfFrame && frame <= wait.afterFrame) return false;
    switch (wait.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::EndOfFrame:
            return true;
        case WaitKind::ScaledTime:
            return scaledTime >= wait.until;
        case WaitKind::RealTime:
            return realTime >= wait.until;
        case WaitKind::Condition:
            // An empty condition counts as met, since calling an empty std::function would throw.
            return !wait.condition || wait.condition();
    }
    return false;
}

void RoutineScheduler::resume(bool endOfFrame, double scaledTime, double realTime, std::uint64_t frame) {
    // Routines started while resuming have run their first step already: walk only those there now.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped) continue;
        Component* owner = entries_[i].owner.get();
        // A hidden owner ends the routine for good; showing the object again does not bring it
        // back.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            entries_[i].stopped = true;
            continue;
        }
        const Wait& wait = entries_[i].handle.promise().wait;
        if (endOfFrame && wait.kind == WaitKind::EndOfFrame && wait.afterFrame > frame) continue;
        if (!due(wait, endOfFrame, scaledTime, realTime, frame)) continue;
        // Steps a copy, since the routine may start others and move the storage of entries_.
        // `wait` is not read after this, because the next co_await overwrites it.
        Entry entry = entries_[i];
        if (!step(entry)) entries_[i].stopped = true;
    }
    compact();
}

void RoutineScheduler::compact() {
    std::erase_if(entries_, [](Entry& e) {
        if (!e.stopped) return false;
        // Destroying a suspended coroutine also destroys the locals it still holds.
        e.handle.destroy();
        return true;
    });
}

void RoutineScheduler::clear() {
    for (Entry& e : entries_) e.stopped = true;
    compact();
}

}  // namespace engine
