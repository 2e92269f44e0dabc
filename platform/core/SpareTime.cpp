#include "platform/core/SpareTime.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Each piece learnt makes the ones before it count this much less: the cost follows a machine that
// slows down (another tab, a throttled CPU) within a few pieces.
constexpr double kForget = 0.8;
// Foreseen costs are stretched by this much before they are held against the time left.
constexpr double kMargin = 1.25;

std::vector<SpareTime*>& queues() {
    static std::vector<SpareTime*> all;
    return all;
}
std::size_t firstLent = 0;  // lendAll() starts with each queue in turn

}  // namespace

WorkCost::Millis WorkCost::foresee(double size, Millis unknown) const {
    if (samples_ == 0) return unknown;
    const double spread = weight_ * sizeSquared_ - size_ * size_;
    double perUnit = 0, fixed = 0;
    if (samples_ >= 2 && spread > 1e-9 * weight_ * sizeSquared_) {
        perUnit = (weight_ * sizeTime_ - size_ * time_) / spread;
        fixed = (time_ - perUnit * size_) / weight_;
        if (perUnit < 0) perUnit = 0, fixed = time_ / weight_;         // no sign of size mattering
        if (fixed < 0) fixed = 0, perUnit = sizeTime_ / sizeSquared_;  // all of it by size
    } else if (size_ > 0) {
        perUnit = time_ / size_;  // one size seen so far: in proportion to it
    } else {
        fixed = time_ / weight_;
    }
    return fixed + perUnit * size;
}

void WorkCost::learn(double size, Millis took) {
    weight_ = weight_ * kForget + 1;
    size_ = size_ * kForget + size;
    time_ = time_ * kForget + took;
    sizeSquared_ = sizeSquared_ * kForget + size * size;
    sizeTime_ = sizeTime_ * kForget + size * took;
    ++samples_;
}

SpareTime::SpareTime(std::string kind) : kind_(std::move(kind)) {
    queues().push_back(this);
}

SpareTime::~SpareTime() {
    std::erase(queues(), this);
}

void SpareTime::post(double size, std::function<bool()> work) {
    queue_.push_back({size, std::move(work)});
}

bool SpareTime::lend(Clock::time_point deadline) {
    using Millis = std::chrono::duration<double, std::milli>;
    // A kind not yet costed starts only with half a frame's budget left.
    const double unknown = Millis(kFrameBudget).count() / 2;
    bool ran = false;
    for (std::size_t i = 0; i < queue_.size();) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) break;
        if (kMargin * cost_.foresee(queue_[i].size, unknown) > Millis(deadline - now).count()) {
            ++i;  // a smaller piece behind it may still fit
            continue;
        }
        Piece piece = std::move(queue_[i]);
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
        const bool did = piece.work();  // may post more behind it
        if (!did) continue;
        cost_.learn(piece.size, Millis(Clock::now() - now).count());
        ran = true;
    }
    return ran;
}

bool SpareTime::lendAll(Clock::time_point frameStart) {
    const Clock::time_point deadline = frameStart + kFrameBudget;
    std::vector<SpareTime*>& all = queues();
    if (all.empty()) return false;
    const std::size_t count = all.size(), first = firstLent++ % count;
    bool ran = false;
    for (std::size_t k = 0; k < count && k < all.size(); ++k)
        ran = all[(first + k) % all.size()]->lend(deadline) || ran;
    return ran;
}

}  // namespace engine
