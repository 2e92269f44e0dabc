/*
 * Moves the prompt between its two questions by switching objects on and off, and stores the
 * answer in PlayerInfo. open shows the first question and likeGameYes the second; likeGameNo and
 * rateGameFun close the window and save.
 */
#include "flow/RatePrompt.h"

#include "levels/player/PlayerInfo.h"
#include "levels/player/ProductInfo.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "platform/services/Application.h"

namespace glimmer {
namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void RatePrompt::Awake() {
    if (rateGameText) rateGameText->text = ProductInfo::rateGameText;
}

void RatePrompt::open() {
    setActive(windowRateMeScreen, true);
    setActive(likeGame, true);
    setActive(rateGame, false);
}

void RatePrompt::playAudio() {
    playClick(buttonAudioSource.get());
}

void RatePrompt::likeGameYes() {
    playAudio();
    setActive(likeGame, false);
    setActive(rateGame, true);
}

void RatePrompt::likeGameNo() {
    playAudio();
    // A no stores 1 here and restarts the counter, while rating stores 0. Both are set before
    // SaveValues so that they are part of what it saves.
    PlayerInfo::showLikeWindowAgain = 1;
    PlayerInfo::gameOverCounter = 0;
    setActive(windowRateMeScreen, false);
    setActive(likeGame, true);
    setActive(rateGame, false);
    PlayerInfo::SaveValues();
}

void RatePrompt::rateGameFun() {
    playAudio();
    engine::Application::OpenURL(ProductInfo::RateMeUrl);
    PlayerInfo::showLikeWindowAgain = 0;
    setActive(windowRateMeScreen, false);
    PlayerInfo::SaveValues();
}

}  // namespace glimmer
