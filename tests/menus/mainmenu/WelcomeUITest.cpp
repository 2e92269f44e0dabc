// The main menu in the real "welcome" scene: loading bar, back key and quit window, sound buttons,
// one-shot actions, the theme spinner and the panels on the way to the level map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/promo/KorrantAdvertisementThemesPlugin.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "rewards/SpinWheel.h"
#include "support/menus/MenuSceneFixture.h"

using namespace glimmer;
using menutest::MenuSceneTest;

namespace {

class WelcomeUITest : public MenuSceneTest {
protected:
    // Percent labels of each frame until the main menu shows, and the frame count.
    std::vector<std::string> runLoading() {
        std::vector<std::string> labels;
        // Loading takes about 200 frames, so a limit of 400 lets a bar that never ends fail the
        // test instead of hanging it.
        for (int i = 0; i < 400 && !shown(menu().mainMenuScreen); ++i) {
            frames(1);
            // Read after the frame has run, so the last entry is the label of the very frame in
            // which the menu appeared.
            labels.push_back(menu().loadingPercentageText->text);
        }
        return labels;
    }
};

}  // namespace

TEST_F(WelcomeUITest, EveryLoadRunsTheBarFromZeroToOneHundredAndRestartsTheMenuMusic) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(eng().loadSceneNow("welcome"));
        // Before the first frame the label has one digit. The two-digit form starts with the bar's
        // first step.
        EXPECT_EQ(menu().loadingPercentageText->text, "0%");
        // Discards the sounds heard so far. The count of music starts at the end reads the audio
        // log from its beginning and is not affected.
        played();
        const std::vector<std::string> labels = runLoading();
        ASSERT_FALSE(labels.empty());
        EXPECT_LE(std::stoi(labels.front()), 1);  // a sixtieth of a second of filling
        EXPECT_EQ(labels.back(), "100%");
        int last = -1;
        for (const std::string& l : labels) {
            const int percent = std::stoi(l);
            // Equal neighbours are allowed: the bar gains half a percent a frame, so two frames in
            // a row can show the same whole number.
            EXPECT_GE(percent, last);
            last = percent;
        }
        EXPECT_NEAR(static_cast<double>(labels.size()) / 60, 1 / 0.3, 2.0 / 60);
        EXPECT_FALSE(menu().startLoadingCheck);
        EXPECT_FALSE(shown(menu().loadingScreen));
        auto* player = TraverseScreenScript::traverScreen.get();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->audioSrc->clip(), player->musicClips[0]);
    }
    // Each load started the menu music from the start again; one kept music player played it.
    std::uint64_t from = 0;
    int starts = 0;
    for (const auto& s : engine::Audio::of(eng()).playedSince(from)) starts += s.name == "music-menu";
    EXPECT_EQ(starts, 2);
}

TEST_F(WelcomeUITest, TheBackKeyDuringLoadingOpensTheQuitWindowWhichStaysOverTheMenuUntilTheNextBack) {
    ASSERT_TRUE(eng().loadSceneNow("welcome"));
    // Twenty frames bring the bar to about a tenth, well inside the loading.
    frames(20);
    eng().injectBack();
    frames(1);
    EXPECT_TRUE(menu().winPreCloseActive);
    EXPECT_TRUE(shown(menu().windowPreClose));
    EXPECT_TRUE(shown(menu().loadingScreen));
    // Frame 221 or so in total, past the roughly 200 the bar needs, so loading has ended under the
    // open window.
    frames(200);
    EXPECT_TRUE(shown(menu().mainMenuScreen));  // the bar ended: the menu shows, the window stays
    EXPECT_TRUE(shown(menu().windowPreClose));
    eng().injectBack();
    frames(1);
    EXPECT_FALSE(menu().winPreCloseActive);
    EXPECT_FALSE(shown(menu().windowPreClose));
    EXPECT_TRUE(shown(menu().mainMenuScreen));
}

TEST_F(WelcomeUITest, BackTwiceInTheMenuOpensAndClosesTheQuitWindowAndNoCancelsIt) {
    openMenu();
    eng().injectBack();
    frames(1);
    EXPECT_TRUE(shown(menu().windowPreClose));
    // Here the window replaces the main menu, whereas during loading it lay over the loading
    // screen, which stayed visible.
    EXPECT_FALSE(shown(menu().mainMenuScreen));
    eng().injectBack();
    frames(1);
    EXPECT_FALSE(shown(menu().windowPreClose));
    EXPECT_TRUE(shown(menu().mainMenuScreen));
    click("quitGameButton");
    EXPECT_TRUE(menu().winPreCloseActive);
    click("buttonNo");
    EXPECT_FALSE(menu().winPreCloseActive);
    EXPECT_TRUE(shown(menu().mainMenuScreen));
    EXPECT_FALSE(eng().quitRequested());
}

