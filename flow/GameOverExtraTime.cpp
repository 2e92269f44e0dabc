// The level controller's extra-time offers. When the countdown passes zero before the third star the
// level is suspended and, in this order, the waiting spin bonus or a rewarded video (+15 s, then +20 s)
// is offered; taking it adds the seconds after a 2-second overlay, anything else ends the level.
//
// Kept apart from GameOver.cpp because it is a part of its own: the offers' state, their panels and
// the ad layer's answers. The class is still the one level controller.
//
// Two holes are closed here. Pressing the watch control while the video-ad network has nothing to
// show would leave the offer open forever, its timer stopped, waiting for an outcome that never comes:
// the press asks the network first and, with no video, fails at once (the error, then the end 2 s
// later). And an outcome that arrives while no video offer is open (late, twice, or after the end) is
// ignored, so it can neither grant time to an ended level nor end a running one.
#include <string>

#include "ads/AdCalls.h"
#include "board/GlobalValues.h"
#include "flow/GameOver.h"
#include "levels/player/PlayerInfo.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "rewards/SpinWheelRules.h"

namespace glimmer {
namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

bool shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

void setText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

// "+" then the seconds then `unit`; built by appending (GCC 12 warns falsely on "+" + std::string).
std::string grantText(int seconds, const char* unit) {
    std::string text = "+";
    text += std::to_string(seconds);
    text += unit;
    return text;
}

constexpr float kOfferSeconds = 10.0f;
constexpr float kOverlaySeconds = 2.0f;

}  // namespace

GameOver::VideoCalls GameOver::videoCalls{&adcalls::isVideoNetworkReady, &adcalls::watchNonSkipableVideoAd};

void GameOver::useAdLayerVideo() {
    videoCalls = {&adcalls::isVideoNetworkReady, &adcalls::watchNonSkipableVideoAd};
}

bool GameOver::openExtraTimeOffer() {
    if (PlayerInfo::isRewardAvailable == 1) {
        isCountdownActive = false;
        GlobalValues::isPause = true;
        setText(spinBonusText, "You've got bonus time of +" +
                                   std::to_string(bonusSecondsFromStore(PlayerInfo::rewardValue)) + " sec.");
        setActive(interactionUI, true);
        setActive(spinBonusPanel, true);
        setActive(blurImage, true);
        return true;
    }
    if (videoTimeMultiplier <= 1 && GlobalValues::Score < GlobalValues::TargetScore && videoCalls.ready &&
        videoCalls.ready()) {
        isCountdownActive = false;
        GlobalValues::isPause = true;
        setActive(interactionUI, true);
        setText(videoTimerText, videoTimeMultiplier == 0
                                    ? "Watch a video and install the game to get +15 sec extra time."
                                    : "Watch a video and install the game to get +20 sec extra time.");
        playClick(inGameAudio.get());
        // A fresh offer: the watch control back, the error of an earlier failure gone.
        setActive(watchVideoButton, true);
        if (videoErrorText) videoErrorText->gameObject().setActive(false);
        isVideoRequested = false;
        setActive(watchVideoPanel, true);
        setActive(blurImage, true);
        isAdTimerStarted = true;
        adTimer = kOfferSeconds;
        return true;
    }
    return false;
}

void GameOver::adTimerStep() {
    if (!isAdTimerStarted) return;
    if (adSliderImage && !adSliderImage->enabled()) adSliderImage->setEnabled(true);
    adTimer -= engine::Time::deltaTime();
    if (!(adTimer > 0)) {
        isAdTimerStarted = false;
        skipWatchingAd();
        if (adSliderImage) adSliderImage->setEnabled(false);
        adTimer = 0;
    }
    if (adSliderImage) adSliderImage->fillAmount = adTimer * 0.1f;
}

bool GameOver::videoOfferOpen() const {
    return !gameover && shown(watchVideoPanel);
}

void GameOver::showVideoButton() {
    if (!videoOfferOpen() || isVideoRequested) return;
    adTimer = kOfferSeconds;
    isAdTimerStarted = false;
    playAudio();
    isVideoRequested = true;
    if (!videoCalls.ready || !videoCalls.ready()) {
        engine::log("extra time: no video to show; the offer ends");
        addWatchFailed();
        return;
    }
    if (videoCalls.watch) videoCalls.watch();
}

