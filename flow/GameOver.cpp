/*
 * Drives a level from its first frame to its end screen. Start resets the level's state and opens
 * the countdown; Update then runs one timeCountdown step per frame while nothing holds the clock.
 * A step draws the time left, spends the frame's time, checks the target and the next star, and
 * lets endStep decide whether the level goes on. Every ending shown here passes through
 * gameOverFunction, which picks win or loss and starts the routine that saves, waits and reveals
 * the buttons. The gameover flag ties these together: once it is set, no further step runs.
 */
#include "flow/GameOver.h"

#include "ads/AdCalls.h"
#include "board/GlobalValues.h"
#include "flow/ExtraTimeOffers.h"
#include "flow/RatePrompt.h"
#include "flow/WinUI.h"
#include "levels/player/PlayerInfo.h"
#include "levels/player/ProgressSaves.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/Preferences.h"

namespace glimmer {
namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

// One flag governs the lose sound, the star sounds and the last-seconds ticks alike.
bool soundOn() {
    return TraverseScreenScript::isMusic;
}

}  // namespace

void GameOver::Awake() {
    if (timerLabelText) timerLabelText->text.clear();
}

void GameOver::Start() {
    // Set before tutorialScreen is turned on, because pauseForTutorial finds interactionUI through
    // this reference.
    instane = this;
    engine::Preferences& store = engine::preferences();
    // A missing key reads as 1, so a new player counts as a first play; the 0 stored below keeps
    // later levels from showing the tutorial.
    if (store.getInt("Tutorial", 1) == 1) {
        setActive(tutorialScreen, true);
        store.setInt("Tutorial", 0);
    } else {
        setActive(interactionUI, false);
    }
    adcalls::showBanner();
    setActive(GameOverUI, false);
    gameover = false;
    // maxTime keeps the limit as the divisor of the bar's fill. Extra time raises only Countdown,
    // so 75 s left of a 60 s limit gives 1.25, which barColour treats as green.
    maxTime = currTime = GlobalValues::LimitTime;
    // The whole time shows from the start, so the plate is not empty under a first-play tutorial.
    if (timerLabelText) timerLabelText->text = timeLabel(GlobalValues::LimitTime);
    barColourNow = BarColour::Green;
    if (timeSliderBar) timeSliderBar->color = greenColor;
    if (scoreSlider) {
        scoreSlider->setMaxValue(static_cast<float>(GlobalValues::TargetScore));
        scoreSlider->setValue(0);
    }
    currStarCount = 0;
    GlobalValues::cdstart = true;
}

void GameOver::Update() {
    if (!gameover && !GlobalValues::isPause && GlobalValues::cdstart && isCountdownActive) timeCountdown();
}

void GameOver::timeCountdown() {
    if (!gameover) {
        if (scoreSlider) scoreSlider->setValue(static_cast<float>(GlobalValues::Score));
        // The label and bar show the time before this frame is taken off, while endStep sees it
        // after. With 0.01 s left and a 0.02 s frame the label reads 0:00 and Countdown drops to
        // -0.01, which is time-out.
        currTime = GlobalValues::Countdown;
        const float fill = timeFill(GlobalValues::Countdown, maxTime);
        if (timeSliderBar) timeSliderBar->fillAmount = fill;
        if (timerLabelText) timerLabelText->text = timeLabel(GlobalValues::Countdown);
        GlobalValues::Countdown -= engine::Time::deltaTime();

        barColourNow = barColour(static_cast<double>(fill));
        if (timeSliderBar) {
            switch (barColourNow) {
                case BarColour::Red:
                    timeSliderBar->color = redColor;
                    break;
                case BarColour::Yellow:
                    timeSliderBar->color = yellowColor;
                    break;
                case BarColour::Green:
                    timeSliderBar->color = greenColor;
                    break;
            }
        }

        // The flag admits one tick routine at a time; timerCountDown clears it after its wait, so
        // the next step below 10 s starts the next tick. Without it every frame would start one.
        if (GlobalValues::Countdown > 0 && GlobalValues::Countdown < 10 && !isCounterActive) {
            isCounterActive = true;
            StartCoroutine(timerCountDown());
        }
        if (GlobalValues::Score >= GlobalValues::TargetScore) {
            // Stops Update from the next frame on, while the rest of this step still runs, so the
            // gain that reached the target can also earn a star.
            gameover = true;
            StartCoroutine(WaitFor1Seconds());
        }
        const float value = scoreSlider ? scoreSlider->value() : static_cast<float>(GlobalValues::Score);
        // Example: target 1250 has thresholds 600, 840 and 1080, so a value of 900 with one star
        // granted returns index 1. The count becomes 2 at once, not in the routine, or the next
        // frame would grant the same star again.
        if (const int k = starToGrant(value, GlobalValues::TargetScore, currStarCount); k >= 0) {
            currStarCount = k + 1;
            StartCoroutine(enableStars(k));
        }
    }
    // Once the end is scheduled (the target was reached, even in this very step) a time-out changes
    // nothing: the level ends once, as the scheduled win.
    switch (endStep(gameover, GlobalValues::Countdown, currStarCount)) {
        case EndStep::EndNow:
            gameOverFunction();
            break;
        case EndStep::OfferDecision:
            // An open offer suspends the countdown itself; with none to make the level ends.
            if (ExtraTimeOffers* o = offers.get(); !o || !o->openExtraTimeOffer()) gameOverFunction();
            break;
        case EndStep::KeepPlaying:
            break;
    }
}

