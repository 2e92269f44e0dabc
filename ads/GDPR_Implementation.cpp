#include "ads/GDPR_Implementation.h"

#include <algorithm>

#include "levels/player/ProductInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "platform/services/Http.h"
#include "platform/services/Settings.h"
#include "platform/store/Preferences.h"

namespace glimmer {

std::string geolocationUrl() {
    return engine::setting("GEOLOCATION_URL", "http://ip-api.com/json");
}

GDPR_Implementation::GDPR_Implementation()
    : webSiteURL(geolocationUrl()), privacyPolicyUrl(ProductInfo::privacyPolicyUrl) {}

void GDPR_Implementation::Awake() {
    engine::Screen::neverSleep();
    engine::Preferences& prefs = engine::preferences();
    NPA = prefs.getInt("NPA", 0);
    consentCheck = prefs.getInt("consentCheck", 0);
    isEUCountry = prefs.getInt("isEUCountry", 0);
    if (consentCheck != 0) {
        engine::Engine::current().loadScene(1);
        return;
    }
    StartCoroutine(fetchUserCountry());
}

engine::Routine GDPR_Implementation::fetchUserCountry() {
    const engine::DownloadResult got = co_await engine::downloadText(webSiteURL);
    if (got.text.empty()) {
        noUsableAnswer();
        co_return;
    }
    items = splitAt(got.text, ',');
    engine::logDebug("going with old method");
    const std::vector<std::string> codes = countryCodesIn(got.text);
    if (codes.empty()) {
        engine::logWarning("the geolocation answer holds no usable country code");
        noUsableAnswer();
        co_return;
    }
    // The first country in the answer decides. Acting on every piece in turn would let a later one undo
    // a listed country's question (an answer naming DE, then US, would store the settled flag and never
    // ask), and would save the store once for each of thousands of pieces in one frame.
    if (codes.size() > 1)
        engine::logWarning("the geolocation answer names " + std::to_string(codes.size()) +
                           " countries; the first decides");
    countryName = codes.front();
    if (engine::Text* m = message.get()) m->text = "Country Code: " + countryName;
    engine::Preferences& prefs = engine::preferences();
    if (checkEUCountries(countryName)) {
        if (engine::GameObject* l = loadingUI.get()) l->setActive(false);
        if (engine::GameObject* c = consentUI.get()) c->setActive(true);
        consentCheck = 1;
        isEUCountry = 1;
        prefs.setInt("isEUCountry", 1);
    } else {
        engine::Engine::current().loadScene(1);
        consentCheck = 1;
    }
    prefs.setInt("consentCheck", consentCheck);
    // The question is put once per installation, even if the player leaves now; a failed save is
    // logged by the store and the answer stays in memory for the next save point.
    prefs.save().ignore();
    engine::logDebug(countryName);
}

void GDPR_Implementation::noUsableAnswer() {
    ++networkCount;
    engine::logDebug("noConnection,waiting for connection");
    if (networkCount < 2)
        StartCoroutine(waitForSomeTime());
    else
        engine::Engine::current().loadScene(1);
}

engine::Routine GDPR_Implementation::waitForSomeTime() {
    co_await engine::waitSeconds(0.2f);
    engine::logDebug("req again text data");
    StartCoroutine(fetchUserCountry());
}

std::string GDPR_Implementation::getRequiredDataString(const std::string& data,
                                                       const std::string& key) const {
    return requiredDataString(data, key, ':');
}

bool GDPR_Implementation::checkEUCountries(const std::string& code) const {
    return std::find(countriesList.begin(), countriesList.end(), code) != countriesList.end();
}

void GDPR_Implementation::yesPersonalizedAds() {
    NPA = 0;
    engine::preferences().setInt("NPA", 0);
    engine::preferences().save().ignore();  // logged by the store; tried again at the next save point
    engine::Engine::current().loadScene(1);
}

void GDPR_Implementation::noPersonalizeAds() {
    NPA = 1;
    engine::preferences().setInt("NPA", 1);
    engine::preferences().save().ignore();  // logged by the store; tried again at the next save point
    engine::Engine::current().loadScene(1);
}

void GDPR_Implementation::privacyPolicy() {
    engine::Application::OpenURL(privacyPolicyUrl);
}

}  // namespace glimmer
