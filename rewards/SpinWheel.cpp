/*
 * Runs a prize wheel that can be spun once per waiting period, with the first spin free of the
 * wait. Update refreshes the ready or countdown display and moves the pointer with the wheel. Spin
 * checks the conditions and starts WheelRoutine, which restarts the wait, speeds the wheel up,
 * draws the slice, slows down onto it and ends in finishSpin, where the prize is stored. spinning_
 * links these steps: it blocks a second spin, enables the ticks and tells OnEnable that a spin was
 * cut short.
 */
#include "rewards/SpinWheel.h"

#include <cmath>

#include "levels/player/PlayerInfo.h"
#include "levels/player/ProductInfo.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/Notifications.h"
#include "platform/services/WallClock.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Image.h"
#include "rewards/SpinWheelRules.h"

namespace glimmer {
namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

engine::Text* firstText(const engine::Ref<engine::GameObject>& object) {
    return object ? object->getInChildren<engine::Text>(true) : nullptr;
}

// WheelRoutine writes this same key. The spelling must stay as it is in both places, or players
// with stored data would count as never having spun.
bool spunBefore() {
    return engine::preferences().getInt("ReawrdedFirstTime", 0) != 0;
}

}  // namespace

void SpinWheel::Awake() {
    PlayerInfo::Init();
    spinRewardAudioSource = gameObject().get<engine::AudioSource>();
    // The clip must not run by itself, since pointerStep chooses its time from the wheel's angle.
    if (cursor) cursor->playbackSpeed = 0;
    if (wheel) {
        for (int k = 0; k < kSpinSlices && k < static_cast<int>(spinWheelRewards.size()); ++k) {
            engine::GameObject* icon = wheel->findChild("Icon" + std::to_string(k));
            if (engine::Image* image = icon ? icon->get<engine::Image>() : nullptr)
                image->sprite = spinWheelRewards[k].icon;
        }
    }
    if (engine::Text* t = firstText(dailyBonusCollectTextPanel)) status_ = *t;
    if (spinWheelRewards.size() != kSpinSlices)
        engine::logWarning("SpinWheel: " + std::to_string(spinWheelRewards.size()) +
                           " slices configured, not 8");
}

void SpinWheel::Start() {
    engine::Preferences& store = engine::preferences();
    // The flag makes this first series a one-time matter; later ones are scheduled by
    // WheelRoutine.
    if (store.getInt("PushRewardNotify", 0) == 0) {
        store.setInt("PushRewardNotify", 1);
        sendNotifications(static_cast<int>(msToWait), 8, PlayerInfo::spinNotificationIncrementId);
        // save() logs its own failure; the series is then offered again at the next start, harmlessly.
        if (!store.save().ok())
            engine::logWarning("SpinWheel: the first notification series is not stored yet");
    }
}

void SpinWheel::OnEnable() {
    StopAllCoroutines();
    if (spinning_) {
        // Closing the screen cut the spin short: no seconds, and the screen comes back usable.
        spinning_ = false;
        setActive(dailyBonusCollectTextPanel, true);
        setActive(closeScreenButton, true);
    }
    setWheelAngle(static_cast<float>(engine::Random::range(0, kSpinSlices)) * kSliceDegrees);
    // The wheel rests on a whole multiple of the slice angle, where this agrees with pointerStep's
    // half-slice shift: at 3 slices, 3 here and floor(3.5) = 3 there.
    lastPeg_ = static_cast<long>(std::floor(wheelAngle() / kSliceDegrees));
}

void SpinWheel::Update() {
    CheckDailyTimer();
    pointerStep();
}

// Worked out afresh from the clock and the last spin's time, so no running counter has to be kept.
double SpinWheel::secondsLeft() const {
    return spinSecondsLeft(engine::wallClock().localTicksNow(), PlayerInfo::lastChestOpened, msToWait);
}

// Not a plain query: when the spin is ready it also hides the winner panel, shows the badge and
// sets the status text. Spin tests spinReady directly instead.
bool SpinWheel::boolIsRewardReady() {
    if (!spinReady(secondsLeft())) return false;
    setActive(winnerRewardPanel, false);
    setActive(notifyImage, true);
    if (status_) status_->text = "Ready!";
    return true;
}

bool SpinWheel::refreshBadge() {
    if (spunBefore()) return boolIsRewardReady();
    setActive(notifyImage, true);
    return true;
}

// While waiting, only the countdown text is written; the spin button and badge are hidden by
// WheelRoutine, not here.
void SpinWheel::CheckDailyTimer() {
    if (!spunBefore()) {
        if (status_) status_->text = "Ready!";
    } else if (!boolIsRewardReady()) {
        if (status_) status_->text = spinStatusText(true, secondsLeft());
        return;
    }
    setActive(notifyImage, true);
    setActive(dailyBonusCollectButton, true);
    setActive(winnerRewardPanel, false);
}

// WheelRoutine uses wheel without testing it, so the check here is what protects it. The wait
// applies only after a first spin.
void SpinWheel::Spin() {
    if (spinning_) return;
    if (!wheel) {
        engine::logError("SpinWheel: no wheel configured; the spin control does nothing");
        return;
    }
    if (spunBefore() && !spinReady(secondsLeft())) {
        engine::log("SpinWheel: no spin yet, the wheel is still waiting");
        return;
    }
    StartCoroutine(WheelRoutine());
}

