// Two holes are closed here. Pressing the watch control while the video-ad network has nothing to
// show would leave the offer open forever, its timer stopped, waiting for an outcome that never comes:
// the press asks the network first and, with no video, fails at once (the error, then the end 2 s
// later). And an outcome that arrives while no video offer is open (late, twice, or after the end) is
// ignored, so it can neither grant time to an ended level nor end a running one.
#include "flow/ExtraTimeOffers.h"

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

void ExtraTimeOffers::Start() {
    videoTimeMultiplier = 0;
    rewardcalls::listenWhileInPlay(*this);
}

void ExtraTimeOffers::Update() {
    adTimerStep();
}

bool ExtraTimeOffers::levelEnded() const {
    const GameOver* c = controller.get();
    return !c || c->gameover;
}

void ExtraTimeOffers::holdCountdown(bool held) {
    if (GameOver* c = controller.get()) c->isCountdownActive = !held;
}

void ExtraTimeOffers::endLevel() {
    if (GameOver* c = controller.get()) c->gameOverFunction();
}

bool ExtraTimeOffers::openExtraTimeOffer() {
    if (PlayerInfo::isRewardAvailable == 1) {
        holdCountdown(true);
        GlobalValues::isPause = true;
        setText(spinBonusText, "You've got bonus time of +" +
                                   std::to_string(bonusSecondsFromStore(PlayerInfo::rewardValue)) + " sec.");
        setActive(interactionUI, true);
        setActive(spinBonusPanel, true);
        setActive(blurImage, true);
        return true;
    }
    if (videoTimeMultiplier <= 1 && GlobalValues::Score < GlobalValues::TargetScore &&
        adcalls::isVideoNetworkReady()) {
        holdCountdown(true);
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

void ExtraTimeOffers::adTimerStep() {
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

bool ExtraTimeOffers::videoOfferOpen() const {
    return !levelEnded() && shown(watchVideoPanel);
}

void ExtraTimeOffers::showVideoButton() {
    if (!videoOfferOpen() || isVideoRequested) return;
    adTimer = kOfferSeconds;
    isAdTimerStarted = false;
    playClick(buttonAudioSource.get());
    isVideoRequested = true;
    if (!adcalls::isVideoNetworkReady()) {
        engine::log("extra time: no video to show; the offer ends");
        addWatchFailed();
        return;
    }
    adcalls::watchNonSkipableVideoAd();
}

bool ExtraTimeOffers::takeOutcome(const char* outcome) {
    if (!videoOfferOpen()) {
        std::string line = "extra time: a video ";
        line += outcome;
        line += " with no video offer open; ignored";
        engine::log(line);
        return false;
    }
    isVideoRequested = false;
    isAdTimerStarted = false;
    return true;
}

void ExtraTimeOffers::addWatchSuccessfull() {
    if (!takeOutcome("finished")) return;
    videoTimeMultiplier += 1;
    const int grant = videoTimeMultiplier == 1 ? 15 : 20;
    setActive(watchVideoPanel, false);
    announceExtraTime(grantText(grant, " sec."), static_cast<float>(grant));
}

void ExtraTimeOffers::addWatchFailed() {
    if (!takeOutcome("failed")) return;
    setActive(watchVideoButton, false);
    if (videoErrorText) videoErrorText->gameObject().setActive(true);
    // The level is over from here: nothing may answer the offer again before the end screen opens.
    controller->gameover = true;
    StartCoroutine(gameOverOnAddFailedToLoad());
}

void ExtraTimeOffers::videoAdFailedToLoad() {
    addWatchFailed();
}

void ExtraTimeOffers::skipWatchingAd() {
    if (levelEnded()) return;
    isAdTimerStarted = false;
    isVideoRequested = false;
    setActive(watchVideoPanel, false);
    setActive(blurImage, false);
    endLevel();
}

void ExtraTimeOffers::useSpinBonus() {
    if (levelEnded() || !shown(spinBonusPanel)) return;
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

void ExtraTimeOffers::skipSpinBonus() {
    if (levelEnded() || !shown(spinBonusPanel)) return;
    StartCoroutine(blurImageEnableDisable(0));
    setActive(spinBonusPanel, false);
    endLevel();
}

void ExtraTimeOffers::announceExtraTime(const std::string& text, float seconds) {
    setText(extraTimeText, text);
    setActive(extraTimePanel, false);  // off and on again: its entrance plays anew
    setActive(extraTimePanel, true);
    StartCoroutine(blurImageEnableDisableExtraTime(kOverlaySeconds, seconds));
    playClick(inGameAudio.get());
}

engine::Routine ExtraTimeOffers::blurImageEnableDisable(float timeOut) {
    setActive(blurImage, true);
    setActive(interactionUI, true);
    co_await engine::waitSeconds(timeOut);
    setActive(blurImage, false);
    setActive(interactionUI, false);
    GlobalValues::isPause = false;
    holdCountdown(false);
}

engine::Routine ExtraTimeOffers::blurImageEnableDisableExtraTime(float timeOut, float extraTime) {
    setActive(blurImage, true);
    setActive(interactionUI, true);
    co_await engine::waitSeconds(timeOut);
    setActive(blurImage, false);
    setActive(interactionUI, false);
    // The announcement goes with the overlay; a panel left on would hide the board the player is back on.
    setActive(extraTimePanel, false);
    GlobalValues::Countdown += extraTime;
    GlobalValues::isPause = false;
    holdCountdown(false);
}

engine::Routine ExtraTimeOffers::gameOverOnAddFailedToLoad() {
    co_await engine::waitSeconds(2.0f);
    endLevel();
}

std::string ExtraTimeOffers::openOfferPanel() const {
    if (shown(spinBonusPanel)) return "spinBonus";
    if (shown(watchVideoPanel)) return "watchVideo";
    if (shown(extraTimePanel)) return "extraTime";
    return "none";
}

}  // namespace glimmer
