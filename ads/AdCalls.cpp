#include "ads/AdCalls.h"

#include "ads/GameManager.h"

// Each call reaches the ad manager of this run when it exists; before that (a level started straight
// from the command line, a unit test) it does nothing and no video is ready.
namespace glimmer::adcalls {

void showBanner() {
    if (GameManager* m = GameManager::instance.get()) m->showBanner();
}
void hideBanner() {
    if (GameManager* m = GameManager::instance.get()) m->hideBanner();
}
void watchSkipableVideoAd() {
    if (GameManager* m = GameManager::instance.get()) m->watchSkipableVideoAd();
}
void watchNonSkipableVideoAd() {
    if (GameManager* m = GameManager::instance.get()) m->watchNonSkipableVideoAd();
}
bool isVideoNetworkReady() {
    GameManager* m = GameManager::instance.get();
    return m && m->isVideoNetworkReady();
}

}  // namespace glimmer::adcalls
