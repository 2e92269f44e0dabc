// The system's notifications on the desktop: libnotify, and user timers that outlive the game. The
// browser's are DesktopNotifications.web.cpp.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/core/AppIdentity.h"
#include "platform/core/ChildProcess.h"
#include "platform/core/Log.h"
#include "platform/services/Notifications.h"
#include "platform/services/NotifyLibrary.h"
#include "platform/services/WallClock.h"

namespace engine {
namespace {

// Texts that the outliving scheduler would expand ($VAR, %specifiers) are never handed to it; such a
// notification is posted by the game itself.
bool safeForTimer(const std::string& text) {
    return text.find_first_of("$%") == std::string::npos;
}

// Cuts to whole seconds: 90.7 gives 90, while 0.4, a negative delay, NaN and infinity give 1. The
// cap of 300000000 keeps the cast within even a 32-bit long.
long wholeSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < 1) return 1;  // systemd wants a positive span
    return static_cast<long>(std::min(seconds, 3.0e8));
}

// The program's emblem as the notifications' picture, when its assets have one.
std::string emblemPath() {
    // The path is made absolute because notify-send started by a timer does not run in the game's
    // working directory. No emblem gives an empty string, and callers then leave the icon out.
    const std::string path = appIdentity().assetFolder + "/ui/emblem.svg";
    std::error_code error;
    return std::filesystem::exists(path, error) ? std::filesystem::absolute(path, error).string()
                                                : std::string();
}

}  // namespace

// --- desktop -----------------------------------------------------------------------------------

std::string unitPrefixOf(const DesktopSchedulerCommands& commands) {
    return commands.unitPrefix.empty() ? appIdentity().dataFolderName + "-notify-" : commands.unitPrefix;
}

std::vector<std::string> timerCommand(const DesktopSchedulerCommands& commands, const std::string& unit,
                                      const Notification& note, const std::string& appName) {
    // systemd-run creates a transient timer and service in the user's manager, which is why they
    // survive the game. --collect unloads the unit even after a failure, and AccuracySec=1s
    // replaces systemd's default slack of a minute. The first "--" ends systemd-run's own options,
    // so what follows is the command the timer runs.
    std::vector<std::string> argv{commands.systemdRun,
                                  "--user",
                                  "--quiet",
                                  "--collect",
                                  "--unit=" + unit,
                                  "--description=" + appName + " notification " + std::to_string(note.id),
                                  "--on-active=" + std::to_string(wholeSeconds(note.delaySeconds)) + "s",
                                  "--timer-property=AccuracySec=1s",
                                  "--",
                                  commands.notifySend,
                                  "--app-name=" + appName};
    if (const std::string icon = emblemPath(); !icon.empty()) argv.push_back("--icon=" + icon);
    if (note.sound) argv.push_back("--hint=string:sound-name:message-new-instant");
    // The texts are notify-send's operands, never its options: a title of "--help" is shown as it is.
    argv.push_back("--");
    argv.push_back(cutToBytes(note.title, kMaxNotificationTextBytes));
    argv.push_back(cutToBytes(note.message, kMaxNotificationTextBytes));
    return argv;
}

std::vector<std::string> cancelCommand(const DesktopSchedulerCommands& commands, int id) {
    // The dash before the star keeps ids apart: id 7 gives "7-*", which matches "7-4242-3" but not
    // "70-4242-3". The timer covers a notification still pending, the service one that is just
    // being sent.
    const std::string stem = unitPrefixOf(commands) + std::to_string(id) + "-*";
    return {commands.systemctl, "--user", "--quiet", "stop", "--", stem + ".timer", stem + ".service"};
}

DesktopNotifications::DesktopNotifications(std::string appName, DesktopSchedulerCommands commands)
    : appName_(std::move(appName)), commands_(std::move(commands)) {
    // Resolved once here, so the unit names made in schedule and the pattern made in cancelCommand
    // share one prefix.
    commands_.unitPrefix = unitPrefixOf(commands_);
}

