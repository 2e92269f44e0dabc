#pragma once
// The pause screen, shown by the board's pause control: resume the level, restart it, go to the menu,
// or look at more games. The first showing switches the board's touch input off; every hiding switches
// it on again. The back key resumes from here, on every showing: the touch input, which pauses by the
// back key, may be off while the screen shows.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace glimmer {

class PauseScrips : public engine::Component {
public:
    engine::Ref<engine::AudioSource> buttonClickAudio;  // the screen's own, taken at its first showing
    engine::Ref<engine::Component> camComponent;        // the board's touch input

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // the back key resumes

    void resumeGameButton();
    void restartGameButton();
    void mainMenuButton();
    void moreGamesButton();
    /// The click, while sound is on.
    void PlayAudioClip();

private:
    /// Click, wait the click's length (no time with sound off), then hide the screen and unpause.
    engine::Routine PlayAudioClipAndResume();
    bool resuming_ = false;  // a resume is under way (its click is playing)
};

}  // namespace glimmer
