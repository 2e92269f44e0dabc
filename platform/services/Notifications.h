#pragma once
// Local notifications: the game schedules a notification with an id and a delay and cancels one by
// id; a new notification with the id of a pending one replaces it. Main thread only; every call
// returns at once.
//
// Three services:
//  * DesktopNotifications: freedesktop notifications through libnotify. Each one is handed to a
//    scheduler that outlives the game: a transient systemd user timer (`systemd-run --user
//    --on-active=...`, started with posix_spawnp, never a shell) that runs `notify-send` at the due
//    time, whether the game still runs or not. Where no user timer can be made (no systemd user
//    manager, no systemd-run), the game posts the notification itself when it falls due while it runs.
//    Only one of the two posts a given notification, so it never shows twice. Cancelling stops the
//    notification's timer units, so nothing is left behind.
//  * RecordingNotifications: keeps the pending list for tests and the head-less driver; posts nothing.
//  * UnavailableNotifications (notifications switched off): every call fails with a reason; the
//    callers log it and the game plays on.
// Until another is installed, and again after installNotifications(nullptr), the recording one serves.
//
// Failures come back as a Status and are never thrown: a notification is a courtesy, not something
// the game may stop for.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Status.h"

namespace engine {

struct Notification {
    int id = 0;
    double delaySeconds = 0;  // from the moment it is scheduled
    std::string title;
    std::string message;
    std::string ticker;  // the one-line text of a status bar; the desktop shows the message
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string smallIcon = "bell";
    float smallIconColour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    std::string largeIcon = "app_icon";
};

/// A scheduled notification as a service reports it.
struct PendingNotification {
    Notification note;
    double secondsFromNow = 0;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    /// Schedules `note`, replacing a pending one with the same id.
    [[nodiscard]] virtual Status schedule(const Notification& note) = 0;
    /// Cancels the notification with this id; cancelling one that is not pending succeeds.
    [[nodiscard]] virtual Status cancel(int id) = 0;
    /// The notifications not yet due, by id.
    virtual std::vector<PendingNotification> pending() const = 0;
};

/// No service: every call fails with the reason.
class UnavailableNotifications final : public NotificationService {
public:
    Status schedule(const Notification&) override { return Status::failure(kWhy); }
    Status cancel(int) override { return Status::failure(kWhy); }
    std::vector<PendingNotification> pending() const override { return {}; }

private:
    static constexpr const char* kWhy = "no notification service on this device";
};

/// Records what is scheduled; due times are read on engine::wallClock(), so `clock +SECONDS` in a
/// driver script brings them closer. `failWith` makes every call fail (a broken service in tests).
class RecordingNotifications final : public NotificationService {
public:
    Status schedule(const Notification& note) override;
    Status cancel(int id) override;
    std::vector<PendingNotification> pending() const override;

    std::string failWith;
    int scheduled = 0;  // calls of schedule that succeeded
    int cancelled = 0;  // calls of cancel that succeeded

private:
    struct Entry {
        Notification note;
        std::uint64_t dueTicks;
    };
    std::vector<Entry> entries_;
};

/// How the desktop service reaches the outliving scheduler; tests swap in their own programs.
struct DesktopSchedulerCommands {
    std::string systemdRun = "systemd-run";
    std::string systemctl = "systemctl";
    std::string notifySend = "notify-send";
    std::string unitPrefix;  // empty: the program's data folder name and "-notify-"
    /// A scheduler command that has not finished after this long is stopped and counts as failed, so
    /// a hung user manager cannot hold the queue (D-Bus gives up on activation only after 25 s).
    std::chrono::milliseconds timeLimit{10000};
};

/// The prefix of the timer units: `unitPrefix`, or the program's data folder name and "-notify-".
std::string unitPrefixOf(const DesktopSchedulerCommands& commands);
/// Longest title or message handed to the scheduler; longer texts are cut (at a character boundary).
inline constexpr std::size_t kMaxNotificationTextBytes = 1024;
/// The argument list that schedules `note` as a transient user timer `unit` (systemd-run's own). The
/// texts come last, after "--", cut to kMaxNotificationTextBytes.
std::vector<std::string> timerCommand(const DesktopSchedulerCommands& commands, const std::string& unit,
                                      const Notification& note, const std::string& appName);
/// The argument list that stops every timer and service unit of notification `id`.
std::vector<std::string> cancelCommand(const DesktopSchedulerCommands& commands, int id);

class DesktopNotifications final : public NotificationService {
public:
    explicit DesktopNotifications(std::string appName, DesktopSchedulerCommands commands = {});
    /// Waits (a few seconds at most) for the scheduler commands still queued, so a cancel made just
    /// before quitting is not lost.
    ~DesktopNotifications() override;

