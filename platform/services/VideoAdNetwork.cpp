/*
 * Holds the process-wide video-ad network and the scripted one, where show stores the callback and
 * finish later hands it the result. A non-empty pending_ is what marks a video as showing.
 */
#include "platform/services/VideoAdNetwork.h"

#include <utility>

#include "platform/core/ServiceSlot.h"
#include "platform/services/HouseAdNetwork.h"

namespace engine {

const char* videoResultName(VideoResult result) {
    switch (result) {
        case VideoResult::Failed:
            return "failed";
        case VideoResult::Skipped:
            return "skipped";
        case VideoResult::Finished:
            return "finished";
    }
    // Reached only by a value outside the enumerators.
    return "failed";
}

namespace {
ServiceSlot<VideoAdNetwork, HouseVideoAdNetwork>& installed() {
    static ServiceSlot<VideoAdNetwork, HouseVideoAdNetwork> network;
    return network;
}
}  // namespace

VideoAdNetwork& videoAdNetwork() {
    return installed().get();
}

void installVideoAdNetwork(std::unique_ptr<VideoAdNetwork> network) {
    installed().install(std::move(network));
}

void ScriptedVideoAdNetwork::show(const std::string& placement, ResultCallback onResult) {
    if (pending_) {  // one video at a time: the second is refused as a real network would
        if (onResult) onResult(VideoResult::Failed);
        return;
    }
    ++shown_[placement];
    placement_ = placement;
    // A missing callback becomes one that does nothing, so the video still counts as showing.
    pending_ = onResult ? std::move(onResult) : [](VideoResult) {};
}

bool ScriptedVideoAdNetwork::finish(VideoResult result) {
    if (!pending_) return false;
    // Both members are cleared before the callback runs, so it can start the next video at once
    // without being refused or losing its placement.
    ResultCallback done = std::exchange(pending_, {});
    placement_.clear();
    done(result);
    return true;
}

}  // namespace engine