// The score alone decides: reaching the first star threshold wins, even on a time-out. Callers
// must see that this runs once per level, since each call counts an end and starts another end
// routine; it cannot test gameover itself, because WaitFor1Seconds arrives with the flag already
// set.
void GameOver::gameOverFunction() {
    if (!isLevelWon(GlobalValues::Score, GlobalValues::TargetScore)) {
        isGameWon = false;
        // Raised before the end routine starts, as that routine saves PlayerInfo and weighs this
        // count for the rate prompt.
        PlayerInfo::gameOverCounter += 1;
        GlobalValues::isPause = true;
        setActive(GameOverUI, true);
        StartCoroutine(showLevelEndInterStitial(1.5f));
        engine::logDebug("game is over bro");
        if (!ms && soundOn() && sound) {
            engine::Destroy(engine::Instantiate(sound), 2.7f);
            ms = true;
        }
    } else {
        isGameWon = true;
        PlayerInfo::gameOverCounter += 1;
        setActive(WinUI, true);
        engine::logDebug("game is over completed bro");
        GlobalValues::Stars = currStarCount;
        // Each star lengthens the wait by a second: three stars give 4.5 s, none gives the 1.5 s
        // of a loss.
        StartCoroutine(showLevelEndInterStitial(static_cast<float>(GlobalValues::Stars) + 1.5f));
    }
    gameover = true;
}

engine::Routine GameOver::WaitFor1Seconds() {
    co_await engine::waitSeconds(1.0f);
    gameOverFunction();
}

// k indexes three-element arrays, so it must be 0 to 2; the caller filters out the -1 of
// starToGrant. The filled sprite replaces the empty one a second after the animation starts.
engine::Routine GameOver::enableStars(int k) {
    if (soundOn() && inGameAudio && WinUI) {
        if (auto* screen = WinUI->get<glimmer::WinUI>(); screen && screen->starSounds[k])
            inGameAudio->PlayOneShot(screen->starSounds[k]);
    }
    setActive(starAnimations[k], true);
    if (scoreParticleTemplate)
        engine::Instantiate(scoreParticleTemplate, scoreStars[k] ? &scoreStars[k]->gameObject() : nullptr);
    co_await engine::waitSeconds(1.0f);
    if (scoreStars[k]) scoreStars[k]->sprite = fillefStarSprite;
}

engine::Routine GameOver::timerCountDown() {
    const bool play = soundOn() && timeAudio && timeAudio->clip();
    if (play) timeAudio->PlayOneShot(timeAudio->clip());
    // Waits the clip's length even with sound off, so the ticks keep their pace either way; a source
    // without a clip waits one second so the routine cannot spin every frame.
    const float length = timeAudio && timeAudio->clip() ? timeAudio->clip()->length() : 1.0f;
    co_await engine::waitSeconds(length);
    isCounterActive = false;
}

engine::Routine GameOver::showLevelEndInterStitial(float waitTime) {
    PlayerInfo::SaveValues();
    saveProgress(SaveMoment::LevelEnd);  // a level's end is a save point: a kill now loses nothing
    co_await engine::waitSeconds(waitTime);
    const bool promptDue = ratePromptDue(PlayerInfo::showLikeWindowAgain, PlayerInfo::gameOverCounter);
    if (!promptDue) adcalls::watchSkipableVideoAd();
    for (const auto& button : buttonsUI) setActive(button, true);
    if (isGameWon && promptDue)
        if (RatePrompt* prompt = ratePrompt.get()) prompt->open();
}

void GameOver::timeScale7() {
    engine::Time::setTimeScale(7);
}

void GameOver::timeScale1() {
    engine::Time::setTimeScale(1);
}

// Also empty when no label is configured; Awake clears the text and Start writes the full limit.
std::string GameOver::timeLabelText() const {
    return timerLabelText ? timerLabelText->text : std::string();
}

}  // namespace glimmer
