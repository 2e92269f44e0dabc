#pragma once
// The level controller's extra-time offers, a component of their own beside GameOver on its object.
// When the countdown passes zero before the third star, GameOver asks openExtraTimeOffer(): the
// waiting spin bonus first, else a rewarded video for +15 s and, once more, for +20 s. Taking an offer
// adds the seconds after a 2-second overlay; anything else ends the level through the controller.
//
// The fields and controls keep the names the game's design gives them on GameOver (blurImage,
// watchVideoPanel, isAdTimerStarted, adTimer, showVideoButton, addWatchSuccessfull, useSpinBonus...);
// only their home moved. The ad layer reports the video's outcome here (ads/RewardCalls.h), to the
// offers of the level in play, from their start on.
#include <string>

#include "ads/RewardCalls.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace glimmer {

class GameOver;

class ExtraTimeOffers : public RewardedVideoListener {
public:
    static inline int videoTimeMultiplier = 0;  // video extensions granted in this level

    // Configured in the scene.
    engine::Ref<GameOver> controller;               // the level controller these offers extend
    engine::Ref<engine::GameObject> interactionUI;  // the layer over the board, on while an offer is open
    engine::Ref<engine::AudioSource> buttonAudioSource, inGameAudio;
    engine::Ref<engine::GameObject> blurImage, extraTimePanel, spinBonusPanel, watchVideoPanel,
        watchVideoButton;
    engine::Ref<engine::Text> extraTimeText, spinBonusText, videoErrorText, videoTimerText;
    engine::Ref<engine::Image> adSliderImage;

    bool isAdTimerStarted = false;  // the video offer's 10-second timer runs
    float adTimer = 0;              // seconds left on it
    bool isVideoRequested = false;  // the watch control was pressed; the video's outcome is awaited

    void Start() override;   // level start: no video granted yet; the ad layer's reports come here
    void Update() override;  // the video offer's timer, each frame, paused or not

    /// The extra-time offer decision: opens an offer and returns true, or returns false when none
    /// applies.
    bool openExtraTimeOffer();

    /// The watch control: stops the offer timer and asks for the rewarded video. With no video to
    /// show the offer fails at once rather than waiting for an outcome that never comes.
    void showVideoButton();
    /// The video was watched to the end: +15 s the first time in a level, +20 s the second.
    void addWatchSuccessfull() override;
    /// The video failed, was skipped or closed early: the error shows and the level ends 2 s later.
    void addWatchFailed() override;
    void videoAdFailedToLoad() override;
    /// The video offer closes unanswered (its timer ran out, or the player said no): the level ends.
    void skipWatchingAd();
    /// The spin-bonus offer's controls: take the waiting seconds, or end the level and keep them.
    void useSpinBonus();
    void skipSpinBonus();
    /// The offer panel open now: "spinBonus", "watchVideo", "extraTime" or "none".
    std::string openOfferPanel() const;

private:
    void adTimerStep();
    bool levelEnded() const;
    bool videoOfferOpen() const;
    /// An outcome of the video counts only while its offer is open (else it is logged and ignored);
    /// it ends the wait for the video.
    bool takeOutcome(const char* outcome);
    void announceExtraTime(const std::string& text, float seconds);
    /// Suspends the countdown while an offer is open, and lets it run again.
    void holdCountdown(bool held);
    void endLevel();
    engine::Routine blurImageEnableDisable(float timeOut);
    engine::Routine blurImageEnableDisableExtraTime(float timeOut, float extraTime);
    engine::Routine gameOverOnAddFailedToLoad();
};

}  // namespace glimmer
