/*
 * Gives scripts access to notifications and reports the spin wheel, the pending notifications and
 * the extra-time offers. The notify command talks to the notification service itself, and what it
 * schedules can be read back through the "notifications" field. The spin and offers fields both
 * include the reward state kept in PlayerInfo, so a script can follow a reward whichever of them
 * it watches.
 */
#include "app/driver/RewardsDriver.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "flow/ExtraTimeOffers.h"
#include "flow/GameOver.h"
#include "levels/player/PlayerInfo.h"
#include "levels/player/ProductInfo.h"
#include "platform/core/Engine.h"
#include "platform/services/Notifications.h"
#include "rewards/SpinWheel.h"

namespace glimmer {
namespace {

using Args = engine::ScriptDriver::Args;
using engine::ScriptError;

bool shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// Reaches the notification service directly, for trying a desktop's notifications by hand and in bug
// reports: the free-spin texts with any id and delay.
void notifyCommand(const Args& a) {
    // The first word picks the action, and each action then checks its own number of arguments, so
    // the usage message fits what was typed.
    if (a.empty())
        throw ScriptError("usage: notify schedule ID SECONDS | notify cancel ID | notify wait SECONDS");
    const std::string& what = a[0];
    engine::NotificationService& service = engine::notifications();
    if (what == "schedule") {
        engine::ScriptDriver::expectArgs(a, 3, "notify schedule ID SECONDS");
        engine::Notification note;
        note.id = engine::ScriptDriver::intArg(a, 1, "notification id");
        note.delaySeconds = engine::ScriptDriver::numberArg(a, 2, "seconds");
        note.title = ProductInfo::gameName;
        // The ticker and the message are given the same text, so the note reads the same in both.
        note.message = note.ticker = ProductInfo::spinUnlockedText;
        // The service reports failure through its status; turning that into a ScriptError makes
        // the script stop on it instead of going on without the notification.
        if (engine::Status s = service.schedule(note); !s.ok())
            throw ScriptError("notify schedule: " + s.error);
    } else if (what == "cancel") {
        engine::ScriptDriver::expectArgs(a, 2, "notify cancel ID");
        if (engine::Status s = service.cancel(engine::ScriptDriver::intArg(a, 1, "notification id")); !s.ok())
            throw ScriptError("notify cancel: " + s.error);
    } else if (what == "wait") {
        // Real seconds with no frames, so a desktop notification can fall due while the script waits.
        engine::ScriptDriver::expectArgs(a, 2, "notify wait SECONDS");
        const double seconds = engine::ScriptDriver::numberArg(a, 1, "seconds");
        // The steady clock is used so that neither a change of the system time nor the script's
        // own "clock" command shortens or stretches the wait.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // No frames run during the wait, so a desktop service has to be polled by hand here.
            // Other services are not polled, and the loop then just lets the time pass.
            if (auto* desktop = dynamic_cast<engine::DesktopNotifications*>(&engine::notifications()))
                desktop->poll();
            // Sleeping 20 ms between polls keeps the loop from using a whole processor core. The
            // wait can end a little late, as the time is checked only after each sleep.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } else {
        throw ScriptError("notify takes schedule, cancel or wait, not '" + what + "'");
    }
}

void writeSpin(engine::ScriptDriver& driver, engine::JsonWriter& json) {
    // The wheel is looked up at each dump because it belongs to the active scene and goes away
    // with it; a scene without one gives null.
    SpinWheel* wheel = driver.engine().activeScene().findObjectOfType<SpinWheel>(true);
    if (!wheel) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("speed").value(wheel->speed);
    json.key("angle").value(wheel->wheelAngle());
    json.key("target").value(wheel->target);
    json.key("target_angle").value(wheel->target_angle);
    json.key("current_angle").value(wheel->current_angle);
    json.key("intrigue").value(wheel->intrigue);
    json.key("spinning").value(wheel->spinning());
    json.key("status").value(wheel->statusText());
    json.key("secondsLeft").value(wheel->secondsLeft());
    json.key("badge").value(shown(wheel->notifyImage));
    json.key("spinControl").value(shown(wheel->dailyBonusCollectButton));
    json.key("result").value(shown(wheel->winnerRewardPanel));
    // These two come from PlayerInfo and not from the wheel, so they can also reflect a reward
    // that was set elsewhere.
    json.key("isRewardAvailable").value(PlayerInfo::isRewardAvailable);
    json.key("rewardValue").value(PlayerInfo::rewardValue);
    json.endObject();
}

void writeNotifications(engine::JsonWriter& json) {
    json.beginArray();
    for (const engine::PendingNotification& p : engine::notifications().pending()) {
        json.beginObject();
        json.key("id").value(p.note.id);
        json.key("secondsFromNow").value(p.secondsFromNow);
        json.key("title").value(p.note.title);
        json.key("message").value(p.note.message);
        json.endObject();
    }
    json.endArray();
}

// The first three fields do not depend on a level and are written in any scene. The rest need both
// the level controller and its offers; without them "panel" is "none" and the timer and request
// keys are left out, so a script must not expect them.
void writeOffers(engine::JsonWriter& json) {
    json.beginObject();
    json.key("videoTimeMultiplier").value(ExtraTimeOffers::videoTimeMultiplier);
    json.key("isRewardAvailable").value(PlayerInfo::isRewardAvailable);
    json.key("rewardValue").value(PlayerInfo::rewardValue);
    const GameOver* c = GameOver::instane.get();
    const ExtraTimeOffers* o = c ? c->offers.get() : nullptr;
    if (c && o) {
        json.key("isAdTimerStarted").value(o->isAdTimerStarted);
        json.key("adTimer").value(o->adTimer);
        json.key("isVideoRequested").value(o->isVideoRequested);
        json.key("isCountdownActive").value(c->isCountdownActive);
        json.key("panel").value(o->openOfferPanel());
    } else {
        json.key("panel").value("none");
    }
    json.endObject();
}

}  // namespace

void addRewardsDriver(engine::ScriptDriver& driver) {
    driver.addCommand("notify", notifyCommand);
    // This writer needs the driver's engine to reach the scene, so it is wrapped in a lambda
    // holding the driver by reference; the other two read global services and state and are
    // registered as they are.
    driver.addDumpField("spin", [&driver](engine::JsonWriter& json) { writeSpin(driver, json); });
    driver.addDumpField("notifications", writeNotifications);
    driver.addDumpField("offers", writeOffers);
}

}  // namespace glimmer
