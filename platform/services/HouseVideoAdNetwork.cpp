// The house video-ad network: one creative kept ready, shown full screen with its countdown.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/Http.h"

namespace engine {

// An empty server name is replaced by the AD_SERVER_URL setting, through houseAdServer.
HouseVideoAdNetwork::HouseVideoAdNetwork(std::string server) : server_(houseAdServer(std::move(server))) {}

void HouseVideoAdNetwork::initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    preload();
}

// Does nothing while a load is running or a video is waiting, so at most one of each exists and
// repeated calls are harmless.
void HouseVideoAdNetwork::preload() {
    if (loading_ || ready_ || !Engine::exists()) return;
    loading_ = true;
    // This network is given no consent value, so it never asks for personalised videos.
    AdRequest request;
    request.addExtra("npa", "1");
    if (testMode_) request.addExtra("test", "1");
    // The answer may come after this object is gone. The weak pointer is tested before any member
    // is touched.
    std::weak_ptr<bool> alive = alive_;
    auto fetchOne = [this, alive](const HouseCreative* c, const std::string& error) {
        if (alive.expired()) return;
        loading_ = false;
        if (c)
            ready_ = std::make_unique<HouseCreative>(*c);
        else
            logWarning("house videos: no video loaded: " + error);
    };
    // Taken when the attempt starts, not when it fails, so isReady counts its 30 s from here.
    lastTry_ = Engine::current().time().realTime;
    HouseAdNetwork::fetchCreative(server_, "video", gameId_, request, fetchOne);
}

bool HouseVideoAdNetwork::isReady() const {
    // A failed load is tried again when the game next asks, at most every 30 s.
    if (!ready_ && !loading_ && Engine::exists() && Engine::current().time().realTime - lastTry_ > 30)
        const_cast<HouseVideoAdNetwork*>(this)->preload();
    return static_cast<bool>(ready_);
}

void HouseVideoAdNetwork::show(const std::string& placement, ResultCallback onResult) {
    if (!ready_ || !Engine::exists() || HouseAdOverlay::get().fullScreenShowing()) {
        if (onResult) onResult(VideoResult::Failed);
        return;
    }
    ++shown_[placement];
    // Taking the creative out leaves ready_ empty, so it is shown once and the preload after
    // closing is not turned away.
    std::unique_ptr<HouseCreative> shown = std::move(ready_);
    // The name must match exactly; every other placement can be skipped after
    // kSkippableAfterSeconds.
    const bool skippable = placement != "rewardedVideo";
    const std::string link = shown->link;
    std::weak_ptr<bool> alive = alive_;
    // Shared by the two callbacks below: one sets it, the other reads it on closing. A video
    // closed without it having been set counts as Skipped, even if skipped is false.
    auto finished = std::make_shared<bool>(false);
    HouseAdOverlay::get().showVideo(
        *shown, skippable ? kSkippableAfterSeconds : -1, [link] { openHouseAdLink(link); },
        [finished] { *finished = true; },
        [this, alive, finished, onResult](bool skipped) {
            if (onResult) onResult(*finished && !skipped ? VideoResult::Finished : VideoResult::Skipped);
            // The result callback may have destroyed this network, so alive is tested after it and
            // not before.
            if (!alive.expired()) preload();
        });
}

}  // namespace engine
