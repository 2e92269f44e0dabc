// The settings menu's consent entry.
#include "ads/GDPR_Settings.h"
#include "platform/services/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "scenes/AdPrefabs.h"
#include "support/ads/AdsFixture.h"

namespace {

using glimmer::GDPR_Implementation;

// Builds the consent entry on a canvas of its own and gives the tests its component back. The
// tests then press the buttons by object name and check the result in three places: the objects on
// screen, GDPR_Implementation::NPA and the stored preferences.
class ConsentSettings : public adstest::AdsTest {
protected:
    glimmer::GDPR_Settings& make() {
        engine::GameObject& canvas = scene().create("Canvas");
        canvas.add<engine::UIRect>().stretch();
        canvas.add<engine::Canvas>();
        glimmer::GDPR_Settings& s = glimmer::prefabs::makeConsentSettings(canvas, {0, -600});
        frames(1);
        return s;
    }
    // An empty reference counts as not shown, so it is tested before it is followed.
    static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
};

TEST_F(ConsentSettings, TheEntryShowsOnlyForListedCountries) {
    glimmer::GDPR_Settings& outside = make();
    EXPECT_FALSE(shown(outside.personalizedAdsButton));
    EXPECT_FALSE(shown(outside.personalizedAdsMenu));
    // The flag is stored before the second entry is made, and the checks read that entry's own
    // references, so the first entry does not affect them.
    engine::preferences().setInt("isEUCountry", 1);
    glimmer::GDPR_Settings& listed = make();
    EXPECT_TRUE(shown(listed.personalizedAdsButton));
    EXPECT_FALSE(shown(listed.personalizedAdsMenu));
}

TEST_F(ConsentSettings, AnAnswerIsStoredSettlesTheQuestionAndReachesTheNextRequest) {
    engine::preferences().setInt("isEUCountry", 1);
    glimmer::GDPR_Settings& s = make();
    auto opener = std::make_unique<engine::ScriptedAddressOpener>();
    // installOpener takes ownership; this plain pointer is for reading the opened addresses and
    // must not be used after the opener is removed at the end.
    engine::ScriptedAddressOpener* opened = opener.get();
    engine::Application::installOpener(std::move(opener));
    ASSERT_TRUE(engine::UI::clickButton("personalizedAdsButton"));
    EXPECT_TRUE(shown(s.personalizedAdsMenu));
    ASSERT_TRUE(engine::UI::clickButton("settingsPrivacyPolicy"));
    EXPECT_EQ(opened->opened.size(), 1u);
    ASSERT_TRUE(engine::UI::clickButton("settingsNoPersonalizeAds"));
    EXPECT_FALSE(shown(s.personalizedAdsMenu));
    EXPECT_EQ(GDPR_Implementation::NPA, 1);
    EXPECT_EQ(engine::preferences().getInt("NPA"), 1);
    EXPECT_EQ(engine::preferences().getInt("consentCheck"), 1);
    ASSERT_TRUE(engine::UI::clickButton("personalizedAdsButton"));
    ASSERT_TRUE(engine::UI::clickButton("settingsYesPersonalizedAds"));
    EXPECT_EQ(GDPR_Implementation::NPA, 0);
    // The fallback 9 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::preferences().getInt("NPA", 9), 0);
    engine::Application::installOpener(nullptr);
}

}  // namespace
