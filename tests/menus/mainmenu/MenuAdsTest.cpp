// The main menu with the ad layer in it: the menu makes the ad manager once, places the promotion
// banners clear of its controls and of the ad network's banner strip, gives the theme list its
// promotion tiles, offers the ad privacy entry only where consent was asked, hides the banner over
// the level selection, asks for a video when the quit window opens, and badges the gift button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/GameManager.h"
#include "ads/promo/KorrantAdvertisementBanner.h"
#include "ads/promo/KorrantAdvertisementThemesPlugin.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/ui/UIRect.h"
#include "rewards/SpinWheel.h"
#include "support/EngineFixture.h"
#include "support/menus/MenuSceneFixture.h"

using namespace glimmer;
using menutest::MenuSceneTest;

namespace {

// Puts scripted ad networks under the menu fixture, so the tests decide whether a video is ready
// and can count the ones shown.
class MenuAdsTest : public MenuSceneTest {
protected:
    void SetUp() override {
        auto videos = std::make_unique<engine::ScriptedVideoAdNetwork>();
        // Ownership moves to the installer below, so a plain pointer is kept for the tests. It is
        // valid until TearDown installs null.
        videos_ = videos.get();
        engine::installAdNetwork(std::make_unique<engine::ScriptedAdNetwork>());
        engine::installVideoAdNetwork(std::move(videos));
        // The base set-up comes last, so that the networks are already in place for whatever it
        // starts.
        MenuSceneTest::SetUp();
    }
    void TearDown() override {
        // The reverse order of SetUp: the base is taken down while the networks are still
        // installed.
        MenuSceneTest::TearDown();
        // The feed's list is static, and records left in it would give the theme list of a later
        // test promotion tiles it does not expect.
        KorrantAdvertisementThemesPlugin::playStoreURL.clear();
        engine::installAdNetwork(nullptr);
        engine::installVideoAdNetwork(nullptr);
    }
    // Throws with the object's name and the scene instead of returning null, so a renamed or
    // hidden object ends the test with a readable message. An inactive object counts as missing.
    engine::GameObject& object(const std::string& name) {
        engine::GameObject* o = eng().find(name);
        if (!o) throw std::runtime_error("no active object " + name + " in " + eng().activeScene().name());
        return *o;
    }
    engine::Rect rectOf(const std::string& name) { return object(name).get<engine::UIRect>()->screenRect(); }
    // Looks in both scenes, because the manager moves to the persistent one and a second copy
    // could sit in the active one. Objects marked destroyed may still be listed, so they are left
    // out.
    int managers() {
        int n = 0;
        for (engine::Scene* s : {&eng().activeScene(), &eng().persistentScene()})
            for (const auto& o : s->objects())
                n += o->name() == "GameManager" && !o->destroyed() && o->get<GameManager>();
        return n;
    }
    engine::ScriptedVideoAdNetwork* videos_ = nullptr;
};

// Strict comparisons, so rectangles that merely share an edge do not overlap: one ending at x = 10
// and another starting at 10 give 10 < 10, which is false.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

TEST_F(MenuAdsTest, TheMenuMakesTheAdManagerOnceAndItSurvivesEveryLoad) {
    EXPECT_EQ(managers(), 0);
    // The first load makes the manager. The second and third must find it and make no other, so
    // the count stays at 1.
    for (int load = 0; load < 3; ++load) {
        openMenu();
        EXPECT_EQ(managers(), 1) << load;
        ASSERT_NE(GameManager::instance.get(), nullptr);
        EXPECT_TRUE(eng().persistentScene().find("GameManager"));
    }
}

TEST_F(MenuAdsTest, TheSplashLeavesTheAdManagerToTheMenu) {
    ASSERT_TRUE(eng().loadSceneNow("splash"));
    frames(5);
    EXPECT_EQ(managers(), 0);
    EXPECT_TRUE(eng().persistentScene().find("KorrantAdvertisement"));  // the feeds start early
}

TEST_F(MenuAdsTest, ThePromotionBannersKeepClearOfTheControlsAndTheAdStripOnPhonesOfEveryShape) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{540, 960}, Size{1080, 2340}, Size{768, 1024}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        // The screen size is part of the engine's configuration, so each shape needs a new engine.
        // The old one is let go first, and the new one knows no scenes until registerScenes has
        // run.
        engine_.reset();
        engine::EngineConfig config = testsupport::quietConfig();
        config.width = size.w;
        config.height = size.h;
        engine_ = engine::createEngine(config);
        registerScenes(*engine_);
        openMenu();
        // A failed ASSERT inside openMenu leaves that helper only. This check ends the test too,
        // before it measures a menu that never opened.
        ASSERT_FALSE(HasFatalFailure());
        // The ad network's banner: 320 x 50 scaled to the width, at the bottom.
        const float stripTop = static_cast<float>(size.h) - static_cast<float>(size.w) * 50 / 320;
        const engine::Rect banner = rectOf("IASBanner");
        EXPECT_GT(banner.w, 0);
        // Screen y grows downwards, so y + h is the lower edge. At 540 x 960 the strip is 84.375
        // high and starts at 875.625; at 768 x 1024 it is 120 high and starts at 904.
        EXPECT_LE(banner.y + banner.h, stripTop);
        EXPECT_GE(banner.y, 0);
        for (const char* control : {"playGameButton", "SoundOnButton", "buttonRate", "shareGameButton",
                                    "moreGamesButton", "quitGameButton", "ClassicMapEntry", "giftMenuFun"}) {
            EXPECT_FALSE(overlap(banner, rectOf(control))) << control;
            const engine::Rect r = rectOf(control);
            EXPECT_LE(r.y + r.h, stripTop) << control << " sits under the ad strip";
        }