    Status schedule(const Notification& note) override;
    Status cancel(int id) override;
    std::vector<PendingNotification> pending() const override;

    /// Reaps finished scheduler commands, starts the next one, and posts what fell due for the game
    /// itself. The service calls it each frame through a surviving object; tests call it directly.
    void poll();
    /// Waits until every queued scheduler command has finished, up to `limit`.
    void drain(std::chrono::milliseconds limit);

    /// Notifications posted by the game itself, and scheduler commands that failed (for tests, logs).
    int postedHere() const { return postedHere_; }
    int failedCommands() const { return failedCommands_; }
    /// Whether timers are still tried: false once the scheduler program could not be started or did not
    /// answer, or kFailuresBeforeOff timers in a row were refused (nothing known yet: true).
    bool schedulerWorks() const { return schedulerWorks_; }
    static constexpr int kFailuresBeforeOff = 2;

private:
    struct Entry {
        Notification note;
        std::chrono::steady_clock::time_point due;
        bool timerOwned = false;  // the user timer took it: the game must not post it too
        std::uint64_t generation = 0;
    };
    struct Command {
        std::vector<std::string> argv;
        int id = 0;
        std::uint64_t generation = 0;  // the entry a schedule command is for; 0 for a cancel
    };

    // Shared by the desktop and the page (Notifications.cpp): the book of notifications not yet posted.
    /// A new entry for `note`, due after its delay, with the next generation; not yet in the book.
    Entry entryFor(const Notification& note);
    /// Takes every entry of notification `id` out of the book.
    void forget(int id);
    /// Posts what fell due and is the game's to post, and takes it out of the book; an entry whose
    /// timer command has not been answered yet waits for the answer.
    void postDue();
    void ensurePump();

    // Each platform's own (DesktopNotifications.cpp, DesktopNotifications.web.cpp).
    bool awaitingScheduler(const Entry& entry) const;
    void post(const Notification& note);
    void enqueue(Command command);
    void startNext();
    void finished(int status, bool outOfReach);

    std::string appName_;
    DesktopSchedulerCommands commands_;
    std::vector<Entry> entries_;
    std::vector<Command> queue_;
    int runningPid_ = -1;
    Command running_;
    std::chrono::steady_clock::time_point runningSince_;
    std::uint64_t nextGeneration_ = 1;
    int postedHere_ = 0;
    int failedCommands_ = 0;
    bool schedulerWorks_ = true;
    bool schedulerMissingLogged_ = false;
    bool commandFailureLogged_ = false;
    int scheduleFailuresInARow_ = 0;
    bool libnotifyReady_ = false;  // opened and set up (NotifyLibrary.h), at the first post
    bool libnotifyFailed_ = false;
};

/// The process-wide service: a RecordingNotifications until another is installed. Main thread only.
NotificationService& notifications();
/// Makes `service` the process-wide one; null puts a RecordingNotifications back (the default of every
/// ServiceSlot). Notifications switched off are an UnavailableNotifications.
void installNotifications(std::unique_ptr<NotificationService> service);

}  // namespace engine
