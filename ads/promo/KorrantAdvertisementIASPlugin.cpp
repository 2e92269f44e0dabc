/*
 * Binds the shared feed logic to the IAS placement by handing it that placement's lists, ready
 * flag and address.
 */
#include "ads/promo/KorrantAdvertisementIASPlugin.h"

#include "platform/services/Settings.h"

namespace glimmer {

PromoLists& KorrantAdvertisementIASPlugin::shared() {
    // Holds references, so writes through it land in the class's static vectors.
    static PromoLists lists{playStoreURL, preLoadedImages};
    return lists;
}

std::string feedIASUrl() {
    return engine::setting("FEED_IAS_URL", "https://glimmerdrop.com/promo/GlimmerdropIAS.txt");
}

KorrantAdvertisementIASPlugin::KorrantAdvertisementIASPlugin()
    : KorrantAdvertisementPlugin(shared(), KorrantAdvertisementBanner::proceedingCheckIAS, feedIASUrl(),
                                 "IAS") {}

}  // namespace glimmer
