/*
 * Passes each rewarded-video report to the one current listener and counts it. The listener is
 * held by handle, so before listenWhileInPlay or after the listener is gone a report returns
 * uncounted.
 */
#include "ads/RewardCalls.h"

#include "platform/core/Ref.h"

namespace glimmer::rewardcalls {
namespace {

engine::Ref<RewardedVideoListener>& listener() {
    static engine::Ref<RewardedVideoListener> inPlay;
    return inPlay;
}
Counts& mutableCounts() {
    static Counts c;
    return c;
}

}  // namespace

void listenWhileInPlay(RewardedVideoListener& l) {
    listener() = l;
}

void addWatchSuccessfull() {
    RewardedVideoListener* l = listener().get();
    if (!l) return;
    // Counted before the listener is called, so a listener reading counts() sees this report
    // included.
    ++mutableCounts().successes;
    l->addWatchSuccessfull();
}

void addWatchFailed() {
    RewardedVideoListener* l = listener().get();
    if (!l) return;
    ++mutableCounts().failures;
    l->addWatchFailed();
}

void videoAdFailedToLoad() {
    RewardedVideoListener* l = listener().get();
    if (!l) return;
    ++mutableCounts().loadFailures;
    l->videoAdFailedToLoad();
}

const Counts& counts() {
    return mutableCounts();
}
void resetCounts() {
    mutableCounts() = {};
}

}  // namespace glimmer::rewardcalls
