/*
 * Runs the pause screen's buttons and its back key. Resuming is a routine that plays the click,
 * then hides the object and clears the shared GlobalValues::isPause, while restart and menu run
 * the click-then-load routine with a scene name. Hiding the object triggers OnDisable, which gives
 * the board its touch input back.
 */
#include "flow/PauseScrips.h"

#include "board/GlobalValues.h"
#include "levels/player/ProductInfo.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/services/Application.h"

namespace glimmer {

void PauseScrips::Start() {
    buttonClickAudio = gameObject().get<engine::AudioSource>();
    if (camComponent) camComponent->setEnabled(false);
}

void PauseScrips::OnEnable() {
    // A finished resume leaves the flag set, so each showing has to clear it or the screen could
    // be resumed only once.
    resuming_ = false;
}

void PauseScrips::OnDisable() {
    if (camComponent) camComponent->setEnabled(true);
}

void PauseScrips::Update() {
    if (engine::Input::backPressed() && !GlobalValues::isWinUI && !GlobalValues::isGameoverUI)
        resumeGameButton();
}

void PauseScrips::resumeGameButton() {
    if (resuming_) return;  // one resume per showing; a second press during the click changes nothing
    resuming_ = true;
    StartCoroutine(PlayAudioClipAndResume());
}

void PauseScrips::restartGameButton() {
    StartCoroutine(PlayAudioClipAndLoadLevel(buttonClickAudio, "play"));
}

void PauseScrips::mainMenuButton() {
    StartCoroutine(PlayAudioClipAndLoadLevel(buttonClickAudio, "welcome"));
}

void PauseScrips::moreGamesButton() {
    engine::Application::OpenURL(ProductInfo::MoreGamesSearchUrl);
}

void PauseScrips::PlayAudioClip() {
    playClick(buttonClickAudio.get());
}

engine::Routine PauseScrips::PlayAudioClipAndResume() {
    return PlayClickThen(buttonClickAudio, [this] {
        gameObject().setActive(false);
        GlobalValues::isPause = false;
    });
}

}  // namespace glimmer
