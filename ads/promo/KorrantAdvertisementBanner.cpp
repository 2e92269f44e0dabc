/*
 * Fills a banner from its placement's shared picture and link lists and opens the current link on
 * a press. The first frame makes one attempt to show a record, and a later hide can step to the
 * next one. Both go through the same routine, so picture and link change together from one index.
 * Nothing is shown until the placement's ready flag is set.
 */
#include "ads/promo/KorrantAdvertisementBanner.h"

#include "ads/promo/KorrantAdvertisementIASPlugin.h"
#include "ads/promo/KorrantAdvertisementQuitPlugin.h"
#include "ads/promo/KorrantAdvertisementThemesPlugin.h"
#include "platform/core/GameObject.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"

namespace glimmer {

PromoLists& KorrantAdvertisementBanner::listsOf(adType type) {
    switch (type) {
        case adType::IAS:
            return KorrantAdvertisementIASPlugin::shared();
        case adType::Themes:
            return KorrantAdvertisementThemesPlugin::shared();
        case adType::Quit:
            return KorrantAdvertisementQuitPlugin::shared();
    }
    // Reached only by a value outside the three enumerators; readyFlag answers false for it, so
    // Update and OnDisable never display these lists.
    return KorrantAdvertisementIASPlugin::shared();
}

bool KorrantAdvertisementBanner::readyFlag(adType type) {
    switch (type) {
        case adType::IAS:
            return proceedingCheckIAS;
        case adType::Themes:
            return proceedingCheckThemes;
        case adType::Quit:
            return proceedingCheckQuit;
    }
    return false;
}

void KorrantAdvertisementBanner::ensureImage() {
    if (componentCheck) return;
    engine::Image& image = gameObject().add<engine::Image>();
    image.preserveAspect = true;
    if (engine::Button* button = gameObject().get<engine::Button>())
        button->targetGraphic = engine::Ref<engine::Graphic>(image);
    bannerImage = engine::Ref<engine::Image>(image);
    componentCheck = true;
}

void KorrantAdvertisementBanner::showRecord() {
    PromoLists& lists = listsOf(bannerType);
    if (indexOfList < 0) indexOfList = 0;
    if (engine::Image* image = bannerImage.get())
        image->sprite = indexOfList < static_cast<int>(lists.preLoadedImages.size())
                            ? lists.preLoadedImages[indexOfList]
                            : engine::Sprite();
    // Each list has its own bounds check, so a missing link becomes empty text rather than staying
    // the previous record's address.
    bannerPlayStoreLink = indexOfList < static_cast<int>(lists.playStoreURL.size())
                              ? lists.playStoreURL[indexOfList]
                              : std::string();
}

void KorrantAdvertisementBanner::Update() {
    if (isUpdated) return;
    // Set before the ready check, so a placement still loading on this frame is not tried again
    // here; OnDisable takes over.
    isUpdated = true;
    if (!readyFlag(bannerType)) return;
    PromoLists& lists = listsOf(bannerType);
    if (lists.preLoadedImages.empty()) return;
    ensureImage();
    const int count = static_cast<int>(lists.preLoadedImages.size());
    // With 3 pictures, an index of 5 becomes 2, the last record.
    if (indexOfList >= count) indexOfList = count - 1;
    showRecord();
}

void KorrantAdvertisementBanner::OnDisable() {
    if (!changeBannerOnDisable || !isUpdated) return;
    PromoLists& lists = listsOf(bannerType);
    if (lists.playStoreURL.empty()) return;
    // Before the placement is ready the pictures are not yet in record order: keep what is shown.
    if (!readyFlag(bannerType) || lists.preLoadedImages.size() < lists.playStoreURL.size()) return;
    // With 3 links the index runs 0, 1, 2 and back to 0.
    ++indexOfList;
    if (indexOfList >= static_cast<int>(lists.playStoreURL.size())) indexOfList = 0;
    ensureImage();
    showRecord();
}

void KorrantAdvertisementBanner::OpenLinkOnClick() {
    if (!bannerPlayStoreLink.empty()) engine::Application::OpenURL(bannerPlayStoreLink);
}

}  // namespace glimmer
