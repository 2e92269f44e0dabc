/*
 * Runs the main menu by switching its panels on and off. Start shows the loading screen alone,
 * Update fills the bar and opens the menu once it is full, and the button methods lead between the
 * menu, the theme and level panels, the gift wheel and the quit window. Awake publishes the
 * instance and OnDestroy withdraws it. winPreCloseActive records whether the quit window is open,
 * so that one method can serve both to open and to close it.
 */
#include "menus/mainmenu/WelcomeUI.h"

#include <algorithm>

#include "ads/AdCalls.h"
#include "board/GlobalValues.h"
#include "levels/player/PlayerInfo.h"
#include "levels/player/ProductInfo.h"
#include "menus/mainmenu/MenuRules.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Share.h"
#include "platform/store/Preferences.h"
#include "rewards/SpinWheel.h"

namespace glimmer {
namespace {

// A reference that gives null is passed over, so a scene may leave a panel unset.
void show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

// False covers an unset reference as well as a hidden panel.
bool shownNow(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

}  // namespace

void WelcomeUI::Awake() {
    instance = this;
    // The flag is class-wide and outlasts this scene, so coming back to the menu makes no second
    // manager.
    if (!PlayerInfo::isGamesGuiActivated) {
        PlayerInfo::isGamesGuiActivated = true;
        // The ad manager outlives the menu scene; its own component marks it to survive.
        if (GUIAdvertManager) engine::Instantiate(GUIAdvertManager).setName("GameManager");
    }
}

void WelcomeUI::Start() {
    startLoadingCheck = true;
    if (engine::Image* bar = loadingBarSlider.get()) bar->fillAmount = 0;
    if (engine::Text* text = loadingPercentageText.get()) text->text = "0%";
    show(loadingScreen, true);
    for (auto* panel : {&windowPreClose, &levelsScreen, &levelbackground, &levelSelectionScreen,
                        &themeSelectionScreen, &themePreLoadingScreen, &mainMenuScreen})
        show(*panel, false);
    // The two buttons get opposite states: the first shows while music is on, the second while it
    // is off.
    show(soundButton[0], TraverseScreenScript::isMusic);
    show(soundButton[1], !TraverseScreenScript::isMusic);
    if (TraverseScreenScript* player = TraverseScreenScript::traverScreen.get()) player->playMusic(0);
    buttonClickAudio = gameObject().get<engine::AudioSource>();
    GlobalValues::TargetScore = 0;
}

void WelcomeUI::OnDestroy() {
    // Withdraws only itself; a newer WelcomeUI that has taken over in its Awake stays published.
    if (instance.get() == this) instance.reset();
}

void WelcomeUI::Update() {
    if (startLoadingCheck) {
        engine::Image* bar = loadingBarSlider.get();
        // The bar holds the progress; like any filled image it keeps it within 0..1.
        float fill = bar ? bar->fillAmount : 1.0f;
        // A fill of 0.5 and a frame of 0.1 seconds give 0.53, and a step past 1 is cut to 1.
        // Without a bar the fill is already 1, so loading ends in this frame.
        if (fill < 1.0f) fill = std::clamp(loadingBarStep(fill, engine::Time::deltaTime()), 0.0f, 1.0f);
        if (bar) bar->fillAmount = fill;
        if (fill >= 1.0f) {
            // Ends the loading for good; otherwise later frames would keep forcing the menu open
            // over the other panels.
            startLoadingCheck = false;
            show(loadingScreen, false);
            show(mainMenuScreen, true);
        }
        if (engine::Text* text = loadingPercentageText.get()) text->text = loadingPercentText(fill);
    }
    refreshGiftBadge();
    // The back key takes the quit button's path, so a second press closes the window again.
    if (engine::Input::backPressed()) quitGameButton();
}

void WelcomeUI::refreshGiftBadge() {
    // The wheel only runs while its panel is open; on the menu the badge still has to tell a spin is
    // ready, also one that became ready while the player looks at the menu.
    if (!shownNow(mainMenuScreen) || shownNow(spinWheelScreen)) return;
    if (SpinWheel* wheel = spinWheel.get()) wheel->refreshBadge();
}

void WelcomeUI::PlayAudioClip() {
    playClick(buttonClickAudio.get());
}

void WelcomeUI::playGameButton() {
    PlayAudioClip();
    show(themePreLoadingScreen, true);
}

void WelcomeUI::themeSelectionBackButton() {
    PlayAudioClip();
    show(themeSelectionScreen, false);
    show(mainMenuScreen, true);
}

void WelcomeUI::levelSelectionButton() {
    PlayAudioClip();
    adcalls::hideBanner();
    show(levelbackground, true);
    show(levelSelectionScreen, true);
    show(themeSelectionScreen, false);
    // The call does not wait: levelsScreen follows 0.1 seconds after the panels switched above.
    StartCoroutine(showLevelsAfterAMoment());
}

engine::Routine WelcomeUI::showLevelsAfterAMoment() {
    co_await engine::waitSeconds(0.1f);
    show(levelsScreen, true);
}

void WelcomeUI::levelSelectionBackButton() {
    PlayAudioClip();
    show(levelSelectionScreen, false);
    show(levelsScreen, false);
    show(levelbackground, false);
    // Brings back the banner that levelSelectionButton hid.
    adcalls::showBanner();
    show(themeSelectionScreen, true);
}

void WelcomeUI::giftMenuFun() {
    PlayAudioClip();
    show(spinWheelScreen, true);
}

void WelcomeUI::giftMenuBackFun() {
    PlayAudioClip();
    show(spinWheelScreen, false);
}

void WelcomeUI::closeQuitWindow() {
    // Lowered together with the window, so the next back press opens it anew.
    winPreCloseActive = false;
    show(windowPreClose, false);
    // Back where the player was: the menu, unless the window was opened over the way to a level, whose
    // panels would otherwise end up under the menu (the level map would vanish behind it).
    const bool onTheWay =
        shownNow(themePreLoadingScreen) || shownNow(themeSelectionScreen) || shownNow(levelSelectionScreen);
    // With the theme list showing, for example, onTheWay is true and the menu stays hidden.
    if (!onTheWay) show(mainMenuScreen, true);
}

void WelcomeUI::quitGameButton() {
    PlayAudioClip();
    if (winPreCloseActive) {
        closeQuitWindow();
        return;
    }
    winPreCloseActive = true;
    show(windowPreClose, true);
    show(mainMenuScreen, false);
    // Reached only when the window opens; the press that closes it has returned above.
    adcalls::watchSkipableVideoAd();
}

void WelcomeUI::buttonNo() {
    PlayAudioClip();
    closeQuitWindow();
}

void WelcomeUI::buttonYes() {
    StartCoroutine(PlayAudioClipAndQuit());
}

engine::Routine WelcomeUI::PlayAudioClipAndQuit() {
    // Quit is handed over as the step to follow the click; called directly here, it could cut the
    // sound off.
    return PlayClickThen(buttonClickAudio, [] { engine::Application::Quit(); });
}

void WelcomeUI::buttonRate() {
    PlayAudioClip();
    engine::Application::OpenURL(ProductInfo::RateMeUrl);
}

void WelcomeUI::moreGamesButton() {
    PlayAudioClip();
    engine::Application::OpenURL(ProductInfo::MoreGamesUrl);
}

void WelcomeUI::shareGameButton() {
    PlayAudioClip();
    engine::shareService().share({ProductInfo::gameName, "Get rid of anger & stress",
                                  ProductInfo::shareGameText + ProductInfo::RateMeUrl});
}

void WelcomeUI::SoundOnButton() {
    // Played before the switch below, while sound is still on, so this last click can be heard.
    PlayAudioClip();
    show(soundButton[1], true);
    show(soundButton[0], false);
    TraverseScreenScript::switchSound(false);
}

void WelcomeUI::SoundOffButton() {
    PlayAudioClip();  // silent: sound is still off
    show(soundButton[0], true);
    show(soundButton[1], false);
    TraverseScreenScript::switchSound(true);
}

}  // namespace glimmer
