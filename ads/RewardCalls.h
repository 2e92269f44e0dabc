#pragma once
// What the ad layer reports about a rewarded video: watched to the end, not watched, or failed to
// load. The reports reach the listener of the level in play (the running level's extra-time offers,
// flow/ExtraTimeOffers.h), which decides what the outcome means; with no level in play they do
// nothing. The listener is a small interface here so that the ad layer needs nothing of flow/.
#include "platform/core/Component.h"

namespace glimmer {

/// Hears the rewarded video's outcome while its level is in play.
class RewardedVideoListener : public engine::Component {
public:
    virtual void addWatchSuccessfull() = 0;
    virtual void addWatchFailed() = 0;
    virtual void videoAdFailedToLoad() = 0;
};

}  // namespace glimmer

namespace glimmer::rewardcalls {

/// The reports go to `listener` from now on, for as long as it lives (its level's start calls this; a
/// later level's listener replaces it).
void listenWhileInPlay(RewardedVideoListener& listener);

void addWatchSuccessfull();
void addWatchFailed();
void videoAdFailedToLoad();

/// Reports made since start (tests and the driver's dump): successes, failures, load failures; counted
/// only while a level is in play.
struct Counts {
    int successes = 0, failures = 0, loadFailures = 0;
};
const Counts& counts();
void resetCounts();

}  // namespace glimmer::rewardcalls
