#pragma once
// The gift panel of the main menu (WelcomeUI.spinWheelScreen): the daily spin wheel over the menu. Its
// child "SpinWheelContent" holds the wheel (scenes/SpinWheelPrefab.h); the wheel's close control is the
// menu's back control "giftMenuBackFun", and the badge on the menu's gift button shows a ready spin.
#include "platform/core/GameObject.h"

namespace glimmer {

class SpinWheel;
class WelcomeUI;

struct GiftPanel {
    engine::GameObject* screen = nullptr;   // the panel: hidden until the gift button opens it
    engine::GameObject* content = nullptr;  // "SpinWheelContent": the wheel lives here
    SpinWheel* wheel = nullptr;
};

/// Builds the panel under `canvas`, hidden, its back control bound to `menu.giftMenuBackFun`; `badge`
/// (may be null) is the ready mark on the menu's gift button.
GiftPanel buildGiftPanel(engine::GameObject& canvas, WelcomeUI& menu, engine::GameObject* badge);

}  // namespace glimmer
