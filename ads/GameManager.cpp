/*
 * Steers AdNetworkScript and the video-ad network with three flags. bannerPending lets show and
 * hide take effect only in turn; interStitialCheck admits one interstitial attempt, which then
 * sets interstitialRequestCheck so that Update loads a replacement. A skippable video leads to an
 * interstitial attempt when it ends, and so does having no video at all. Awake has to come first,
 * since it sets the adsScript handle the banner and interstitial calls go through.
 */
#include "ads/GameManager.h"

#include "ads/RewardCalls.h"
#include "levels/player/ProductInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"

namespace glimmer {

void GameManager::Awake() {
    instance = engine::Ref<GameManager>(*this);
    AdNetworkScript* script = gameObject().get<AdNetworkScript>();
    if (!script) script = &gameObject().add<AdNetworkScript>();  // the template forgot it: the ads still work
    adsScript = engine::Ref<AdNetworkScript>(*script);
    script->RequestBanner();
    // Hiding the banner at once matches bannerPending's initial true, so the showBanner in Start
    // takes effect.
    script->HideBanner();
    script->RequestInterstitial();
    engine::videoAdNetwork().initialize(ProductInfo::videoNetworkGameID, true);
}

void GameManager::Start() {
    engine::Time::setTimeScale(1);
    showBanner();
    if (AdNetworkScript* script = adsScript.get()) script->RequestRewardBasedVideo();
}

void GameManager::Update() {
    AdNetworkScript* script = adsScript.get();
    if (!script) return;
    const bool loaded = script->interstitial && script->interstitial->isLoaded();
    // Not while the last one is on screen: replacing it would lose its closed event.
    const bool showing = script->interstitial && script->interstitial->isShowing();
    // Clearing the flag after the request limits it to one per show attempt; otherwise a new
    // request would go out on every frame until a load finished.
    if (!interStitialCheck && !loaded && interstitialRequestCheck && !showing) {
        script->RequestInterstitial();
        interstitialRequestCheck = false;
    }
}

// The rewarded video is left alone because the network owns it. The shared handle is cleared only
// if it still names this object, so another manager's registration survives.
void GameManager::OnDestroy() {
    if (AdNetworkScript* script = adsScript.get()) {
        script->DestroyBanner();
        script->DestroyInterstitial();
    }
    if (instance.get() == this) instance = {};
}

// A second call in a row returns at once, until hideBanner sets the flag again.
void GameManager::showBanner() {
    if (!bannerPending) return;
    if (AdNetworkScript* script = adsScript.get()) script->ShowBanner();
    bannerPending = false;
}

void GameManager::hideBanner() {
    if (bannerPending) return;
    if (AdNetworkScript* script = adsScript.get()) script->HideBanner();
    bannerPending = true;
}

void GameManager::showInterstitial() {
    if (!interStitialCheck) return;
    if (AdNetworkScript* script = adsScript.get()) script->ShowInterstitial();
    // The attempt is used up whether or not an interstitial was ready, so a miss also leads Update
    // to request one.
    interStitialCheck = false;
    interstitialRequestCheck = true;
}

void GameManager::watchSkipableVideoAd() {
    engine::VideoAdNetwork& videos = engine::videoAdNetwork();
    if (videos.isReady()) {
        engine::Ref<GameManager> self(*this);
        videos.show(kSkippablePlacement, [self](engine::VideoResult r) {
            if (GameManager* m = self.get()) m->HandleVideoSkipableAd(r);
        });
        return;
    }
    // showInterstitial returns without this flag, so it is set just before the call.
    interStitialCheck = true;
    showInterstitial();
}

// The caller gets no outcome when no video is ready, so isVideoNetworkReady should be asked before
// waiting for one.
void GameManager::watchNonSkipableVideoAd() {
    engine::VideoAdNetwork& videos = engine::videoAdNetwork();
    if (!videos.isReady()) return;
    engine::Ref<GameManager> self(*this);
    videos.show(kRewardedPlacement, [self](engine::VideoResult r) {
        if (GameManager* m = self.get()) m->HandleVideoNonSkipableAd(r);
    });
}

// The result is ignored: finished or not, the interstitial attempt follows.
void GameManager::HandleVideoSkipableAd(engine::VideoResult) {
    interStitialCheck = true;
    showInterstitial();
}

// Only Finished earns the reward; any other result is reported as not watched.
void GameManager::HandleVideoNonSkipableAd(engine::VideoResult result) {
    if (result == engine::VideoResult::Finished)
        rewardcalls::addWatchSuccessfull();
    else
        rewardcalls::addWatchFailed();
}

bool GameManager::isVideoNetworkReady() const {
    return engine::videoAdNetwork().isReady();
}

// Asks about the ad network's rewarded video, not the video-ad network's; false until Start has
// requested it.
bool GameManager::isAdNetworkReady() const {
    const AdNetworkScript* script = adsScript.get();
    return script && script->rewardBasedVideo && script->rewardBasedVideo->isLoaded();
}

void GameManager::yesButton() {
    engine::Application::Quit();
}
void GameManager::noButton() {}
void GameManager::rateButton() {
    engine::Application::OpenURL(ProductInfo::RateMeUrl);
}

}  // namespace glimmer
