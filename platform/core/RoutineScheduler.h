#pragma once
// Owns the running routines of all scenes and resumes them once a frame in start order.
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Runs the routine up to its first wait and keeps it if it did not end there.
    void start(Component& owner, Routine routine);
    /// Ends every routine of `owner`.
    void stopAll(const Component& owner);
    /// Resumes the routines whose wait is over; `endOfFrame` selects the end-of-frame waits.
    void resume(bool endOfFrame, double scaledTime, double realTime, std::uint64_t frame);
    /// Ends every routine (scene teardown of the whole engine).
    void clear();

    std::size_t size() const { return entries_.size(); }
    /// Real seconds until the first routine's wait is over: 0 for one that resumes every frame, infinity
    /// when none waits on the clock. `timeScale` turns scaled waits into real ones (0: they never end).
    double secondsToNextWake(double scaledTime, double realTime, double timeScale) const;

private:
    struct Entry {
        Ref<Component> owner;
        Routine::Handle handle;
        bool stopped = false;
    };
    bool step(Entry& entry);  // resumes once; false when it has ended
    bool due(const Wait& wait, bool endOfFrame, double scaledTime, double realTime,
             std::uint64_t frame) const;
    void compact();

    PooledVector<Entry> entries_;  // pooled: routines start and end all through a cascade
    int resumeDepth_ = 0;          // > 0 while a routine runs: ended handles are destroyed afterwards
};

}  // namespace engine