        EXPECT_EQ(object("IASBanner").get<KorrantAdvertisementBanner>()->bannerType, adType::IAS);

        // The quit window's objects are inactive until it opens, and rectOf would throw for them.
        click("quitGameButton");
        frames(1);
        const engine::Rect quit = rectOf("QuitBanner");
        EXPECT_LE(quit.y + quit.h, stripTop);
        for (const char* control : {"buttonYes", "buttonNo", "QuitQuestion"})
            EXPECT_FALSE(overlap(quit, rectOf(control))) << control;
        EXPECT_EQ(object("QuitBanner").get<KorrantAdvertisementBanner>()->bannerType, adType::Quit);
    }
}

TEST_F(MenuAdsTest, TheThemeListEndsWithOneTileForEachRecordOfTheThemesFeedAndItsHeightCountsThem) {
    openMenu();
    // The feed's records as its download leaves them.
    KorrantAdvertisementThemesPlugin::playStoreURL = {"market://details?id=a", "https://example.org/b"};
    click("playGameButton");
    // The cover over the menu lasts two seconds, 120 frames at sixty a second, and five more leave
    // a margin.
    frames(125);
    ASSERT_TRUE(shown(menu().themeSelectionScreen));
    ThemeSelectionScript* list = ThemeSelectionScript::instance.get();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->totalAdButtons, 2);
    // Each row is 520 high with a gap of 44, and the themes and promotions count alike: 7 x 564 =
    // 3948.
    EXPECT_FLOAT_EQ(list->buttonParent_Content->sizeDelta.y, (5 + 2) * (520.0f + 44.0f));
    const auto& children = list->buttonParent_Content->gameObject().children();
    ASSERT_EQ(children.size(), 7u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // Children 0 to 4 are the themes, so the promotion frames start at index 5. Each frame and
        // the tile looked up below have separate names, ThemePromoFrame0 and ThemePromo0 for the
        // first.
        EXPECT_EQ(children[5 + k]->name(), "ThemePromoFrame" + std::to_string(k));  // after the themes
        auto* tile = object("ThemePromo" + std::to_string(k)).get<KorrantAdvertisementBanner>();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->bannerType, adType::Themes);
        EXPECT_EQ(tile->indexOfList, k);
        EXPECT_FALSE(tile->changeBannerOnDisable);
    }
    // Reopening makes no second set; a third record arriving later gets no tile until the list is
    // made again (the tiles are made once), but the height follows the feed.
    click("themeSelectionBackButton");
    KorrantAdvertisementThemesPlugin::playStoreURL.push_back("https://example.org/c");
    click("playGameButton");
    frames(3);
    // Still seven children although the feed now has three records.
    EXPECT_EQ(list->buttonParent_Content->gameObject().children().size(), 7u);
}

TEST_F(MenuAdsTest, ATileMadeWhenTheFeedArrivesAfterTheListWasFirstShown) {
    openMenu();
    click("playGameButton");
    frames(125);
    ThemeSelectionScript* list = ThemeSelectionScript::instance.get();
    ASSERT_NE(list, nullptr);
    // The first showing finds an empty feed and builds the five themes alone. Making the tiles
    // must therefore not be tied to the making of the list, or the record that arrives later would
    // never get one.
    EXPECT_EQ(list->buttonParent_Content->gameObject().children().size(), 5u);
    EXPECT_FLOAT_EQ(list->buttonParent_Content->sizeDelta.y, 5 * (520.0f + 44.0f));
    click("themeSelectionBackButton");
    KorrantAdvertisementThemesPlugin::playStoreURL = {"market://details?id=a"};
    click("playGameButton");
    frames(3);  // a list with tiles is shown without the spinner's wait
    EXPECT_TRUE(shown(menu().themeSelectionScreen));
    EXPECT_EQ(list->buttonParent_Content->gameObject().children().size(), 6u);
    EXPECT_NE(eng().find("ThemePromo0"), nullptr);
}

