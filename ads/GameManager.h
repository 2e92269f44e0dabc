#pragma once
// The ad manager: the one component that decides when the banner shows, when an interstitial or a video
// plays, when the interstitial is loaded again and what a rewarded video reports. It sits with
// AdNetworkScript on the surviving object "GameManager", made once per run (scenes/AdPrefabs.h); the
// rest of the game reaches it through ads/AdCalls.h.
//
// Hooks: Awake requests the banner (hidden) and the interstitial and starts the video-ad network;
// Start sets the time scale to 1, shows the banner and requests the rewarded video; each frame an
// interstitial is requested again once after every show attempt, as soon as none is loaded.
#include "ads/AdNetworkScript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/VideoAdNetwork.h"

namespace glimmer {

class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> instance;

    engine::Ref<AdNetworkScript> adsScript;
    bool bannerPending = true;              // hidden and may be shown
    bool interStitialCheck = false;         // an interstitial is wanted now
    bool interstitialRequestCheck = false;  // a show was attempted: request a fresh one once none is loaded

    /// Placement names on the video-ad network.
    static constexpr const char* kSkippablePlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void showBanner();
    void hideBanner();
    /// Only when interStitialCheck is set: shows the interstitial (or logs that none is ready).
    void showInterstitial();
    /// The skippable video when the video-ad network has one, otherwise the interstitial.
    void watchSkipableVideoAd();
    /// The rewarded video when the video-ad network has one; otherwise nothing and no report.
    void watchNonSkipableVideoAd();
    void HandleVideoSkipableAd(engine::VideoResult result);
    void HandleVideoNonSkipableAd(engine::VideoResult result);
    bool isVideoNetworkReady() const;
    bool isAdNetworkReady() const;

    // Buttons configured in the scene.
    void yesButton();   // quits
    void noButton();    // does nothing
    void rateButton();  // opens the game's store page
};

}  // namespace glimmer
