#pragma once
// The gift panel of the main menu (WelcomeUI.spinWheelScreen): a framed window over the menu with a
// back control. Its child "SpinWheelContent" is the empty container that the daily spin wheel fills.
#include "platform/core/GameObject.h"

namespace glimmer {

class WelcomeUI;

struct GiftPanel {
    engine::GameObject* screen = nullptr;   // the panel: hidden until the gift button opens it
    engine::GameObject* content = nullptr;  // "SpinWheelContent": the spin wheel goes in here
};

/// Builds the panel under `canvas`, hidden, with its back control bound to `menu.giftMenuBackFun`.
GiftPanel buildGiftPanel(engine::GameObject& canvas, WelcomeUI& menu);

}  // namespace glimmer
