#pragma once
// The level controller: runs the countdown against the level's limit, draws the time bar and label,
// moves the score slider, grants the three stars and ends the level as a win or a loss. At the end it
// shows an end screen, saves the player's preferences, waits, reveals the end screens' buttons and,
// when due, opens the rate prompt instead of the end-of-level ad.
//
// It must start after GlobalValues' scene-start reset (which clears cdstart); the level scene's builder
// creates GlobalValues first.
//
// Ads go through ads/AdCalls.h. When the time runs out before the third star the controller first
// offers extra time (flow/GameOverExtraTime.cpp): the spin bonus, then a rewarded video for +15 s and
// one for +20 s.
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

class GameOver : public engine::Component {
public:
    static inline engine::Ref<GameOver> instane;  // the controller of the running level
    static inline int videoTimeMultiplier = 0;    // video extensions granted in this level

    /// The rewarded video as the offer reaches it: ads/AdCalls.h unless a test or the driver steers it.
    struct VideoCalls {
        bool (*ready)() = nullptr;  // the video-ad network can show a video now
        void (*watch)() = nullptr;  // show it; the outcome comes back through addWatch...()
    };
    static VideoCalls videoCalls;
    /// Puts the ad layer's calls back (after a test or a driver run steered them).
    static void useAdLayerVideo();

    // Configured in the scene.
    engine::Ref<engine::GameObject> windowRateMeScreen, likeGame, rateGame;
    engine::Ref<engine::Text> rateGameText;
    engine::Ref<engine::Text> timerLabelText;
    engine::Sprite emptyStarSprite, fillefStarSprite;
    std::array<engine::Ref<engine::Image>, 3> scoreStars;
    engine::Prefab scoreParticleTemplate;  // copied onto star k's object when it is granted
    std::array<engine::Ref<engine::GameObject>, 3> starAnimations;
    engine::Ref<engine::Slider> scoreSlider;
    engine::Ref<engine::Image> timeSliderBar;
    engine::Ref<engine::GameObject> GameOverUI, WinUI;
    engine::Prefab sound;  // the lose sound
    engine::Ref<engine::AudioSource> buttonAudioSource, inGameAudio, timeAudio;
    std::vector<engine::Ref<engine::GameObject>> buttonsUI;
    engine::Ref<engine::GameObject> interactionUI;
    engine::Color greenColor = engine::Color::hex(0x4ccc34);
    engine::Color yellowColor = engine::Color::hex(0xffc21a);
    engine::Color redColor = engine::Color::hex(0xf23a4e);
    engine::Ref<engine::GameObject> tutorialScreen;
    // The extra-time offers.
    engine::Ref<engine::GameObject> blurImage, extraTimePanel, spinBonusPanel, watchVideoPanel,
        watchVideoButton;
    engine::Ref<engine::Text> extraTimeText, spinBonusText, videoErrorText, videoTimerText;
    engine::Ref<engine::Image> adSliderImage;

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
    bool isAdTimerStarted = false;              // the video offer's 10-second timer runs
    float adTimer = 0;                          // seconds left on it
    bool isVideoRequested = false;  // the watch control was pressed; the video's outcome is awaited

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

    // The rate prompt's controls.
    void likeGameYes();
    void likeGameNo();
    void rateGameFun();
    /// The click of the prompt's buttons, while sound is on.
    void playAudio();

    /// The time label as shown now (empty before the first countdown step).
    std::string timeLabelText() const;

    // --- extra-time offers ---
    /// The watch control: stops the offer timer and asks for the rewarded video. With no video to
    /// show the offer fails at once rather than waiting for an outcome that never comes.
    void showVideoButton();
    /// The video was watched to the end: +15 s the first time in a level, +20 s the second.
    void addWatchSuccessfull();
    /// The video failed, was skipped or closed early: the error shows and the level ends 2 s later.
    void addWatchFailed();
    void videoAdFailedToLoad();
    /// The video offer closes unanswered (its timer ran out, or the player said no): the level ends.
    void skipWatchingAd();
    /// The spin-bonus offer's controls: take the waiting seconds, or end the level and keep them.
    void useSpinBonus();
    void skipSpinBonus();
    /// The offer panel open now: "spinBonus", "watchVideo", "extraTime" or "none".
    std::string openOfferPanel() const;

private:
    /// The extra-time offer decision: opens an offer and returns true, or returns false when none
    /// applies.
    bool openExtraTimeOffer();
    /// The video offer's timer, each frame, paused or not.
    void adTimerStep();
    bool videoOfferOpen() const;
    void announceExtraTime(const std::string& text, float seconds);
    engine::Routine blurImageEnableDisable(float timeOut);
    engine::Routine blurImageEnableDisableExtraTime(float timeOut, float extraTime);
    engine::Routine gameOverOnAddFailedToLoad();

    engine::Routine WaitFor1Seconds();
    engine::Routine enableStars(int k);
    engine::Routine timerCountDown();
    engine::Routine showLevelEndInterStitial(float waitTime);
};

}  // namespace glimmer
