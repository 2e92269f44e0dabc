#include "scenes/GiftPanel.h"

#include "menus/WelcomeUI.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace glimmer {

GiftPanel buildGiftPanel(engine::GameObject& canvas, WelcomeUI& menu) {
    using namespace menukit;
    engine::Ref<WelcomeUI> ref = menu;
    GiftPanel built;
    engine::GameObject& screen = stretched(canvas, "spinWheelScreen");
    blocker(screen, "GiftDim", 0.62f);
    engine::GameObject& w = window(screen, "GiftWindow", "Daily Spin", {940, 1240}, 0);
    built.content = &stretched(w, "SpinWheelContent");
    iconButton(w, "giftMenuBackFun", "close", {-40, -40}, 140, call(ref, &WelcomeUI::giftMenuBackFun), {1, 1});
    screen.setActive(false);
    built.screen = &screen;
    return built;
}

}  // namespace glimmer
