#pragma once
// The daily spin wheel as the gift screen shows it: the wheel with its eight prizes, the pointer, the
// status line, the spin control, the result panel and the close control. Every value the wheel takes
// "from the scene" is set here: the slices and their weights, the art, the sounds.
//
// The main menu mounts it in its gift panel (scenes/GiftPanel.h).
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "rewards/SpinWheelReward.h"

namespace glimmer {

class SpinWheel;

/// The eight slices: seconds of extra time and their weights. Mostly 10 to 20 s, now and then 30 or
/// 45, rarely the 60 s jackpot: about 19 s a spin on average.
std::vector<SpinWheelReward> wheelSlices();

struct SpinWheelHooks {
    /// The badge on the menu's gift button, shown while a spin is ready. Null: none.
    engine::GameObject* notifyImage = nullptr;
    /// What the close control does (the menu closes its gift panel). Empty: it hides `panel`.
    std::function<void()> onClose;
};

/// Builds the wheel's screen inside `panel` (a UI object filling the screen), with SpinWheel on
/// `panel` itself so that opening and closing the panel is what starts and stops the wheel.
SpinWheel& buildSpinWheel(engine::Scene& scene, engine::GameObject& panel, const SpinWheelHooks& hooks = {});

}  // namespace glimmer
