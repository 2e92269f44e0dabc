#pragma once
// The game's client of the ad network (banner, interstitial, rewarded video), beside GameManager on the
// surviving "GameManager" object; GameManager is its only caller. Every request carries the consent
// value as the extra "npa"; every event writes its line to the log, and the rewarded video's events
// report to the running level's controller.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdNetwork.h"

namespace glimmer {

class AdNetworkScript : public engine::Component {
public:
    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    engine::RewardedVideoAd* rewardBasedVideo = nullptr;

    void Start() override;  // initialises the ad network with the app id

    /// A request with exactly one extra: "npa" = the consent value now, as decimal text.
    engine::AdRequest CreateAdRequest() const;
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    /// Shows a loaded interstitial; without one logs "Interstitial is not ready yet".
    void ShowInterstitial();
    void DestroyInterstitial();
    void ShowRewardedBasedVideo();

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Interstitial events.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Rewarded-video events.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

private:
    bool rewardedThisShowing_ = false;  // a close after the reward is not a failure
};

/// The amount of a reward as the log shows it: whole numbers without decimals.
std::string rewardAmountText(double amount);

}  // namespace glimmer
