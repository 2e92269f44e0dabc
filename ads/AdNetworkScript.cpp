/*
 * Runs the ad network's three formats. Each Request method obtains an ad object, attaches its
 * handlers and only then starts the load; the Show methods act on whatever that left behind. The
 * banner and the interstitial are held by shared pointers and replaced on each request, while the
 * rewarded video belongs to the network and is only pointed to. Banner and interstitial handlers
 * just log, but the rewarded video's load failure, reward and close also go to rewardcalls, with
 * rewardedThisShowing_ deciding whether a close counts as a failure.
 */
#include "ads/AdNetworkScript.h"

#include <cmath>
#include <sstream>

#include "ads/GDPR_Implementation.h"
#include "ads/RewardCalls.h"
#include "levels/player/ProductInfo.h"
#include "platform/core/Log.h"

namespace glimmer {
namespace {

// Handlers hold the component by handle: an event after the object has gone finds nobody.
template <class... A>
auto call(engine::Ref<AdNetworkScript> self, void (AdNetworkScript::*handler)(A...)) {
    // The argument types are deduced from the handler, so this one helper serves events without
    // arguments, with a message, or with an amount and a type. The handle is resolved when the
    // event fires, not when it is attached.
    return [self, handler](A... args) {
        if (AdNetworkScript* s = self.get()) (s->*handler)(args...);
    };
}

}  // namespace

// 10.0 goes through the integer branch and gives "10"; 2.5 differs from its floor and is streamed
// as "2.5". The bound of 1e15 keeps the cast well inside long long, since converting a value out
// of range is undefined, and isfinite keeps NaN and infinities out of it.
std::string rewardAmountText(double amount) {
    if (std::isfinite(amount) && amount == std::floor(amount) && std::fabs(amount) < 1e15)
        return std::to_string(static_cast<long long>(amount));
    std::ostringstream out;
    out << amount;
    return out.str();
}

void AdNetworkScript::Start() {
    engine::adNetwork().initialize(ProductInfo::adNetworkAppID);
}

// The consent value is read on every call, so a changed answer shows up in requests built
// afterwards, not in ones already sent.
engine::AdRequest AdNetworkScript::CreateAdRequest() const {
    engine::AdRequest request;
    request.addExtra("npa", std::to_string(GDPR_Implementation::NPA));
    return request;
}

void AdNetworkScript::RequestBanner() {
    // The old view is destroyed before its pointer is overwritten, because afterwards nothing here
    // could reach it.
    if (bannerView) bannerView->destroy();
    bannerView = engine::adNetwork().createBanner(ProductInfo::bannerID, 320, 50, engine::AdPosition::Bottom);
    engine::Ref<AdNetworkScript> self(*this);
    // The handlers are attached before load() so that an event raised early in the load already
    // finds them.
    bannerView->events.loaded = call(self, &AdNetworkScript::HandleAdLoaded);
    bannerView->events.failedToLoad = call(self, &AdNetworkScript::HandleAdFailedToLoad);
    bannerView->events.opening = call(self, &AdNetworkScript::HandleAdOpened);
    bannerView->events.closed = call(self, &AdNetworkScript::HandleAdClosed);
    bannerView->events.leftApplication = call(self, &AdNetworkScript::HandleAdLeftApplication);
    bannerView->load(CreateAdRequest());
}

// Needs a new object for each load, so this runs again after show attempts. GameManager::Update
// holds the call back while an interstitial is on screen, as the destroy here would cut it off
// from its closed event.
void AdNetworkScript::RequestInterstitial() {
    if (interstitial) interstitial->destroy();
    interstitial = engine::adNetwork().createInterstitial(ProductInfo::interstitialID);
    engine::Ref<AdNetworkScript> self(*this);
    interstitial->events.loaded = call(self, &AdNetworkScript::HandleInterstitialLoaded);
    interstitial->events.failedToLoad = call(self, &AdNetworkScript::HandleInterstitialFailedToLoad);
    interstitial->events.opening = call(self, &AdNetworkScript::HandleInterstitialOpened);
    interstitial->events.closed = call(self, &AdNetworkScript::HandleInterstitialClosed);
    interstitial->events.leftApplication = call(self, &AdNetworkScript::HandleInterstitialLeftApplication);
    interstitial->load(CreateAdRequest());
}

// Unlike the other two formats nothing is created or destroyed here: the network hands out its own
// object, and the ad id goes in with the load instead of at creation.
void AdNetworkScript::RequestRewardBasedVideo() {
    rewardBasedVideo = &engine::adNetwork().rewardedVideo();
    engine::Ref<AdNetworkScript> self(*this);
    engine::RewardedEvents& e = rewardBasedVideo->events;
    e.loaded = call(self, &AdNetworkScript::HandleRewardBasedVideoLoaded);
    e.failedToLoad = call(self, &AdNetworkScript::HandleRewardBasedVideoFailedToLoad);
    e.opening = call(self, &AdNetworkScript::HandleRewardBasedVideoOpened);
    e.started = call(self, &AdNetworkScript::HandleRewardBasedVideoStarted);
    e.rewarded = call(self, &AdNetworkScript::HandleRewardBasedVideoRewarded);
    e.closed = call(self, &AdNetworkScript::HandleRewardBasedVideoClosed);
    e.leftApplication = call(self, &AdNetworkScript::HandleRewardBasedVideoLeftApplication);
    rewardBasedVideo->load(CreateAdRequest(), ProductInfo::rewardedVideoID);
}

// Before RequestBanner and after DestroyBanner the pointer is null, and showing or hiding does
// nothing.
void AdNetworkScript::ShowBanner() {
    if (bannerView) bannerView->show();
}
void AdNetworkScript::HideBanner() {
    if (bannerView) bannerView->hide();
}
void AdNetworkScript::DestroyBanner() {
    if (bannerView) bannerView->destroy();
    // Clearing the pointer makes later show, hide and destroy calls skip the destroyed view.
    bannerView.reset();
}

// A miss is not retried here; GameManager marks the attempt either way and its Update asks for a
// new interstitial.
void AdNetworkScript::ShowInterstitial() {
    if (interstitial && interstitial->isLoaded())
        interstitial->show();
    else
        engine::logDebug("Interstitial is not ready yet");
}

void AdNetworkScript::DestroyInterstitial() {
    if (interstitial) interstitial->destroy();
    interstitial.reset();
}

// Does nothing and reports nothing when no video is loaded. The flag is cleared before show() so
// that a reward from an earlier showing cannot hide a failure in this one.
void AdNetworkScript::ShowRewardedBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardedThisShowing_ = false;
        rewardBasedVideo->show();
    }
}

