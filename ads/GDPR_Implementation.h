#pragma once
// The consent step of the first scene: looks the player's country up over HTTP and, for a country of
// the European list, asks once whether ads may be personalised. The answer is the process-wide consent
// value NPA, which every ad request carries.
//
// A lookup that comes back empty, fails, or answers without a usable country code is tried once more
// 0.2 s later; after the second such answer the game moves on to scene 1 and stores nothing, so the
// next start looks again. (An answer without a usable code would otherwise leave the player on the
// loading view for good.)
#include <array>
#include <string>
#include <vector>

#include "ads/ConsentRules.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace glimmer {

class GDPR_Implementation : public engine::Component {
public:
    static inline int NPA = 0;  // 0: personalised ads allowed, 1: non-personalised only

    int consentCheck = 0;
    int networkCount = 0;  // lookups that gave no usable answer
    int isEUCountry = 0;
    engine::Ref<engine::GameObject> loadingUI, consentUI;
    std::string webSiteURL;        // the geolocation endpoint (setting GEOLOCATION_URL)
    std::string privacyPolicyUrl;  // the privacy policy page (setting PRIVACY_POLICY_URL)
    std::vector<std::string> items;
    std::string countryName;
    std::array<std::string, 34> countriesList = kConsentCountries;
    engine::Ref<engine::Text> message;

    GDPR_Implementation();
    void Awake() override;

    engine::Routine fetchUserCountry();
    engine::Routine waitForSomeTime();
    std::string getRequiredDataString(const std::string& data, const std::string& key) const;
    bool checkEUCountries(const std::string& code) const;

    // The question's controls.
    void yesPersonalizedAds();
    void noPersonalizeAds();
    void privacyPolicy();

private:
    void noUsableAnswer();
};

/// The geolocation endpoint: GLIMMERDROP_GEOLOCATION_URL or the default.
std::string geolocationUrl();

}  // namespace glimmer
