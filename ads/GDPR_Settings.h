#pragma once
// The settings menu's consent entry: shown only to players whose country was on the list; it opens the
// same question again, and an answer there settles the start-up question too.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace glimmer {

class GDPR_Settings : public engine::Component {
public:
    int isEUCountry = 0;
    engine::Ref<engine::GameObject> personalizedAdsButton;  // the entry
    engine::Ref<engine::GameObject> personalizedAdsMenu;    // the question panel
    std::string privacyPolicyUrl;

    GDPR_Settings();
    void Awake() override;

    void personalizedAdsButtonFun();
    void yesPersonalizedAds();
    void noPersonalizeAds();
    void privacyPolicy();

private:
    void answer(int npa);
};

}  // namespace glimmer