TEST_F(MenuAdsTest, TheAdPrivacyEntryShowsOnlyWhereTheCountryWasOnTheList) {
    for (const int listed : {0, 1}) {
        SCOPED_TRACE(listed);
        // Written before the menu opens, so that the newly built menu finds the answer already
        // stored.
        engine::preferences().setInt("isEUCountry", listed);
        openMenu();
        EXPECT_EQ(eng().find("personalizedAdsButton") != nullptr, listed == 1);
        EXPECT_EQ(eng().find("personalizedAdsMenu"), nullptr);
        if (listed) {
            EXPECT_FALSE(overlap(rectOf("personalizedAdsButton"), rectOf("giftMenuFun")));
            click("personalizedAdsButton");
            EXPECT_NE(eng().find("personalizedAdsMenu"), nullptr);
            click("settingsNoPersonalizeAds");
            // The fallback is 0, so a 1 can only come from the click having stored the choice.
            EXPECT_EQ(engine::preferences().getInt("NPA", 0), 1);
        }
    }
}

TEST_F(MenuAdsTest, TheLevelSelectionHidesTheBannerAndBackShowsItAgain) {
    openMenu();
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(gm->bannerPending) << "the banner shows on the menu";
    openLevelMap();
    // Pending means that the banner is held back. Going back leads to the theme list, not the main
    // menu, and the banner has to be released there already.
    EXPECT_TRUE(gm->bannerPending);
    click("levelSelectionBackButton");
    EXPECT_FALSE(gm->bannerPending);
    EXPECT_TRUE(shown(menu().themeSelectionScreen));
}

TEST_F(MenuAdsTest, OpeningTheQuitWindowAsksTheAdManagerForOneSkippableVideo) {
    openMenu();
    // Readiness is scripted before the click, since the request is made while the window opens.
    videos_->ready = true;
    click("quitGameButton");
    frames(1);
    ASSERT_TRUE(shown(menu().windowPreClose));
    int shownVideos = 0;
    // Adds up all placements, so the test holds whichever placement the ad manager picks, and a
    // second video under another one would still be counted.
    for (const auto& [placement, count] : videos_->shownByPlacement()) shownVideos += count;
    EXPECT_EQ(shownVideos, 1);
    click("buttonNo");  // closing asks for nothing more
    frames(1);
    int after = 0;
    for (const auto& [placement, count] : videos_->shownByPlacement()) after += count;
    EXPECT_EQ(after, 1);
}

TEST_F(MenuAdsTest, TheGiftBadgeTellsOfAReadySpinAsSoonAsTheMenuShows) {
    constexpr std::int64_t kSecond = 10'000'000;  // ticks
    const std::int64_t now = engine::wallClock().localTicksNow();
    struct Case {
        const char* what;
        int spunBefore;
        std::int64_t spunAgo;  // seconds
        bool badge;
    };
    // A player who never spun gets the badge even though the stored moment is the present. For the
    // others the age of that moment decides: one hour is too short, seven hours are enough.
    for (const Case c : {Case{"never spun", 0, 0, true}, Case{"spun an hour ago", 1, 3600, false},
                         Case{"spun seven hours ago", 1, 7 * 3600, true}}) {
        SCOPED_TRACE(c.what);
        engine::preferences().setInt("ReawrdedFirstTime", c.spunBefore);
        engine::preferences().setString("lastChestOpened", std::to_string(now - c.spunAgo * kSecond));
        // The wheel's moment reaches the game through PlayerInfo, so the store is written first,
        // then loaded, and the menu opened last.
        PlayerInfo::Init();  // as a fresh start reads the store
        openMenu();
        EXPECT_FALSE(shown(menu().spinWheelScreen));
        EXPECT_EQ(shown(menu().spinWheel->notifyImage), c.badge);
    }
    // A wait that ends while the player looks at the menu badges the button then.
    engine::preferences().setInt("ReawrdedFirstTime", 1);
    // The wait is six hours. A spin 21598 seconds ago leaves two of them to go, so the menu opens
    // without a badge, and moving the clock on by five seconds passes the end.
    engine::preferences().setString("lastChestOpened", std::to_string(now - (6 * 3600 - 2) * kSecond));
    PlayerInfo::Init();  // as a fresh start reads the store
    openMenu();
    EXPECT_FALSE(shown(menu().spinWheel->notifyImage));
    engine::wallClock().advance(5);
    frames(1);
    EXPECT_TRUE(shown(menu().spinWheel->notifyImage));
}
