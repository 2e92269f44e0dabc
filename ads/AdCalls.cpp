#include "ads/AdCalls.h"

// No ad manager is part of the game yet: every call is a no-op and no video is ever ready.
namespace glimmer::adcalls {

void showBanner() {}
void hideBanner() {}
void watchSkipableVideoAd() {}
void watchNonSkipableVideoAd() {}
bool isVideoNetworkReady() { return false; }

}  // namespace glimmer::adcalls
