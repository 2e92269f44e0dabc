/*
 * Pages through the tutorial's pictures and texts while holding the level paused. Enabling the
 * panel pauses and disabling it resumes, so the play button only has to hide the object. The page
 * number in buttonId is the shared state: the paging buttons move it and redraw, and Update
 * derives from it which buttons can be pressed.
 */
#include "flow/IngameTutorial.h"

#include <algorithm>

#include "board/GlobalValues.h"
#include "flow/GameOver.h"
#include "flow/LevelFlowRules.h"
#include "levels/player/ProductInfo.h"
#include "platform/core/GameObject.h"

namespace glimmer {
namespace {

int pageCountOf(const std::vector<engine::Sprite>& images) {
    // Each picture needs its text; extra pictures beyond the texts are never shown.
    return static_cast<int>(std::min(images.size(), ProductInfo::tutorialTextStrings.size()));
}

}  // namespace

void pauseForTutorial(bool open) {
    // The layer needs a level controller, but the pause flag is set with or without one.
    if (GameOver* controller = GameOver::instane.get(); controller && controller->interactionUI)
        controller->interactionUI->setActive(open);
    GlobalValues::isPause = open;
}

void IngameTutorial::Awake() {
    buttonId = 0;
    display();
}

void IngameTutorial::OnEnable() {
    pauseForTutorial(true);
}

void IngameTutorial::OnDisable() {
    pauseForTutorial(false);
}

void IngameTutorial::display() {
    const int count = pageCountOf(tutorialImages);
    // With no pictures or no texts the count is 0 and page 0 is out of range, so nothing is
    // indexed.
    if (buttonId < 0 || buttonId >= count) return;
    if (tutorialImage) tutorialImage->sprite = tutorialImages[buttonId];
    if (tutorialText) tutorialText->text = ProductInfo::tutorialTextStrings[buttonId];
}

void IngameTutorial::Update() {
    // The current states go in because a middle page keeps play as it was: with four pages,
    // reaching page 3 turns play on, and stepping back to page 2 leaves it on.
    TutorialButtons b{nextButton && nextButton->interactable, prevButton && prevButton->interactable,
                      playButton && playButton->interactable};
    b = tutorialButtons(buttonId, pageCountOf(tutorialImages), b);
    if (nextButton) nextButton->interactable = b.next;
    if (prevButton) prevButton->interactable = b.previous;
    if (playButton) playButton->interactable = b.play;
    // The button tints only its face; its caption fades with it, so a disabled Play! reads as one.
    for (const auto& button : {nextButton, prevButton, playButton}) {
        if (!button) continue;
        for (engine::GameObject* child : button->gameObject().children())
            if (auto* caption = child->get<engine::Text>())
                caption->color.a = button->interactable ? 1.0f : 0.45f;
    }
}

void IngameTutorial::nextButtonFun() {
    buttonId = nextTutorialPage(buttonId, pageCountOf(tutorialImages));
    display();
}

void IngameTutorial::prevButtonFun() {
    buttonId = previousTutorialPage(buttonId);
    display();
}

void IngameTutorial::playButtonFun() {
    gameObject().setActive(false);
}

}  // namespace glimmer
