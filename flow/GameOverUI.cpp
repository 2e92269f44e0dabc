/*
 * Shows the final score against the target on the lose screen, keeps the board's touch input off
 * meanwhile, and sends its buttons to a scene load or to sharing.
 */
#include "flow/GameOverUI.h"

#include "board/GlobalValues.h"
#include "flow/WinUI.h"
#include "menus/sceneflow/ClickThenLoad.h"

namespace glimmer {

void GameOverUI::Start() {
    if (camComponent) camComponent->setEnabled(false);
    GlobalValues::isGameoverUI = true;
    buttonClickAudio = gameObject().get<engine::AudioSource>();
    if (scoreText) scoreText->text = "Score: " + std::to_string(GlobalValues::Score);
    if (targetText) targetText->text = "Target: " + std::to_string(GlobalValues::TargetScore);
}

void GameOverUI::OnDisable() {
    // Undoes what Start did; without it the board would stay deaf to touch after this screen
    // closes.
    if (camComponent) camComponent->setEnabled(true);
}

void GameOverUI::restartGameButton() {
    StartCoroutine(PlayAudioClipAndLoadLevel(buttonClickAudio, "Play"));
}

void GameOverUI::mainMenuButton() {
    StartCoroutine(PlayAudioClipAndLoadLevel(buttonClickAudio, "welcome"));
}

void GameOverUI::shareGameButton() {
    shareTheGame(buttonClickAudio);
}

}  // namespace glimmer
