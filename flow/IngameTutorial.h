#pragma once
// The in-level tutorial: a paged panel of pictures and short texts, opened on the first level ever
// played. While it is open the level is paused and the board is covered by the level controller's
// input-blocking layer; play becomes available on the last page.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace glimmer {

class IngameTutorial : public engine::Component {
public:
    // Configured in the scene; no more pictures than the four page texts.
    std::vector<engine::Sprite> tutorialImages;
    engine::Ref<engine::Text> tutorialText;
    engine::Ref<engine::Image> tutorialImage;
    engine::Ref<engine::Button> nextButton, prevButton, playButton;

    int buttonId = 0;  // current page

    void Awake() override;      // the first showing: page 0
    void OnEnable() override;   // pause under the blocking layer
    void OnDisable() override;  // and resume
    void Update() override;     // the buttons' states

    void nextButtonFun();
    void prevButtonFun();
    void playButtonFun();

private:
    void display();
};

/// What opening and closing a tutorial panel does to the level: pause under the level controller's
/// input-blocking layer (when a level controller exists), and resume.
void pauseForTutorial(bool open);

}  // namespace glimmer