// The wait starts with the spin, not with the prize, so leaving the screen halfway does not give
// the spin back. spinning_ is set before the first suspension, which keeps a second press from
// starting another routine.
engine::Routine SpinWheel::WheelRoutine() {
    spinning_ = true;
    setActive(closeScreenButton, false);
    engine::preferences().setInt("ReawrdedFirstTime", 1);
    PlayerInfo::lastChestOpened = engine::wallClock().localTicksNow();
    PlayerInfo::isRewardAvailable = 1;
    setActive(dailyBonusCollectTextPanel, false);
    setActive(dailyBonusCollectButton, false);
    setActive(notifyImage, false);
    // The old series is cancelled before the new one is scheduled, because both use the same
    // increment id.
    cancelNotifications(8, PlayerInfo::spinNotificationIncrementId);
    sendNotifications(static_cast<int>(msToWait), 8, PlayerInfo::spinNotificationIncrementId);
    speed = 0;

    // Spin-up: one second from rest to top speed.
    while (speed < kSpinTopSpeed) {
        const float dt = engine::Time::deltaTime();
        speed = moveTowards(speed, kSpinTopSpeed, kSpinTopSpeed * dt);
        setWheelAngle(wheelAngle() - speed * dt);
        co_await engine::nextFrame();
    }

    std::vector<int> weights;
    for (const SpinWheelReward& slice : spinWheelRewards) weights.push_back(slice.probability);
    if (drawTotal(weights) <= 0)
        engine::logWarning("SpinWheel: no slice has a positive weight; every slice is drawn alike");
    // The prize is settled here, before the wheel slows down; the motion that follows only leads
    // to it. Weights are in slice order, so the result indexes spinWheelRewards, and a negative
    // result becomes slice 0.
    target = std::max(0, sliceForRoll(weights, engine::Random::range(0, rollRange(weights))));
    target_angle = spinTargetAngle(target);
    intrigue = spinIntrigue(engine::Random::value());
    current_angle = wheelAngle();

    SpinMotion motion{speed, current_angle, target_angle, intrigue};
    while (!spinDownStep(motion, engine::Time::deltaTime())) {
        speed = motion.speed;
        current_angle = motion.currentAngle;
        intrigue = motion.intrigue;
        wheel->transform().setLocalEulerAngles({0, 0, current_angle});
        co_await engine::nextFrame();
    }
    speed = motion.speed;
    current_angle = motion.currentAngle;
    intrigue = motion.intrigue;
    finishSpin();
}

// A target beyond the configured slices wins 0 seconds instead of reading past the list. The prize
// replaces rewardValue and is not added to it.
void SpinWheel::finishSpin() {
    const int seconds =
        target < static_cast<int>(spinWheelRewards.size()) ? spinWheelRewards[target].seconds() : 0;
    if (engine::Text* t = firstText(winnerRewardPanel)) t->text = spinResultText(seconds);
    setActive(winnerRewardPanel, true);
    // The prize sound plays whatever the sound setting: the win is the point of the screen.
    if (spinRewardAudioSource && spinRewardAudioClip) spinRewardAudioSource->PlayOneShot(spinRewardAudioClip);
    PlayerInfo::rewardValue = seconds;
    PlayerInfo::SaveValues();
    // The prize is stored at once: a crash or a killed game must not hand out a second free spin.
    if (!engine::preferences().save().ok())
        engine::logWarning("SpinWheel: the prize is not written to disk yet");
    setActive(dailyBonusCollectTextPanel, true);
    setActive(closeScreenButton, true);
    spinning_ = false;
}

// One failure does not stop the rest of the series; the log gives the number of failures and the
// last reason.
void SpinWheel::sendNotifications(int waitDuration, int repeatIndex, int notifIncrementId) {
    engine::NotificationService& service = engine::notifications();
    int failed = 0;
    std::string why;
    for (const SeriesNote& n : notificationSeries(waitDuration, repeatIndex, notifIncrementId)) {
        engine::Notification note;
        note.id = n.id;
        note.delaySeconds = n.delaySeconds;
        note.title = ProductInfo::gameName;
        note.message = note.ticker = ProductInfo::spinUnlockedText;
        if (engine::Status s = service.schedule(note); !s.ok()) {
            ++failed;
            why = s.error;
        }
    }
    if (failed > 0)
        engine::logWarning("SpinWheel: " + std::to_string(failed) +
                           " free-spin notifications not scheduled: " + why);
}

void SpinWheel::cancelNotifications(int repeatIndex, int notifIncrementId) {
    engine::NotificationService& service = engine::notifications();
    std::string why;
    // Ids count from 1: an increment of 100 and a repeatIndex of 8 cancel 101 to 108.
    for (int i = 1; i <= repeatIndex; ++i)
        if (engine::Status s = service.cancel(notifIncrementId + i); !s.ok()) why = s.error;
    if (!why.empty()) engine::logWarning("SpinWheel: free-spin notifications not cancelled: " + why);
}

std::string SpinWheel::statusText() const {
    return status_ ? status_->text : std::string();
}

// Without a wheel the angle reads 0, so OnEnable still works.
float SpinWheel::wheelAngle() const {
    return wheel ? normalizedAngle(wheel->transform().localEulerAngles().z) : 0.0f;
}

void SpinWheel::setWheelAngle(float z) {
    if (wheel) wheel->transform().setLocalEulerAngles({0, 0, normalizedAngle(z)});
}

void SpinWheel::pointerStep() {
    if (!wheel) return;
    const float z = wheel->transform().localEulerAngles().z;
    if (cursor) cursor->sample(pointerClipTime(z));
    // A tick each time a slice border passes the pointer, either way.
    const long peg = static_cast<long>(std::floor((z + kSliceDegrees / 2) / kSliceDegrees));
    if (peg != lastPeg_) {
        // Updated even when no sound plays, so a later spin does not tick for an old move. Several
        // borders passed in one frame make one tick.
        lastPeg_ = peg;
        if (spinning_ && TraverseScreenScript::isMusic && spinRewardAudioSource && pointerTickClip)
            spinRewardAudioSource->PlayOneShot(pointerTickClip, 0.7f);
    }
}

}  // namespace glimmer
