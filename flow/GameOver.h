#pragma once
// The level controller: runs the countdown against the level's limit, draws the time bar and label,
// moves the score slider, grants the three stars and ends the level as a win or a loss. At the end it
// shows an end screen, saves the player's preferences, waits, reveals the end screens' buttons and,
// when due, opens the rate prompt (flow/RatePrompt.h) instead of the end-of-level ad.
//
// It must start after GlobalValues' scene-start reset (which clears cdstart); the level scene's builder
// creates GlobalValues first.
//
// Ads go through ads/AdCalls.h. When the time runs out before the third star the controller first
// asks its extra-time offers (flow/ExtraTimeOffers.h): the spin bonus, then a rewarded video for +15 s
// and one for +20 s. The offers and the rate prompt are the design's GameOver too, each a component of
// its own on the controller's object.
#include <array>
#include <string>
#include <vector>

#include "flow/LevelFlowRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace glimmer {

class ExtraTimeOffers;
class RatePrompt;

class GameOver : public engine::Component {
public:
    static inline engine::Ref<GameOver> instane;  // the controller of the running level

    // Configured in the scene.
    engine::Ref<ExtraTimeOffers> offers;  // null: a time-out ends the level at once
    engine::Ref<RatePrompt> ratePrompt;   // null: no prompt, the end-of-level ad plays
    engine::Ref<engine::Text> timerLabelText;
    engine::Sprite emptyStarSprite, fillefStarSprite;
    std::array<engine::Ref<engine::Image>, 3> scoreStars;
    engine::Prefab scoreParticleTemplate;  // copied onto star k's object when it is granted
    std::array<engine::Ref<engine::GameObject>, 3> starAnimations;
    engine::Ref<engine::Slider> scoreSlider;
    engine::Ref<engine::Image> timeSliderBar;
    engine::Ref<engine::GameObject> GameOverUI, WinUI;
    engine::Prefab sound;  // the lose sound
    engine::Ref<engine::AudioSource> inGameAudio, timeAudio;
    std::vector<engine::Ref<engine::GameObject>> buttonsUI;
    engine::Ref<engine::GameObject> interactionUI;
    engine::Color greenColor = engine::Color::hex(0x4ccc34);
    engine::Color yellowColor = engine::Color::hex(0xffc21a);
    engine::Color redColor = engine::Color::hex(0xf23a4e);
    engine::Ref<engine::GameObject> tutorialScreen;

    // Level state.
    int currStarCount = 0;
    float maxTime = 0;
    float currTime = 0;
    bool gameover = false;
    bool ms = false;                // the lose sound has been played
    bool isCounterActive = false;   // the ticking routine is running
    bool isCountdownActive = true;  // cleared while an extra-time offer is open
    bool isGameWon = false;
    BarColour barColourNow = BarColour::Green;  // the colour last given to the time bar

    void Awake() override;
    void Start() override;   // level start
    void Update() override;  // the frame step

    /// One step of the countdown; the frame step runs it while the level plays.
    void timeCountdown();
    /// Ends the level as a win or a loss.
    void gameOverFunction();

    /// Speeds scaled time up sevenfold, and back (for controls configured in the scene).
    void timeScale7();
    void timeScale1();

    /// The time label as shown now (empty before the first countdown step).
    std::string timeLabelText() const;

private:
    engine::Routine WaitFor1Seconds();
    engine::Routine enableStars(int k);
    engine::Routine timerCountDown();
    engine::Routine showLevelEndInterStitial(float waitTime);
};

}  // namespace glimmer
