/*
 * Offers the consent question again from the settings. Awake reads the stored country flag to
 * decide whether the entry is visible and keeps the panel closed; both answer buttons pass through
 * answer(), which updates the shared value and the store and then closes the panel.
 */
#include "ads/GDPR_Settings.h"

#include "ads/GDPR_Implementation.h"
#include "levels/player/ProductInfo.h"
#include "platform/services/Application.h"
#include "platform/store/Preferences.h"

namespace glimmer {

GDPR_Settings::GDPR_Settings() : privacyPolicyUrl(ProductInfo::privacyPolicyUrl) {}

void GDPR_Settings::Awake() {
    isEUCountry = engine::preferences().getInt("isEUCountry", 0);
    if (engine::GameObject* b = personalizedAdsButton.get()) b->setActive(isEUCountry != 0);
    if (engine::GameObject* m = personalizedAdsMenu.get()) m->setActive(false);
}

void GDPR_Settings::personalizedAdsButtonFun() {
    if (engine::GameObject* m = personalizedAdsMenu.get()) m->setActive(true);
}

// 0 allows personalised ads, 1 refuses them. Storing consentCheck as 1 makes the start scene skip
// its country lookup.
void GDPR_Settings::answer(int npa) {
    GDPR_Implementation::NPA = npa;
    engine::Preferences& prefs = engine::preferences();
    prefs.setInt("NPA", npa);
    prefs.setInt("consentCheck", 1);
    prefs.save().ignore();  // logged by the store; tried again at the next save point
    if (engine::GameObject* m = personalizedAdsMenu.get()) m->setActive(false);
}

void GDPR_Settings::yesPersonalizedAds() {
    answer(0);
}
void GDPR_Settings::noPersonalizeAds() {
    answer(1);
}
void GDPR_Settings::privacyPolicy() {
    engine::Application::OpenURL(privacyPolicyUrl);
}

}  // namespace glimmer
