/*
 * Puts the spin wheel into a full-screen menu panel and passes it the menu's close handler and
 * badge through hooks, which are filled in before the wheel is built.
 */
#include "scenes/GiftPanel.h"

#include "menus/mainmenu/WelcomeUI.h"
#include "rewards/SpinWheel.h"
#include "scenes/PanelKit.h"
#include "scenes/SpinWheelPrefab.h"

namespace glimmer {

GiftPanel buildGiftPanel(engine::GameObject& canvas, WelcomeUI& menu, engine::GameObject* badge) {
    using namespace panelkit;
    engine::Ref<WelcomeUI> ref = menu;
    GiftPanel built;
    engine::GameObject& screen = stretched(canvas, "spinWheelScreen");
    blocker(screen, "GiftDim", 0.62f);
    built.content = &stretched(screen, "SpinWheelContent");
    SpinWheelHooks hooks;
    hooks.notifyImage = badge;
    hooks.onClose = call(ref, &WelcomeUI::giftMenuBackFun);
    SpinWheel& wheel = buildSpinWheel(canvas.scene(), *built.content, hooks);
    // Named after its handler, as every menu button is.
    if (engine::GameObject* close = wheel.closeScreenButton.get()) close->setName("giftMenuBackFun");
    // Only the outer screen is hidden; the content object inside stays active and shows with it.
    screen.setActive(false);
    built.screen = &screen;
    built.wheel = &wheel;
    return built;
}

}  // namespace glimmer
