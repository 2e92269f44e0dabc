#pragma once
// The lose screen: the score against the target, and restart, menu and share. A loss leaves the level
// file as it was.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace glimmer {

class GameOverUI : public engine::Component {
public:
    engine::Ref<engine::Component> camComponent;        // the board's touch input
    engine::Ref<engine::Text> scoreText, targetText;    // configured in the scene
    engine::Ref<engine::AudioSource> buttonClickAudio;  // the screen's own, taken when it opens

    void Start() override;
    void OnDisable() override;

    void restartGameButton();
    void mainMenuButton();
    void shareGameButton();
};

}  // namespace glimmer
