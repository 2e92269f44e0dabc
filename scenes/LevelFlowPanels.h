#pragma once
// The level flow's part of the level scene: the level controller with its time bar, time label and
// score slider with three stars; the win and lose screens with their buttons; the pause screen; the
// four-page tutorial; the rate prompt; the input-blocking layer over the board. Every value that the
// level flow takes "from the scene" is set here.
//
// The level scene's builder calls buildLevelFlow at its END, after GlobalValues and the board, so that
// the controller's start step runs after the play state's scene-start reset.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace glimmer {

class ExtraTimeOffers;
class GameOver;
class RatePrompt;

/// What the board's builder hands over.
struct LevelFlowHooks {
    /// The board's touch input (touchSceen). The end and pause screens switch it off while they show.
    engine::Ref<engine::Component> touchInput;
    /// The board's pause screen object (touchSceen's PauseUI): filled in with the pause screen and
    /// hidden. Null: the pause screen is made here; hand LevelFlowPanels::pauseScreen to the board.
    engine::GameObject* pausePanel = nullptr;
};

/// What was built, for the board's builder and for tests.
struct LevelFlowPanels {
    engine::Ref<GameOver> controller;
    engine::Ref<ExtraTimeOffers> offers;  // on the controller's object
    engine::Ref<RatePrompt> ratePrompt;   // on the controller's object
    engine::Ref<engine::GameObject> hud;  // time bar, label, score slider
    engine::Ref<engine::GameObject> winScreen;
    engine::Ref<engine::GameObject> loseScreen;
    engine::Ref<engine::GameObject> pauseScreen;
    engine::Ref<engine::GameObject> tutorialScreen;
    engine::Ref<engine::GameObject> rateWindow;
    engine::Ref<engine::GameObject> interactionUI;
};

LevelFlowPanels buildLevelFlow(engine::Scene& scene, const LevelFlowHooks& hooks = {});

}  // namespace glimmer
