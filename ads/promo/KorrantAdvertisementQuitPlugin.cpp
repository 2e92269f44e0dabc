/*
 * Binds the shared feed logic to the Quit placement through its lists, ready flag and address.
 */
#include "ads/promo/KorrantAdvertisementQuitPlugin.h"

#include "platform/services/Settings.h"

namespace glimmer {

PromoLists& KorrantAdvertisementQuitPlugin::shared() {
    static PromoLists lists{playStoreURL, preLoadedImages};
    return lists;
}

std::string feedQuitUrl() {
    return engine::setting("FEED_QUIT_URL", "https://glimmerdrop.com/promo/GlimmerdropQuit.txt");
}

// shared() can be called before the base is built because it touches only static data.
KorrantAdvertisementQuitPlugin::KorrantAdvertisementQuitPlugin()
    : KorrantAdvertisementPlugin(shared(), KorrantAdvertisementBanner::proceedingCheckQuit, feedQuitUrl(),
                                 "Quit") {}

}  // namespace glimmer
