#pragma once
// The IAS placement's feed component; its class-wide lists feed the banners of that placement.
// Make exactly one per process: a second would append a second copy of every link and picture.
#include "ads/promo/KorrantAdvertisementBanner.h"
#include "ads/promo/KorrantAdvertisementPlugin.h"

namespace glimmer {

class KorrantAdvertisementIASPlugin : public KorrantAdvertisementPlugin {
public:
    static inline std::vector<std::string> playStoreURL;        // store links, record order
    static inline std::vector<engine::Sprite> preLoadedImages;  // pictures, record order once ready
    static PromoLists& shared();

    KorrantAdvertisementIASPlugin();
};

/// The IAS feed's address: GLIMMERDROP_FEED_IAS_URL or the default.
std::string feedIASUrl();

}  // namespace glimmer