TEST_F(WelcomeUITest, WithSoundOffEveryMenuButtonIsSilentAndYesQuitsInTheNextFrame) {
    openMenu();
    TraverseScreenScript::switchSound(false);
    played();
    // The order matters, since a control can be clicked only while its panel is open: the gift
    // panel opens before its back control, the quit window before No. Play comes last because it
    // covers the menu.
    for (const char* name : {"buttonRate", "moreGamesButton", "shareGameButton", "giftMenuFun",
                             "giftMenuBackFun", "quitGameButton", "buttonNo", "playGameButton"})
        click(name);
    frames(1);
    EXPECT_EQ(clicksPlayed(), 0);
    // Lets the two-second cover end, so that the theme list and its back button are there to
    // click.
    frames(130);
    click("themeSelectionBackButton");
    click("quitGameButton");
    click("buttonYes");
    // The click itself requests nothing; the quit follows in the next frame, even with no sound to
    // wait for.
    EXPECT_FALSE(eng().quitRequested());
    frames(1);
    EXPECT_TRUE(eng().quitRequested());
    EXPECT_EQ(clicksPlayed(), 0);
}

// With sound on, the quit waits for the click to finish. One frame later it must still be
// outstanding, and within another second it must have come.
TEST_F(WelcomeUITest, WithSoundOnYesQuitsOnlyOnceTheClickHasPlayed) {
    openMenu();
    click("quitGameButton");
    played();
    click("buttonYes");
    EXPECT_EQ(clicksPlayed(), 1);
    frames(1);
    EXPECT_FALSE(eng().quitRequested());
    frames(60);
    EXPECT_TRUE(eng().quitRequested());
}

TEST_F(WelcomeUITest, TurningSoundOffClicksOnceThenMutesTheMusicAndTurningItOnIsSilentAndUnmutes) {
    openMenu();
    auto* music = eng().find("SoundEff")->get<engine::AudioSource>();
    played();
    click("SoundOnButton");
    // The click is heard because it starts before the sound is switched off. In the other order
    // this button would be silent.
    EXPECT_EQ(clicksPlayed(), 1);
    EXPECT_FALSE(TraverseScreenScript::isMusic);
    EXPECT_TRUE(music->mute());
    // Index 1 is the button shown while sound is off and index 0 the one shown while it is on;
    // exactly one of the two is visible.
    EXPECT_TRUE(shown(menu().soundButton[1]));
    EXPECT_FALSE(shown(menu().soundButton[0]));
    EXPECT_EQ(engine::preferences().getInt("Sound", -1), 0);
    click("SoundOffButton");
    // Counting uses up what it counts, so this 0 covers the second click alone and not the one
    // heard before.
    EXPECT_EQ(clicksPlayed(), 0);
    EXPECT_TRUE(TraverseScreenScript::isMusic);
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(engine::preferences().getInt("Sound", -1), 1);
}

TEST_F(WelcomeUITest, RateMoreGamesAndShareHandTheProductTextsAndLinksOn) {
    openMenu();
    click("buttonRate");
    click("moreGamesButton");
    click("shareGameButton");
    // Two links and not three: sharing goes to the share service, which is checked separately
    // below.
    ASSERT_EQ(opened_->opened.size(), 2u);
    EXPECT_EQ(opened_->opened[0], ProductInfo::RateMeUrl);
    EXPECT_EQ(opened_->opened[1], ProductInfo::MoreGamesUrl);
    ASSERT_EQ(share_->requests.size(), 1u);
    EXPECT_EQ(share_->requests[0].title, ProductInfo::gameName);
    EXPECT_EQ(share_->requests[0].subject, "Get rid of anger & stress");
    EXPECT_EQ(share_->requests[0].text, ProductInfo::shareGameText + ProductInfo::RateMeUrl);
}

TEST_F(WelcomeUITest, TheGiftPanelHoldsTheSpinWheelAndItsBackControlClosesIt) {
    openMenu();
    click("giftMenuFun");
    ASSERT_TRUE(shown(menu().spinWheelScreen));
    engine::GameObject* content = menu().spinWheelScreen->findChild("SpinWheelContent");
    ASSERT_NE(content, nullptr);
    SpinWheel* wheel = content->get<SpinWheel>();
    ASSERT_NE(wheel, nullptr);
    // Finding the component is not enough, as it also exists in a hidden panel. It has to be
    // active for the wheel to run.
    EXPECT_TRUE(wheel->isActiveAndEnabled());
    frames(2);
    click("giftMenuBackFun");
    EXPECT_FALSE(shown(menu().spinWheelScreen));
    EXPECT_TRUE(shown(menu().mainMenuScreen));
}