DesktopNotifications::~DesktopNotifications() {
    // Gives queued commands up to five seconds to reach the scheduler, since a timer not yet
    // handed over would be lost with the process.
    drain(std::chrono::seconds(5));
    if (runningPid_ > 0) {
        logWarning("notifications: a scheduler command was still running at exit and was left to finish");
    }
    // Only a successful init is undone; a run that posted nothing itself never opens libnotify for
    // this.
    if (libnotifyReady_) {
        std::string unused;
        notifyLibrary(unused)->uninit();
    }
}

Status DesktopNotifications::schedule(const Notification& note) {
    ensurePump();
    // The stop must be queued before the new timer. Commands run one at a time in queue order, and
    // the stop's pattern also matches the unit made below, so the other order would remove the new
    // timer.
    if (Status cancelled = cancel(note.id); !cancelled.ok()) return cancelled;
    Entry entry = entryFor(note);
    if (schedulerWorks_ && safeForTimer(note.title) && safeForTimer(note.message)) {
        // Id 7 in process 4242 with generation 3 ends in "7-4242-3". The process id separates
        // runs, the generation separates repeated uses of one id within a run.
        const std::string unit = commands_.unitPrefix + std::to_string(note.id) + "-" +
                                 std::to_string(getpid()) + "-" + std::to_string(entry.generation);
        enqueue({timerCommand(commands_, unit, note, appName_), note.id, entry.generation});
        entry.timerOwned = true;  // until the scheduler says otherwise
    }
    entries_.push_back(std::move(entry));
    return Status::success();
}

// Success means the stop is queued, not that it worked; its exit status arrives later in finished.
// Generation 0 marks the command as a cancel there.
Status DesktopNotifications::cancel(int id) {
    ensurePump();
    forget(id);
    // Stops this id's units of earlier runs too: a cancelled series must not fire from anywhere.
    enqueue({cancelCommand(commands_, id), id, 0});
    return Status::success();
}

void DesktopNotifications::enqueue(Command command) {
    queue_.push_back(std::move(command));
    // A negative runningPid_ means no command is running. If one is, poll starts the next after it
    // ends.
    if (runningPid_ < 0) startNext();
}

// A command that cannot be started is finished on the spot and the loop tries the next, so one bad
// start does not hold up the queue. It is taken off the queue first because finished may itself
// remove queued commands.
void DesktopNotifications::startNext() {
    while (runningPid_ < 0 && !queue_.empty()) {
        running_ = std::move(queue_.front());
        queue_.erase(queue_.begin());
        // Their own words go nowhere: a refusal is logged once, by the game, in its own terms.
        ChildStart start;
        start.argv = running_.argv;
        Result<pid_t> pid = startChild(start);
        if (!pid.ok()) {
            finished(-1, pid.is(Failure::Unavailable));
            continue;
        }
        runningPid_ = pid.value();
        runningSince_ = std::chrono::steady_clock::now();
    }
}

// Settles the command in running_. The status is its exit code, or -1 when it could not be
// started, was ended by a signal or gave no answer. Failed cancels are counted in failedCommands_
// but say nothing about the timers, so they leave the run of refusals alone.
void DesktopNotifications::finished(int status, bool outOfReach) {
    const bool ok = status == 0;
    if (!ok) ++failedCommands_;
    const bool isSchedule = running_.generation != 0;
    if (isSchedule) {
        for (Entry& e : entries_)
            if (e.generation == running_.generation) e.timerOwned = ok;
        // Only an unbroken run counts: refused, accepted, refused leaves this at 1.
        scheduleFailuresInARow_ = ok ? 0 : scheduleFailuresInARow_ + 1;
        // One refused timer may be that notification's own trouble; the game shows that one itself. A
        // program that is not there or hangs, or refusals in a row, mean the timers are out of reach.
        if (!ok && schedulerWorks_ && (outOfReach || scheduleFailuresInARow_ >= kFailuresBeforeOff)) {
            schedulerWorks_ = false;
            // Later notifications of this run go straight to the game; what is queued follows them.
            for (Command& c : queue_)
                if (c.generation != 0)
                    for (Entry& e : entries_)
                        if (e.generation == c.generation) e.timerOwned = false;
            // Just the schedule commands go. Queued cancels stay, as timers set earlier may still
            // have to be stopped.
            std::erase_if(queue_, [](const Command& c) { return c.generation != 0; });
        }
    }
    const std::string what = running_.argv.empty()
                                 ? std::string("the scheduler")
                                 : running_.argv[0] + (status < 0 ? " could not be started or did not answer"
                                                                  : " exited with " + std::to_string(status));
    if (!ok && !schedulerWorks_ && !schedulerMissingLogged_) {
        schedulerMissingLogged_ = true;
        logWarning("notifications: the user timers are out of reach (" + what +
                   "); they are shown only while the game runs");
    } else if (!ok && schedulerWorks_ && !commandFailureLogged_) {
        commandFailureLogged_ = true;
        logWarning("notifications: " + what + "; the game shows what it was for itself");
    }
    // Cleared last, because the matching and the log text above still read its generation and
    // argv.
    running_ = {};
}

