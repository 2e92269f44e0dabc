#pragma once
// What the ad layer reports to the running level's controller about a rewarded video: watched to the
// end, not watched, or failed to load. Each report goes to GameOver::instane (its extra-time offer
// decides what the outcome means) and to the observers installed here (tests, tools). Reports are made
// only while a level is in play (GameOver::instane set); otherwise they do nothing.
#include <functional>

namespace glimmer::rewardcalls {

struct LevelControllerReports {
    std::function<void()> addWatchSuccessfull;
    std::function<void()> addWatchFailed;
    std::function<void()> videoAdFailedToLoad;
};

/// Replaces the observers the reports also reach (empty members: none).
void install(LevelControllerReports reports);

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
