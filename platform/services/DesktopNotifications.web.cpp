// The system's notifications in the browser: the Notification API, posted by the game itself while its
// page is open. A page has no scheduler that outlives it (a push service would need a server), so a
// notification due after the page was closed never arrives; the first schedule says so in the log, and
// the README says so to players.
#include <emscripten.h>

#include <algorithm>
#include <cmath>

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
    std::erase_if(entries_, [&](const Entry& e) { return e.note.id == note.id; });
    if (!schedulerMissingLogged_) {
        schedulerMissingLogged_ = true;
        log("notifications: shown by the page while it is open; none arrive once it is closed");
    }
    askNotificationPermission();
    Entry entry;
    entry.note = note;
    const double delay = std::isfinite(note.delaySeconds) ? std::max(0.0, note.delaySeconds) : 0.0;
    entry.due =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(delay));
    entry.generation = nextGeneration_++;
    entries_.push_back(std::move(entry));
    return Status::success();
}

Status DesktopNotifications::cancel(int id) {
    ensurePump();
    std::erase_if(entries_, [&](const Entry& e) { return e.note.id == id; });
    return Status::success();
}

std::vector<PendingNotification> DesktopNotifications::pending() const {
    const auto now = std::chrono::steady_clock::now();
    std::vector<PendingNotification> out;
    for (const Entry& e : entries_) {
        if (e.due <= now) continue;
        out.push_back({e.note, std::chrono::duration<double>(e.due - now).count()});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.note.id < b.note.id; });
    return out;
}

void DesktopNotifications::poll() {
    const auto now = std::chrono::steady_clock::now();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        post(it->note);
        it = entries_.erase(it);
    }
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