// Must be called regularly: it collects the running command's result, enforces the time limit,
// starts the next command and then posts what is due. It does not block, except briefly to reap a
// command it has just killed.
void DesktopNotifications::poll() {
    if (runningPid_ > 0) {
        int raw = 0;
        const pid_t done = waitpid(runningPid_, &raw, WNOHANG);
        if (done == runningPid_) {
            runningPid_ = -1;
            finished(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, false);
        } else if (done < 0 && errno != EINTR) {
            // waitpid has lost track of the child, so no exit status can be had and the command
            // counts as failed. EINTR is left for the next poll.
            runningPid_ = -1;
            finished(-1, false);
        } else if (done == 0 && std::chrono::steady_clock::now() - runningSince_ > commands_.timeLimit) {
            logWarning("notifications: " + running_.argv[0] + " did not answer; stopped");
            kill(runningPid_, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait is short, and it keeps the child
            // from staying a zombie.
            waitpid(runningPid_, &raw, 0);
            runningPid_ = -1;
            finished(-1, true);
        }
    }
    // Results are taken in and the next command started before postDue, so it works with the
    // latest timerOwned values.
    if (runningPid_ < 0) startNext();
    postDue();
}

// True only while the entry's command is running or queued. The match is by generation, so a
// cancel for the same id, with generation 0, is not taken for it.
bool DesktopNotifications::awaitingScheduler(const Entry& e) const {
    // A timer command not yet answered: wait for the answer before deciding who posts.
    return e.timerOwned && ((runningPid_ > 0 && running_.generation == e.generation) ||
                            std::any_of(queue_.begin(), queue_.end(),
                                        [&](const Command& c) { return c.generation == e.generation; }));
}

// Returns when nothing is running or queued, or when the limit passes, possibly with a command
// still running. Going through poll means due notifications are also handled meanwhile. The steady
// clock keeps a change of system time from stretching or cutting the wait.
void DesktopNotifications::drain(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while ((runningPid_ > 0 || !queue_.empty()) && std::chrono::steady_clock::now() < until) {
        poll();
        if (runningPid_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void DesktopNotifications::post(const Notification& note) {
    // One failed load or init settles it for the run: later notifications are dropped here without
    // another attempt or warning. A single refused show below does not set this flag.
    if (libnotifyFailed_) return;
    std::string why;
    const NotifyApi* notify = notifyLibrary(why);
    if (!libnotifyReady_) {
        if (!notify || !notify->init(appName_.c_str())) {
            libnotifyFailed_ = true;
            logWarning("notifications: the desktop's notification service could not be reached" +
                       (why.empty() ? std::string() : " (" + why + ")") + "; none are shown");
            return;
        }
        libnotifyReady_ = true;
    }
    const std::string icon = emblemPath();
    NotifyNotification* shown = notify->notification_new(note.title.c_str(), note.message.c_str(),
                                                         icon.empty() ? nullptr : icon.c_str());
    if (note.sound) notify->set_hint_string(shown, "sound-name", "message-new-instant");
    // GLib requires the error to start as null. It is filled in on failure and then ours to free.
    GError* error = nullptr;
    if (!notify->show(shown, &error)) {
        logWarning(std::string("notifications: the desktop refused notification ") + std::to_string(note.id) +
                   ": " + (error ? error->message : "no reason given"));
        if (error) notify->error_free(error);
    } else {
        ++postedHere_;
        log("notification " + std::to_string(note.id) + " shown");
    }
    // Drops our reference on both paths; what the desktop already shows stays on screen.
    notify->object_unref(shown);
}

}  // namespace engine
