#pragma once
// The Themes placement's feed component; its class-wide lists feed the banners of that placement.
// Make exactly one per process: a second would append a second copy of every link and picture.
#include "ads/promo/KorrantAdvertisementBanner.h"
#include "ads/promo/KorrantAdvertisementPlugin.h"

namespace glimmer {

class KorrantAdvertisementThemesPlugin : public KorrantAdvertisementPlugin {
public:
    static inline std::vector<std::string> playStoreURL;        // store links, record order
    static inline std::vector<engine::Sprite> preLoadedImages;  // pictures, record order once ready
    static PromoLists& shared();

    KorrantAdvertisementThemesPlugin();
};

/// The Themes feed's address: GLIMMERDROP_FEED_THEME_URL or the default.
std::string feedThemesUrl();

}  // namespace glimmer
