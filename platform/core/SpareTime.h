#pragma once
// SpareTime: work a build without threads makes ahead of need (the page's rasters and sounds), run on
// the main thread in what is left of its frames. A frame lends the time up to a deadline; a piece of
// work starts only if what it is foreseen to cost ends before it, so making ahead never turns a frame
// into a long one, however slow the machine: the cost of each kind of work is learnt from the pieces of
// it that ran (a fixed part and a part by size: a raster's pixels, a sound's samples), and a piece not
// foreseen to fit waits for a frame that leaves more, or is made by its owner when needed.
//
// What it promises:
//  * Work runs only inside lend(), on the calling thread, oldest first among what fits; none is cut
//    short. Work that is no longer wanted when its turn comes is dropped unrun.
//  * Every queue made is lent to by lendAll() (the page's display, after each frame); a queue
//    destroyed is no longer lent to.
// When it may be called: from the main thread only.
//
//   SpareTime ahead("raster");
//   ahead.post(width * height, [weak] { if (auto s = weak.lock()) decode(*s); });
//   SpareTime::lendAll(frameStart);   // after a frame: runs what fits before frameStart + kFrameBudget
#include <chrono>
#include <deque>
#include <functional>
#include <string>

namespace engine {

/// What one kind of work costs: a fixed part and a part proportional to its size, fitted to the pieces
/// that ran, the recent ones counting most.
class WorkCost {
public:
    using Millis = double;
    /// Milliseconds a piece of `size` units is foreseen to take; `unknown` before any piece has run.
    Millis foresee(double size, Millis unknown) const;
    /// A piece of `size` units took `took` milliseconds.
    void learn(double size, Millis took);
    /// Pieces learnt from.
    int samples() const { return samples_; }

private:
    // Sums for a least-squares line of time on size, each older piece weighing less.
    double weight_ = 0, size_ = 0, time_ = 0, sizeSquared_ = 0, sizeTime_ = 0;
    int samples_ = 0;
};

class SpareTime {
public:
    using Clock = std::chrono::steady_clock;
    /// How far into a frame made ahead work may run: half of a 60 Hz frame. The other half is the
    /// browser's, whose own work on the page's thread (input, the canvas's commands, its collector)
    /// grows with a slower CPU as the game's does.
    static constexpr std::chrono::microseconds kFrameBudget{8000};

    /// A queue for one kind of work, named for the log and tests; lent to by lendAll() while it lives.
    explicit SpareTime(std::string kind);
    ~SpareTime();
    SpareTime(const SpareTime&) = delete;
    SpareTime& operator=(const SpareTime&) = delete;

    /// Queues `work` of `size` units (its kind's measure); it runs in a later lend(). `work` returns
    /// false when it found nothing left to do (its owner made it or let it go): its time is not learnt.
    void post(double size, std::function<bool()> work);
    /// Runs queued work, oldest first among the pieces foreseen to end before `deadline`. True if any ran.
    bool lend(Clock::time_point deadline);
    /// Lends every queue the rest of a frame that started at `frameStart`, up to kFrameBudget into it.
    static bool lendAll(Clock::time_point frameStart);

    std::size_t queued() const { return queue_.size(); }
    const WorkCost& cost() const { return cost_; }
    const std::string& kind() const { return kind_; }

private:
    struct Piece {
        double size;
        std::function<bool()> work;
    };
    std::string kind_;
    std::deque<Piece> queue_;
    WorkCost cost_;
};

}  // namespace engine
