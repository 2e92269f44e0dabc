#pragma once
// The main menu of the scene "welcome": a short loading bar when the scene opens, then the menu, and the
// panels on the way to a level (theme list, level selection) and beside it (gift panel, quit window).
// Every panel is an object of the one scene that this component shows and hides; what the panels hold
// is their own components' business. The calls on the ad manager go through ads/AdCalls.h.
#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace glimmer {

class SpinWheel;

class WelcomeUI : public engine::Component {
public:
    static inline engine::Ref<WelcomeUI> instance;  // the menu of the current "welcome" scene

    engine::Prefab GUIAdvertManager;  // the ad manager's template: made once per run, named "GameManager"
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Image> loadingBarSlider;  // filled image: its fill amount is the progress
    engine::Ref<engine::Text> loadingPercentageText;
    engine::Ref<engine::GameObject> mainMenuScreen;
    engine::Ref<engine::GameObject> themePreLoadingScreen;
    engine::Ref<engine::GameObject> themeSelectionScreen;
    engine::Ref<engine::GameObject> levelSelectionScreen, levelsScreen, levelbackground;
    engine::Ref<engine::GameObject> spinWheelScreen;
    engine::Ref<SpinWheel> spinWheel;  // the gift panel's wheel: while the menu shows, it sets the gift badge
    engine::Ref<engine::GameObject> windowPreClose;
    std::array<engine::Ref<engine::GameObject>, 2> soundButton;  // [0] shown while sound is on, [1] while off
    engine::Ref<engine::AudioSource> buttonClickAudio;           // taken from the own object at start

    bool winPreCloseActive = false;
    bool startLoadingCheck = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The click sound, when sound is on.
    void PlayAudioClip();

    // Button handlers.
    void playGameButton();
    void themeSelectionBackButton();
    /// Called by a theme button once an open theme is chosen.
    void levelSelectionButton();
    void levelSelectionBackButton();
    void giftMenuFun();
    void giftMenuBackFun();
    void quitGameButton();
    void buttonNo();
    void buttonYes();
    void buttonRate();
    void moreGamesButton();
    void shareGameButton();
    void SoundOnButton();
    void SoundOffButton();

    /// The click, then the application quits.
    engine::Routine PlayAudioClipAndQuit();

private:
    void closeQuitWindow();
    void refreshGiftBadge();
    engine::Routine showLevelsAfterAMoment();
};

}  // namespace glimmer
