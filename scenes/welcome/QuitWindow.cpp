// The quit window and its promotion banner.
#include "ads/promo/KorrantAdvertisementBanner.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "scenes/AdPrefabs.h"
#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"
#include "scenes/welcome/WelcomePanels.h"

namespace glimmer::welcome {

using engine::GameObject;
using namespace panelkit;

void buildQuitWindow(GameObject& canvas, WelcomeUI& menu) {
    engine::Ref<WelcomeUI> ref = menu;
    GameObject& screen = stretched(canvas, "windowPreClose");
    blocker(screen, "QuitDim", 0.6f);
    // Above the middle, to make room under it for the maker's promotion banner, which keeps clear of
    // the ad network's banner strip at the bottom.
    GameObject& w = window(screen, "QuitWindow", "Leaving?", {860, 860}, 190);
    kit::image(w, "QuitStar", "ui/star-empty.svg", {0.5f, 0.5f}, {0, 170}, {200, 200})
        .gameObject()
        .transform()
        .setLocalEulerAngles({0, 0, 10});
    inkLabel(w, "QuitQuestion", "Do you really want to quit?\nThe Stars will miss you!", {0, -20}, {760, 150},
             46);
    wideButton(w, "buttonYes", "red", "Quit", {-190, -240}, call(ref, &WelcomeUI::buttonYes), 340);
    wideButton(w, "buttonNo", "green", "Stay", {190, -240}, call(ref, &WelcomeUI::buttonNo), 340);
    prefabs::makeQuitBanner(screen, {0, -450}).gameObject().get<engine::UIRect>()->sizeDelta = {700, 350};
    screen.setActive(false);
    menu.windowPreClose = screen;
}

}  // namespace glimmer::welcome
