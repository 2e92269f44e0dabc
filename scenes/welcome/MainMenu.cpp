// The main menu: the title, the play button, the row of small buttons, the gift, the banners.
#include <algorithm>

#include "ads/GDPR_Settings.h"
#include "board/Twinkles.h"
#include "levels/grid/ButtonActionController.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "platform/ui/ArtAhead.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "rewards/ThemeSelectionScript.h"
#include "scenes/AdPrefabs.h"
#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"
#include "scenes/welcome/WelcomePanels.h"

namespace glimmer::welcome {

using engine::GameObject;
using namespace panelkit;

void buildMainMenu(GameObject& canvas, WelcomeUI& menu) {
    engine::Ref<WelcomeUI> ref = menu;
    GameObject& screen = stretched(canvas, "mainMenuScreen");
    titleArt(screen, 420, 560);
    // Now and then a sparkle glints around the title, so the menu is never a still picture.
    Twinkles& twinkles = screen.add<Twinkles>();
    for (int k = 0; k < 3; ++k) {
        engine::Image& sparkle = kit::image(screen, "MenuTwinkle" + std::to_string(k), "ui/star-small.svg",
                                            {0.5f, 0}, {0, 0}, {64, 64});
        sparkle.preserveAspect = true;
        sparkle.raycastTarget = false;
        sparkle.color.a = 0;
        twinkles.sparkles.push_back(sparkle.gameObject());
    }
    twinkles.area = {-470, 1080, 940, 700};  // from the bottom centre, around the emblem and title
    twinkles.size = 1;
    twinkles.seed = 1107;
    // The sparkle at each step of a twinkle, made before the first one glints.
    engine::ShownArt sparkleArt = engine::shownArt(engine::Sprite::load("ui/star-small.svg"), {64, 64}, 1, 1,
                                                   canvas.get<engine::Canvas>());
    sparkleArt.rests = twinkles.scalesShown();
    const auto [least, most] = std::minmax_element(sparkleArt.rests.begin(), sparkleArt.rests.end());
    if (least != sparkleArt.rests.end()) sparkleArt.smallest = *least, sparkleArt.largest = *most;
    screen.add<engine::ArtAhead>().art.push_back(sparkleArt);
    wideButton(
        screen, "playGameButton", "green", "Play", {0, -170},
        [ref] {
            // A themes feed that arrived since the list was built gets its tiles now, before the spinner
            // looks whether the list has any.
            if (ThemeSelectionScript* list = ThemeSelectionScript::instance.get()) list->playButton();
            if (WelcomeUI* m = ref.get()) m->playGameButton();
        },
        640);
    // From the bottom up: the ad network's banner strip (320 x 50 across the width: 170 units high on
    // a phone, up to 225 on a 3:4 tablet), the classic map entry, the row of small buttons, then the
    // maker's promotion banner in the gap between that row and the play button, covering no control.
    GameObject& row = node(screen, "MenuButtons", {0.5f, 0}, {0, 420}, {1000, 200});
    const float x0 = -360, step = 180;
    engine::Button& soundOn =
        iconButton(row, "SoundOnButton", "sound-on", {x0, 0}, 160, call(ref, &WelcomeUI::SoundOnButton));
    engine::Button& soundOff =
        iconButton(row, "SoundOffButton", "sound-off", {x0, 0}, 160, call(ref, &WelcomeUI::SoundOffButton));
    menu.soundButton = {soundOn.gameObject(), soundOff.gameObject()};
    iconButton(row, "buttonRate", "rate", {x0 + step, 0}, 160, call(ref, &WelcomeUI::buttonRate));
    iconButton(row, "shareGameButton", "share", {x0 + 2 * step, 0}, 160,
               call(ref, &WelcomeUI::shareGameButton));
    iconButton(row, "moreGamesButton", "more", {x0 + 3 * step, 0}, 160,
               call(ref, &WelcomeUI::moreGamesButton));
    iconButton(row, "quitGameButton", "close", {x0 + 4 * step, 0}, 160,
               call(ref, &WelcomeUI::quitGameButton));
    // A discreet way to the classic paged map.
    GameObject& classic = node(screen, "ClassicMapEntry", {0.5f, 0}, {0, 282}, {420, 84});
    auto& pill = classic.add<engine::Image>(engine::Sprite::load("ui/toast.svg"));
    auto& entry = classic.add<engine::Button>();
    entry.targetGraphic = pill;
    entry.addListener([ref] {
        if (WelcomeUI* m = ref.get()) m->PlayAudioClip();
        if (ButtonActionController* c = ButtonActionController::Click.get()) c->SelectMap(1);
    });
    kit::label(classic, "ClassicMapLabel", "Classic Map", {0.5f, 0.5f}, {0, 4}, {380, 70}, 38);
    engine::Button& gift = iconButton(screen, "giftMenuFun", "gift", {-110, -110}, 170,
                                      call(ref, &WelcomeUI::giftMenuFun), {1, 1});
    kit::image(gift.gameObject(), "notifyImage", "ui/badge-dot.svg", {0.5f, 0.5f}, {56, 56}, {50, 50})
        .gameObject()
        .setActive(false);  // the spin wheel shows it while a spin is ready
    prefabs::makeIASBanner(screen, "IASBanner", {0, -380}, {560, 140});
    // The ad privacy entry, for players whose country asked for consent (GDPR_Settings hides it for
    // everyone else), in the corner opposite the gift.
    GDPR_Settings& privacy = prefabs::makeConsentSettings(screen, {0, 0});
    if (GameObject* entry = privacy.personalizedAdsButton.get()) {
        entry->get<engine::UIRect>()->place({0, 1}, {200, -100}, {460, 460.0f / 3});
        entry->transform().setLocalScale({0.72f, 0.72f, 1});  // a setting, not a call to play
    }
    screen.setActive(false);
    menu.mainMenuScreen = screen;
}

}  // namespace glimmer::welcome