void AdNetworkScript::HandleAdLoaded() {
    engine::logDebug("HandleAdLoaded event received");
}
void AdNetworkScript::HandleAdFailedToLoad(const std::string& message) {
    engine::logDebug("HandleFailedToReceiveAd event received with message: " + message);
}
void AdNetworkScript::HandleAdOpened() {
    engine::logDebug("HandleAdOpened event received");
}
void AdNetworkScript::HandleAdClosed() {
    engine::logDebug("HandleAdClosed event received");
}
void AdNetworkScript::HandleAdLeftApplication() {
    engine::logDebug("HandleAdLeftApplication event received");
}

void AdNetworkScript::HandleInterstitialLoaded() {
    engine::logDebug("HandleInterstitialLoaded event received");
}
void AdNetworkScript::HandleInterstitialFailedToLoad(const std::string& message) {
    engine::logDebug("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdNetworkScript::HandleInterstitialOpened() {
    engine::logDebug("HandleInterstitialOpened event received");
}
void AdNetworkScript::HandleInterstitialClosed() {
    engine::logDebug("HandleInterstitialClosed event received");
}
void AdNetworkScript::HandleInterstitialLeftApplication() {
    engine::logDebug("HandleInterstitialLeftApplication event received");
}

void AdNetworkScript::HandleRewardBasedVideoLoaded() {
    engine::logDebug("HandleRewardBasedVideoLoaded event received");
}
// A failed load is reported as an outcome of its own, apart from a failed watch, and leaves the
// showing's flag alone.
void AdNetworkScript::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine::logDebug("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    rewardcalls::videoAdFailedToLoad();
}
void AdNetworkScript::HandleRewardBasedVideoOpened() {
    engine::logDebug("HandleRewardBasedVideoOpened event received");
}
// Clears the flag once more, so the showing counts as unrewarded until its own reward event
// arrives.
void AdNetworkScript::HandleRewardBasedVideoStarted() {
    rewardedThisShowing_ = false;
    engine::logDebug("HandleRewardBasedVideoStarted event received");
}
// Amount and type reach only the log; the listener learns just that the video was watched. The
// flag must be set before the close event is handled, or the same showing would report a failure
// as well.
void AdNetworkScript::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
    engine::logDebug("HandleRewardBasedVideoRewarded event received for " + rewardAmountText(amount) + " " +
                     type);
    rewardedThisShowing_ = true;
    rewardcalls::addWatchSuccessfull();
}
// Started, rewarded, closed gives one success; started, closed gives one failure.
void AdNetworkScript::HandleRewardBasedVideoClosed() {
    // A close reports a failure only when this showing granted no reward: one outcome per showing.
    if (!rewardedThisShowing_) rewardcalls::addWatchFailed();
    rewardedThisShowing_ = false;
    engine::logDebug("HandleRewardBasedVideoClosed event received");
}
void AdNetworkScript::HandleRewardBasedVideoLeftApplication() {
    engine::logDebug("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace glimmer
