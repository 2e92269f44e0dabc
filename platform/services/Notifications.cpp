/*
 * Holds the process-wide notification service and keeps the lists of notifications that have been
 * scheduled, one for the recording service and one for the desktop. Recording measures due times
 * in wall-clock ticks, so moving that clock moves them, while the desktop uses the steady clock,
 * which no clock change disturbs. A desktop entry is built by entryFor and leaves the list through
 * forget or postDue. A surviving pump object drives the desktop service by polling it each frame.
 */
#include "platform/services/Notifications.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceSlot.h"
#include "platform/services/WallClock.h"

namespace engine {
namespace {

// Calls poll() on the desktop service each frame while it is the installed one. Lives among the
// surviving objects, so scene loads do not stop it.
class NotificationPump final : public Component {
public:
    void Update() override {
        // The service is looked up again each frame, so after another kind is installed the pump
        // idles instead of calling a destroyed object.
        if (auto* desktop = dynamic_cast<DesktopNotifications*>(&notifications())) desktop->poll();
    }
};

Ref<NotificationPump>& pumpRef() {
    static Ref<NotificationPump> pump;
    return pump;
}

ServiceSlot<NotificationService, RecordingNotifications>& installed() {
    static ServiceSlot<NotificationService, RecordingNotifications> service;
    return service;
}

}  // namespace

// --- recording ---------------------------------------------------------------------------------

Status RecordingNotifications::schedule(const Notification& note) {
    if (!failWith.empty()) return Status::failure(failWith);
    // Runs after the failure check, so a refused call leaves the earlier notification with this id
    // in place.
    std::erase_if(entries_, [&](const Entry& e) { return e.note.id == note.id; });
    // A negative delay counts as zero, because converting a negative double to an unsigned integer
    // is undefined.
    const double ticks = std::max(0.0, note.delaySeconds) * static_cast<double>(kTicksPerSecond);
    entries_.push_back({note, wallClock().localTicksNow() + static_cast<std::uint64_t>(ticks)});
    ++scheduled;
    return Status::success();
}

Status RecordingNotifications::cancel(int id) {
    if (!failWith.empty()) return Status::failure(failWith);
    std::erase_if(entries_, [&](const Entry& e) { return e.note.id == id; });
    ++cancelled;
    return Status::success();
}

std::vector<PendingNotification> RecordingNotifications::pending() const {
    const std::uint64_t now = wallClock().localTicksNow();
    std::vector<PendingNotification> out;
    for (const Entry& e : entries_) {
        // Due entries are hidden, not erased. Skipping them also keeps the unsigned subtraction
        // below from wrapping round.
        if (e.dueTicks <= now) continue;
        out.push_back({e.note, static_cast<double>(e.dueTicks - now) / static_cast<double>(kTicksPerSecond)});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.note.id < b.note.id; });
    return out;
}

// --- desktop and page: the book of notifications not yet posted ----------------------------------

DesktopNotifications::Entry DesktopNotifications::entryFor(const Notification& note) {
    Entry entry;
    entry.note = note;
    // NaN and infinity become 0, since neither can be cast to the clock's integer ticks; -5 also
    // gives 0, and 2.5 stays 2.5.
    const double delay = std::isfinite(note.delaySeconds) ? std::max(0.0, note.delaySeconds) : 0.0;
    entry.due =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(delay));
    // Counting starts at 1, which leaves 0 free to mark a cancel command.
    entry.generation = nextGeneration_++;
    return entry;
}

void DesktopNotifications::forget(int id) {
    std::erase_if(entries_, [&](const Entry& e) { return e.note.id == id; });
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

void DesktopNotifications::postDue() {
    const auto now = std::chrono::steady_clock::now();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An overdue entry still waiting for the scheduler's answer stays, because posting it now
        // could show it twice.
        if (it->due > now || awaitingScheduler(*it)) {
            ++it;
            continue;
        }
        // The post comes before the erase because it reads the note inside the entry. An entry
        // owned by a timer is dropped silently.
        if (!it->timerOwned) post(it->note);
        it = entries_.erase(it);
    }
}

void DesktopNotifications::ensurePump() {
    // Without an engine nothing is made, so a later call has to try again; a live pump is never
    // doubled.
    if (!Engine::exists() || pumpRef()) return;
    GameObject& object = Engine::current().persistentScene().create("NotificationPump");
    pumpRef() = object.add<NotificationPump>();
}

NotificationService& notifications() {
    return installed().get();
}

void installNotifications(std::unique_ptr<NotificationService> service) {
    installed().install(std::move(service));
}

}  // namespace engine
