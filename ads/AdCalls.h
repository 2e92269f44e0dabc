#pragma once
// The game's calls on the ad manager, in one place. The menu, the pause, the level end and the
// extra-time offer call these; they reach the ad manager of this run once one exists and do nothing
// (or answer "no video") before that, so no caller has to know whether ads are part of the run.
namespace glimmer::adcalls {

void showBanner();
void hideBanner();
/// The skippable video, or else the interstitial.
void watchSkipableVideoAd();
/// The rewarded video of the extra-time offer; its outcome reaches the level controller.
void watchNonSkipableVideoAd();
/// Whether the video-ad network has a video ready (no placement named).
bool isVideoNetworkReady();

}  // namespace glimmer::adcalls
