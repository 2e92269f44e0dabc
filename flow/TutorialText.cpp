/*
 * Copies the tutorial texts into the elements that are set, and holds the level paused while the
 * panel is enabled.
 */
#include "flow/TutorialText.h"

#include "flow/IngameTutorial.h"
#include "levels/player/ProductInfo.h"

namespace glimmer {

void TutorialText::Awake() {
    for (std::size_t k = 0; k < tutorialText.size(); ++k)
        if (tutorialText[k]) tutorialText[k]->text = ProductInfo::tutorialText[k];
}

void TutorialText::OnEnable() {
    pauseForTutorial(true);
}

void TutorialText::OnDisable() {
    pauseForTutorial(false);
}

}  // namespace glimmer