TEST_F(WelcomeUITest, PlayCoversTheMenuForTwoSecondsThenShowsTheThemeListAndBackReturns) {
    openMenu();
    click("playGameButton");
    frames(1);
    EXPECT_TRUE(shown(menu().themePreLoadingScreen));
    // With the frame before it this makes 116 frames, 1.93 seconds. The ten that follow reach 2.1
    // seconds, so the change is pinned between the two.
    frames(115);  // just under 2 s
    EXPECT_FALSE(shown(menu().themeSelectionScreen));
    frames(10);
    EXPECT_TRUE(shown(menu().themeSelectionScreen));
    EXPECT_FALSE(shown(menu().themePreLoadingScreen));
    EXPECT_FALSE(shown(menu().mainMenuScreen));
    click("themeSelectionBackButton");
    EXPECT_TRUE(shown(menu().mainMenuScreen));
    EXPECT_FALSE(shown(menu().themeSelectionScreen));
}

TEST_F(WelcomeUITest, ThePromotionTilesOfTheThemeListEndTheThemeSpinnersWaitForGood) {
    openMenu();
    KorrantAdvertisementThemesPlugin::playStoreURL = {"market://details?id=a", "market://details?id=b"};
    click("playGameButton");
    frames(125);  // the first time the list does not exist yet: the full wait
    ASSERT_TRUE(shown(menu().themeSelectionScreen));
    click("themeSelectionBackButton");
    click("playGameButton");
    // Two frames are far short of the two-second cover, so the list can be visible now only if the
    // wait was skipped.
    frames(2);
    EXPECT_TRUE(shown(menu().themeSelectionScreen));
    // The list is static and would otherwise carry its tiles into the tests that follow.
    KorrantAdvertisementThemesPlugin::playStoreURL.clear();
}

TEST_F(WelcomeUITest, AnOpenThemeLeadsToTheLevelSelectionWhoseMapComesATenthOfASecondLater) {
    openMenu();
    click("playGameButton");
    frames(125);
    // Set to another theme first, so that the 0 below is proof that the click chose it.
    PlayerInfo::currLoadedtheme = 3;
    click("Theme0");
    EXPECT_EQ(PlayerInfo::currLoadedtheme, 0);
    EXPECT_TRUE(shown(menu().levelSelectionScreen));
    EXPECT_TRUE(shown(menu().levelbackground));
    EXPECT_FALSE(shown(menu().themeSelectionScreen));
    EXPECT_FALSE(shown(menu().levelsScreen));
    // Seven frames are 0.117 seconds, just past the tenth of a second. The map was checked as
    // hidden right after the click.
    frames(7);
    EXPECT_TRUE(shown(menu().levelsScreen));
    click("levelSelectionBackButton");
    EXPECT_TRUE(shown(menu().themeSelectionScreen));
    EXPECT_FALSE(shown(menu().levelsScreen));
    EXPECT_FALSE(shown(menu().levelbackground));
}

TEST_F(WelcomeUITest, TheAdManagerIsMadeOncePerProgramRunHoweverOftenTheMenuLoads) {
    // A minimal ad manager: on waking it moves its object to the persistent scene, so a change of
    // scene does not destroy it.
    struct Survivor : engine::Component {
        void Awake() override { engine::Engine::current().dontDestroyOnLoad(gameObject()); }
    };
    // A menu scene whose menu has an ad manager template, as it will once the ad layer provides one.
    eng().registerScene("menuWithAds", [](engine::Scene& scene) {
        // The template is a function that builds the object in the scene it is given. It is made
        // as AdManagerTemplate but counted below as GameManager, so the menu must rename what it
        // gets.
        scene.create("Menu").add<WelcomeUI>().GUIAdvertManager = [](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& object = s.create("AdManagerTemplate");
            object.add<Survivor>();
            return object;
        };
    });
    // A copy made by a later load might be in either scene, so both are searched. Here the name
    // alone is counted, as the object has no GameManager component.
    auto countManagers = [this] {
        int n = 0;
        for (engine::Scene* s : {&eng().activeScene(), &eng().persistentScene()})
            for (const auto& o : s->objects()) n += o->name() == "GameManager" && !o->destroyed();
        return n;
    };
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(eng().loadSceneNow("menuWithAds"));
        frames(2);
        // The flag is a static field of PlayerInfo, so it outlasts the scene, as the manager does.
        EXPECT_TRUE(PlayerInfo::isGamesGuiActivated);
        EXPECT_EQ(countManagers(), 1) << load;
    }
}

TEST_F(WelcomeUITest, ClosingTheQuitWindowOverTheLevelMapReturnsToTheMapNotTheMenu) {
    openMenu();
    openLevelMap();
    eng().injectBack();
    frames(1);
    ASSERT_TRUE(shown(menu().windowPreClose));
    eng().injectBack();
    frames(1);
    // The window must go back to the screens it was opened over. Always showing the main menu on
    // closing would pass the earlier tests and fail here.
    EXPECT_FALSE(shown(menu().windowPreClose));
    EXPECT_FALSE(shown(menu().mainMenuScreen));
    EXPECT_TRUE(shown(menu().levelSelectionScreen));
    EXPECT_TRUE(shown(menu().levelsScreen));
}
