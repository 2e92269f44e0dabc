#pragma once
// The Quit placement's feed component; its class-wide lists feed the banners of that placement.
// Make exactly one per process: a second would append a second copy of every link and picture.
#include "ads/promo/KorrantAdvertisementBanner.h"
#include "ads/promo/KorrantAdvertisementPlugin.h"

namespace glimmer {

class KorrantAdvertisementQuitPlugin : public KorrantAdvertisementPlugin {
public:
    static inline std::vector<std::string> playStoreURL;        // store links, record order
    static inline std::vector<engine::Sprite> preLoadedImages;  // pictures, record order once ready
    static PromoLists& shared();

    KorrantAdvertisementQuitPlugin();
};

/// The Quit feed's address: GLIMMERDROP_FEED_QUIT_URL or the default.
std::string feedQuitUrl();

}  // namespace glimmer
