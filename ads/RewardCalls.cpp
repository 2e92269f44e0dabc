#include "ads/RewardCalls.h"

#include "flow/GameOver.h"

namespace glimmer::rewardcalls {
namespace {

LevelControllerReports& installed() {
    static LevelControllerReports reports;
    return reports;
}
Counts& mutableCounts() {
    static Counts c;
    return c;
}
bool levelInPlay() {
    return static_cast<bool>(GameOver::instane);
}

}  // namespace

void install(LevelControllerReports reports) {
    installed() = std::move(reports);
}

void addWatchSuccessfull() {
    if (!levelInPlay()) return;
    ++mutableCounts().successes;
    if (installed().addWatchSuccessfull) installed().addWatchSuccessfull();
    if (GameOver* controller = GameOver::instane.get()) controller->addWatchSuccessfull();
}

void addWatchFailed() {
    if (!levelInPlay()) return;
    ++mutableCounts().failures;
    if (installed().addWatchFailed) installed().addWatchFailed();
    if (GameOver* controller = GameOver::instane.get()) controller->addWatchFailed();
}

void videoAdFailedToLoad() {
    if (!levelInPlay()) return;
    ++mutableCounts().loadFailures;
    if (installed().videoAdFailedToLoad) installed().videoAdFailedToLoad();
    if (GameOver* controller = GameOver::instane.get()) controller->videoAdFailedToLoad();
}

const Counts& counts() {
    return mutableCounts();
}
void resetCounts() {
    mutableCounts() = {};
}

}  // namespace glimmer::rewardcalls
