#pragma once
// The daily spin wheel of the main menu's gift screen. A spin picks one of eight slices by weighted
// chance, turns the wheel five to six times with a tease (it stops 12.5 degrees short and creeps on,
// or overshoots by 32.5 and turns back) and stores the slice's seconds as the spin bonus, which the
// next level that runs out of time offers as extra time. After a spin the wheel waits msToWait (six
// hours) and shows the countdown; the first spin ever is free at once. Each spin replaces the pending
// series of eight "free spin" notifications by a new one counted from the spin.
//
// The rules are plain functions in SpinWheelRules.h; this component reads the scene, calls them and
// acts. The screen is opened and closed by the menu: switching it off mid-spin stops the spin, which
// then grants no seconds (the bonus flag and the spin's moment stay as the spin set them).
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"
#include "rewards/SpinWheelReward.h"
#include "rewards/WheelPointer.h"

namespace glimmer {

class SpinWheel : public engine::Component {
public:
    // Configured in the scene.
    engine::Ref<engine::GameObject> wheel;  // turns about z; children "Icon0".."Icon7" with an image each
    engine::Ref<WheelPointer> cursor;
    std::string cursorClipName = "PointerLean";
    std::vector<SpinWheelReward> spinWheelRewards;
    engine::Ref<engine::GameObject> notifyImage;                 // badge: a spin is ready
    engine::Ref<engine::GameObject> dailyBonusCollectButton;     // the spin control
    engine::Ref<engine::GameObject> winnerRewardPanel;           // the result, with a text
    engine::Ref<engine::GameObject> dailyBonusCollectTextPanel;  // holds the status text
    engine::Ref<engine::GameObject> closeScreenButton;
    std::shared_ptr<const engine::AudioClip> spinRewardAudioClip;
    std::shared_ptr<const engine::AudioClip> pointerTickClip;  // one tick per slice passing the pointer
    float msToWait = 21'600'000;                               // six hours
    engine::Ref<engine::AudioSource> spinRewardAudioSource;    // the wheel's own source, taken at creation

    // Spin state.
    float speed = 45;
    int target = 0;
    float target_angle = 0, current_angle = 0, intrigue = 0;

    void Awake() override;
    void Start() override;     // the first opening: the first notification series
    void OnEnable() override;  // a spin cut short by closing the screen ends here
    void Update() override;

    /// The spin control: starts the spin, unless one runs or the wheel is still waiting.
    void Spin();
    /// Whether a spin is ready; when it is, the result panel goes, the badge and "Ready!" show.
    bool boolIsRewardReady();
    /// For the menu while the wheel's screen is closed: shows the badge when a spin is ready (the first
    /// spin ever included, see boolIsRewardReady), and says whether one is.
    bool refreshBadge();
    /// Schedules `repeatIndex` notifications, ids notifIncrementId + 1 on, waitDuration ms apart.
    void sendNotifications(int waitDuration, int repeatIndex, int notifIncrementId);
    void cancelNotifications(int repeatIndex, int notifIncrementId);

    /// The daily timer, each frame: the status text, and the badge and spin control once ready.
    void CheckDailyTimer();

    bool spinning() const { return spinning_; }
    /// The status text as shown now.
    std::string statusText() const;
    /// Seconds until the next spin (negative once ready).
    double secondsLeft() const;
    /// The wheel's z angle in [0, 360).
    float wheelAngle() const;

private:
    engine::Routine WheelRoutine();
    void setWheelAngle(float z);
    void finishSpin();
    void pointerStep();

    engine::Ref<engine::Text> status_;
    bool spinning_ = false;
    long lastPeg_ = 0;  // the 45-degree step the wheel was in at the last tick
};

}  // namespace glimmer