void GameOver::addWatchSuccessfull() {
    if (!videoOfferOpen()) {
        engine::log("extra time: a video finished with no video offer open; ignored");
        return;
    }
    isVideoRequested = false;
    isAdTimerStarted = false;
    videoTimeMultiplier += 1;
    const int grant = videoTimeMultiplier == 1 ? 15 : 20;
    setActive(watchVideoPanel, false);
    announceExtraTime(grantText(grant, " sec."), static_cast<float>(grant));
}

void GameOver::addWatchFailed() {
    if (!videoOfferOpen()) {
        engine::log("extra time: a video failed with no video offer open; ignored");
        return;
    }
    isVideoRequested = false;
    isAdTimerStarted = false;
    setActive(watchVideoButton, false);
    if (videoErrorText) videoErrorText->gameObject().setActive(true);
    // The level is over from here: nothing may answer the offer again before the end screen opens.
    gameover = true;
    StartCoroutine(gameOverOnAddFailedToLoad());
}

void GameOver::videoAdFailedToLoad() {
    addWatchFailed();
}

void GameOver::skipWatchingAd() {
    if (gameover) return;
    isAdTimerStarted = false;
    isVideoRequested = false;
    setActive(watchVideoPanel, false);
    setActive(blurImage, false);
    gameOverFunction();
}

void GameOver::useSpinBonus() {
    if (gameover || !shown(spinBonusPanel)) return;
    setActive(spinBonusPanel, false);
    const int bonus = bonusSecondsFromStore(PlayerInfo::rewardValue);
    if (bonus != PlayerInfo::rewardValue)
        engine::logWarning("extra time: stored bonus " + std::to_string(PlayerInfo::rewardValue) +
                           " s is out of range; granting " + std::to_string(bonus) + " s");
    // No space before "sec." here, unlike the video's grant: the game has always shown it so.
    announceExtraTime(grantText(bonus, "sec."), static_cast<float>(bonus));
    // Consumed on acceptance, before its seconds are added.
    PlayerInfo::rewardValue = 0;
    PlayerInfo::isRewardAvailable = 0;
    PlayerInfo::SaveValues();
}

void GameOver::skipSpinBonus() {
    if (gameover || !shown(spinBonusPanel)) return;
    StartCoroutine(blurImageEnableDisable(0));
    setActive(spinBonusPanel, false);
    gameOverFunction();
}

void GameOver::announceExtraTime(const std::string& text, float seconds) {
    setText(extraTimeText, text);
    setActive(extraTimePanel, false);  // off and on again: its entrance plays anew
    setActive(extraTimePanel, true);
    StartCoroutine(blurImageEnableDisableExtraTime(kOverlaySeconds, seconds));
    playClick(inGameAudio.get());
}

engine::Routine GameOver::blurImageEnableDisable(float timeOut) {
    setActive(blurImage, true);
    setActive(interactionUI, true);
    co_await engine::waitSeconds(timeOut);
    setActive(blurImage, false);
    setActive(interactionUI, false);
    GlobalValues::isPause = false;
    isCountdownActive = true;
}

engine::Routine GameOver::blurImageEnableDisableExtraTime(float timeOut, float extraTime) {
    setActive(blurImage, true);
    setActive(interactionUI, true);
    co_await engine::waitSeconds(timeOut);
    setActive(blurImage, false);
    setActive(interactionUI, false);
    // The announcement goes with the overlay; a panel left on would hide the board the player is back on.
    setActive(extraTimePanel, false);
    GlobalValues::Countdown += extraTime;
    GlobalValues::isPause = false;
    isCountdownActive = true;
}

engine::Routine GameOver::gameOverOnAddFailedToLoad() {
    co_await engine::waitSeconds(2.0f);
    gameOverFunction();
}

std::string GameOver::openOfferPanel() const {
    if (shown(spinBonusPanel)) return "spinBonus";
    if (shown(watchVideoPanel)) return "watchVideo";
    if (shown(extraTimePanel)) return "extraTime";
    return "none";
}

}  // namespace glimmer
