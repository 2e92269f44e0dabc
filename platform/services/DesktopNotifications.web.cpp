// The system's notifications in the browser: the Notification API, posted by the game itself while its
// page is open. A page has no scheduler that outlives it (a push service would need a server), so a
// notification due after the page was closed never arrives; the first schedule says so in the log, and
// the README says so to players.
#include <emscripten.h>

#include "platform/core/Log.h"
#include "platform/services/Notifications.h"

namespace engine {
namespace {

// Asks for permission once; the browser remembers the player's answer.
// clang-format off
EM_JS(void, askNotificationPermission, (), {
    if (typeof Notification !== "undefined" && Notification.permission === "default")
        Notification.requestPermission().catch(function(){});
});
// clang-format on

// 1 shown, 0 refused (no permission, no API).
// clang-format off
EM_JS(int, showNotification, (const char* title, const char* body, int silent), {
    if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
    try {
        new Notification(UTF8ToString(title),
                         {body : UTF8ToString(body), icon : "icons/icon-192.png", silent : !!silent});
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

DesktopNotifications::DesktopNotifications(std::string appName, DesktopSchedulerCommands commands)
    : appName_(std::move(appName)), commands_(std::move(commands)) {
    schedulerWorks_ = false;  // nothing posts for the game once its page is gone
}

DesktopNotifications::~DesktopNotifications() = default;

Status DesktopNotifications::schedule(const Notification& note) {
    ensurePump();
    forget(note.id);
    if (!schedulerMissingLogged_) {
        schedulerMissingLogged_ = true;
        log("notifications: shown by the page while it is open; none arrive once it is closed");
    }
    askNotificationPermission();
    entries_.push_back(entryFor(note));
    return Status::success();
}

Status DesktopNotifications::cancel(int id) {
    ensurePump();
    forget(id);
    return Status::success();
}

void DesktopNotifications::poll() {
    postDue();
}

// Nothing schedules for the page: whatever falls due while it is open is posted by the game.
bool DesktopNotifications::awaitingScheduler(const Entry&) const {
    return false;
}

void DesktopNotifications::drain(std::chrono::milliseconds) {}  // no commands to wait for

void DesktopNotifications::post(const Notification& note) {
    if (showNotification(note.title.c_str(), note.message.c_str(), note.sound ? 0 : 1) != 0) {
        ++postedHere_;
        log("notification " + std::to_string(note.id) + " shown");
    } else {
        logWarning("notifications: the browser did not show notification " + std::to_string(note.id) +
                   " (no permission)");
    }
}

}  // namespace engine
