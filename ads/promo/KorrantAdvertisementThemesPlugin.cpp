/*
 * Binds the shared feed logic to the Themes placement through its lists, ready flag and address.
 */
#include "ads/promo/KorrantAdvertisementThemesPlugin.h"

#include "platform/services/Settings.h"

namespace glimmer {

PromoLists& KorrantAdvertisementThemesPlugin::shared() {
    static PromoLists lists{playStoreURL, preLoadedImages};
    return lists;
}

std::string feedThemesUrl() {
    return engine::setting("FEED_THEME_URL", "https://glimmerdrop.com/promo/GlimmerdropTheme.txt");
}

// The base keeps only a pointer to the name; a string literal stays valid throughout.
KorrantAdvertisementThemesPlugin::KorrantAdvertisementThemesPlugin()
    : KorrantAdvertisementPlugin(shared(), KorrantAdvertisementBanner::proceedingCheckThemes, feedThemesUrl(),
                                 "Themes") {}

}  // namespace glimmer
