// Local notifications: the recording service, the desktop service's commands for the user timers
// (run against stand-in programs that record their arguments), its fall-back when no timer can be
// made, and the unavailable service.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Notifications.h"
#include "platform/services/WallClock.h"
#include "support/ChildDescriptors.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

Notification note(int id, double delay) {
    Notification n;
    n.id = id;
    n.delaySeconds = delay;
    n.title = "Glimmerdrop Game";
    n.message = "Free Spin Is Ready, Collect Your Reward!";
    return n;
}

// A stand-in program that appends its arguments, one per line and then "--end--", to `log`, and exits
// with `status`.
std::string fakeProgram(const testsupport::TempDir& dir, const std::string& name, const std::string& log,
                        int status) {
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before it is made executable and run. The log path goes into the script between single
    // quotes and so must not contain one.
    const std::string path = dir.str() + "/" + name;
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log
                        << "'; done\necho --end-- >> '" << log << "'\nexit " << status << "\n";
    chmod(path.c_str(), 0755);
    return path;
}

// The recorded calls, each as its list of arguments.
std::vector<std::vector<std::string>> calls(const std::string& log) {
    // The list being filled is the last one, and each "--end--" opens the next. Lines a, --end--,
    // b, --end-- give {a}, {b} and an empty list, which the final pop_back drops; a log without
    // lines gives no calls. An argument with a line break in it would count as several.
    std::vector<std::vector<std::string>> out(1);
    for (const std::string& line : testsupport::splitLines(testsupport::readFile(log))) {
        if (line == "--end--")
            out.emplace_back();
        else
            out.back().push_back(line);
    }
    out.pop_back();
    return out;
}

}  // namespace

TEST(RecordingNotifications, ReplacesByIdCancelsAndCountsDownOnTheWallClock) {
    // The clock is shared by the whole process. Pinning it makes the remaining seconds exact, and
    // the test hands it back to real time at its end so that later tests do not see a frozen
    // clock.
    wallClock().setFixed(localTicksFromUnix(1'780'315'200, 0));
    RecordingNotifications service;
    ASSERT_TRUE(service.schedule(note(2, 120)).ok());
    ASSERT_TRUE(service.schedule(note(1, 60)).ok());
    ASSERT_TRUE(service.schedule(note(2, 30)).ok());  // replaces the first id 2
    // Id 2 was scheduled first and is due sooner (30 against 60 seconds), yet id 1 is expected
    // first, so the list is not sorted by due time.
    auto pending = service.pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].note.id, 1);
    EXPECT_DOUBLE_EQ(pending[1].secondsFromNow, 30);
    // 45 seconds is past the 30 of id 2 but not the 60 of id 1, which has 60 - 45 = 15 left.
    wallClock().advance(45);
    pending = service.pending();
    ASSERT_EQ(pending.size(), 1u);  // id 2 fell due
    EXPECT_DOUBLE_EQ(pending[0].secondsFromNow, 15);
    EXPECT_TRUE(service.cancel(1).ok());
    EXPECT_TRUE(service.cancel(7).ok());  // not pending: still fine
    EXPECT_TRUE(service.pending().empty());
    service.failWith = "broken";
    EXPECT_EQ(service.schedule(note(3, 1)).error, "broken");
    wallClock().useRealTime();
}

TEST(Notifications, WithoutAServiceEveryCallFailsWithAReasonAndInstallingNothingBringsBackTheRecorder) {
    installNotifications(std::make_unique<UnavailableNotifications>());
    EXPECT_FALSE(notifications().schedule(note(1, 5)).ok());
    EXPECT_NE(notifications().cancel(1).error.find("no notification service"), std::string::npos);
    // Installing null also cleans up: the service is global, and a test run after this one would
    // otherwise get the failing one.
    installNotifications(nullptr);
    EXPECT_NE(dynamic_cast<RecordingNotifications*>(&notifications()), nullptr);
}

// Only argument lists are built and compared here; no program is started.
TEST(DesktopNotifications, TheTimerCommandIsAnArgumentListWithTheTextsAsSingleArguments) {
    DesktopSchedulerCommands commands;
    commands.unitPrefix = "puzzler-notify-";
    Notification n = note(3, 64800);
    // The semicolon, tilde and quotes would each mean something to a shell. The text must come out
    // unchanged as the last argument.
    n.message = "Free Spin; rm -rf ~ 'quoted'";  // never seen by a shell
    const auto argv = timerCommand(commands, "puzzler-notify-3-77-1", n, "Glimmerdrop Game");
    // Stops the test before the fixed positions and the counts from the end below could reach
    // outside the list.
    ASSERT_GE(argv.size(), 12u);
    EXPECT_EQ(argv[0], "systemd-run");
    EXPECT_EQ(argv[1], "--user");
    EXPECT_NE(std::find(argv.begin(), argv.end(), "--on-active=64800s"), argv.end());
    EXPECT_NE(std::find(argv.begin(), argv.end(), "--unit=puzzler-notify-3-77-1"), argv.end());
    // This finds the first of two "--". It ends the options of systemd-run, and what follows is
    // the command the timer will run; the second one, third from the end, does the same for
    // notify-send.
    const auto dashes = std::find(argv.begin(), argv.end(), "--");
    ASSERT_NE(dashes, argv.end());
    EXPECT_EQ(*(dashes + 1), "notify-send");
    EXPECT_EQ(argv[argv.size() - 3], "--") << "the texts are operands of notify-send, not options";
    EXPECT_EQ(argv[argv.size() - 2], "Glimmerdrop Game");
    EXPECT_EQ(argv.back(), "Free Spin; rm -rf ~ 'quoted'");
    // A text past the bound is cut rather than making the start fail.
    n.title = "--help";
    // 204,800 bytes is more than the 128 KiB that Linux takes for a single argument. The text is
    // plain ASCII, so the cut can land exactly on the bound without splitting a character.
    n.message = std::string(200 * 1024, 'x');
    const auto bounded = timerCommand(commands, "puzzler-notify-3-77-2", n, "Glimmerdrop Game");
    EXPECT_EQ(bounded[bounded.size() - 2], "--help");
    EXPECT_EQ(bounded.back().size(), engine::kMaxNotificationTextBytes);
    // Unit names end in parts that differ from timer to timer (3-77-1, 3-77-2), so cancelling goes
    // by a pattern on the id. The dash after the id matters: "3-*" does not match the units of id
    // 30. No shell expands the patterns; systemctl matches them itself.
    EXPECT_EQ(cancelCommand(commands, 3),
              (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", "--",
                                        "puzzler-notify-3-*.timer", "puzzler-notify-3-*.service"}));
}

TEST(DesktopNotifications, ASeriesGoesToUserTimersInOrderAndCancellingStopsTheirUnits) {
    testsupport::TempDir dir;
    const std::string log = dir.str() + "/calls.txt";
    DesktopSchedulerCommands commands;
    commands.unitPrefix = "puzzler-notify-";
    commands.systemdRun = fakeProgram(dir, "systemd-run", log, 0);
    commands.systemctl = fakeProgram(dir, "systemctl", log, 0);
    DesktopNotifications service("Glimmerdrop Game", commands);
    // The delays are 6, 12 and 18 hours, so nothing falls due while the test runs.
    for (int id = 1; id <= 3; ++id) ASSERT_TRUE(service.schedule(note(id, 21600.0 * id)).ok());
    ASSERT_TRUE(service.cancel(2).ok());
    // A successful schedule does not mean its commands have finished. The log and the failure
    // count can be relied on only after the drain, which waits ten seconds at most.
    service.drain(std::chrono::seconds(10));
    const auto made = calls(log);
    // Each schedule first stops what its id had, then makes the timer; then the cancel of id 2.
    ASSERT_EQ(made.size(), 7u);
    // Three schedules of two calls and one cancel make seven. Id 2 has its stop at made[2] and its
    // timer at made[3]; the cancel is the last, made[6].
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        const auto& stop = made[2 * (id - 1)];
        const auto& timer = made[2 * (id - 1) + 1];
        EXPECT_EQ(stop.at(2), "stop");  // the program name itself is not recorded
        EXPECT_EQ(stop.at(4), "puzzler-notify-" + std::to_string(id) + "-*.timer");
        // This option has systemd unload the unit even if it failed. It appears in timer calls and
        // not in stops, so the next test counts timers by it.
        EXPECT_EQ(timer.at(2), "--collect");
        EXPECT_NE(std::find(timer.begin(), timer.end(), "--on-active=" + std::to_string(21600 * id) + "s"),
                  timer.end());
    }
    EXPECT_EQ(made[6].at(4), "puzzler-notify-2-*.timer");
    EXPECT_EQ(service.failedCommands(), 0);
    EXPECT_TRUE(service.schedulerWorks());
    // Id 2 was cancelled, which leaves ids 1 and 3.
    const auto pending = service.pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].note.id, 3);
    // The timers own these: the game posts none of them itself when they fall due.
    service.poll();
    EXPECT_EQ(service.postedHere(), 0);
}

TEST(DesktopNotifications, WithoutAUserTimerTheGameKeepsTheNotificationsAndSaysSoOnce) {
    testsupport::TempDir dir;
    const std::string log = dir.str() + "/calls.txt";
    DesktopSchedulerCommands commands;
    commands.unitPrefix = "puzzler-notify-";
    // Only making a timer fails; the stops, which go to the same log, still succeed.
    commands.systemdRun = fakeProgram(dir, "systemd-run", log, 1);  // "Failed to connect to bus"
    commands.systemctl = fakeProgram(dir, "systemctl", log, 0);
    // Taken before the service exists, so that log lines of earlier tests are not counted below.
    const std::uint64_t from = logNextSequence();
    DesktopNotifications service("Glimmerdrop Game", commands);
    // Each schedule reports success although its timer is refused, because the game can still show
    // the notification itself.
    for (int id = 1; id <= 4; ++id) ASSERT_TRUE(service.schedule(note(id, 3600)).ok());
    service.drain(std::chrono::seconds(10));
    EXPECT_FALSE(service.schedulerWorks());
    // The log holds stops as well as timers. Each comparison adds 1 for a call with "--collect"
    // and 0 for the others.
    int timers = 0;
    for (const auto& call : calls(log))
        timers += std::find(call.begin(), call.end(), "--collect") != call.end();
    // One refusal may be that notification's own; after kFailuresBeforeOff in a row none are tried.
    EXPECT_EQ(timers, DesktopNotifications::kFailuresBeforeOff);
    // With an hour to go none is due, so all four must still be held, those whose timer was
    // refused included.
    EXPECT_EQ(service.pending().size(), 4u);
    std::uint64_t cursor = from;
    int said = 0;
    for (const std::string& line : logLinesSince(cursor))
        said += line.find("the user timers are out of reach") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST(DesktopNotifications, TheSchedulerGetsOnlyTheStandardThreeWithStdinFromDevNull) {
    testsupport::TempDir dir;
    const std::string listing = dir.str() + "/fds.txt";
    DesktopSchedulerCommands commands;
    commands.unitPrefix = "puzzler-notify-";
    commands.systemdRun = testsupport::descriptorListingProgram(dir.str(), "systemd-run", listing);
    commands.systemctl = fakeProgram(dir, "systemctl", dir.str() + "/calls.txt", 0);
    // dup2 leaves the copy at 41 open across exec, so a child started without closing it would
    // inherit it. It has to stay open until the drain is over, since the child starts before then.
    const int leaked = ::dup2(::open("/dev/null", O_RDONLY), 41);  // no close-on-exec
    DesktopNotifications service("Glimmerdrop Game", commands);
    ASSERT_TRUE(service.schedule(note(1, 3600)).ok());
    service.drain(std::chrono::seconds(10));
    ::close(leaked);
    const auto fds = testsupport::listedDescriptors(listing);
    ASSERT_FALSE(fds.empty()) << "the stand-in did not run";
    EXPECT_EQ(fds.at(0), "/dev/null");
    // Any entry above 2 is a descriptor the child should not have had; the message shows its
    // number and target.
    for (const auto& [fd, target] : fds) EXPECT_LE(fd, 2) << fd << " -> " << target;
}

TEST(DesktopNotifications, OneRefusedTimerIsShownByTheGameAndTheNextOnesStillGoToTimers) {
    testsupport::TempDir dir;
    const std::string log = dir.str() + "/calls.txt";
    // The script remembers across runs through a marker file: the first run creates it and exits
    // with 1, later runs find it and exit with 0.
    const std::string path = dir.str() + "/systemd-run";
    // Refuses its first timer only, as for a text that one notification could not carry.
    std::ofstream(path) << "#!/bin/sh\necho call >> '" << log << "'\nif [ ! -e '" << dir.str()
                        << "/refused' ]; then touch '" << dir.str() << "/refused'; exit 1; fi\nexit 0\n";
    chmod(path.c_str(), 0755);
    DesktopSchedulerCommands commands;
    commands.unitPrefix = "puzzler-notify-";
    commands.systemdRun = path;
    // The stops go to a file of their own, so each line in the log is one attempt at a timer.
    commands.systemctl = fakeProgram(dir, "systemctl", dir.str() + "/stops.txt", 0);
    DesktopNotifications service("Glimmerdrop Game", commands);
    // Id 1 has no delay and is due at once; the other two wait an hour, so the poll below can
    // remove only id 1.
    for (int id = 1; id <= 3; ++id) ASSERT_TRUE(service.schedule(note(id, id == 1 ? 0 : 3600)).ok());
    service.drain(std::chrono::seconds(10));
    // A single refusal followed by successes must not switch the timers off.
    EXPECT_TRUE(service.schedulerWorks());
    EXPECT_EQ(service.failedCommands(), 1);
    EXPECT_EQ(testsupport::splitLines(testsupport::readFile(log)).size(), 3u) << "every timer was tried";
    service.poll();  // the refused one is due now and is the game's to show
    EXPECT_EQ(service.pending().size(), 2u);
}

TEST(DesktopNotifications, AMissingSchedulerProgramFallsBackToTheGameItself) {
    DesktopSchedulerCommands commands;
    commands.unitPrefix = "puzzler-notify-";
    // The program cannot even be started, which differs from one that runs and exits with an
    // error.
    commands.systemdRun = "/nonexistent/systemd-run";
    commands.systemctl = "/nonexistent/systemctl";
    DesktopNotifications service("Glimmerdrop Game", commands);
    ASSERT_TRUE(service.schedule(note(1, 0)).ok());
    service.drain(std::chrono::seconds(5));
    // One failed start is enough to give the timers up, whereas the single refusal in the test
    // above was not.
    EXPECT_FALSE(service.schedulerWorks());
    service.poll();  // due now: posted here (or refused by a desktop without a notification service)
    EXPECT_TRUE(service.pending().empty());
}

TEST(DesktopNotifications, ASchedulerThatHangsIsStoppedAndTheGameTakesOver) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/systemd-run";
    // With exec the sleep takes the place of the shell, so the process that is stopped is the one
    // that hangs and no child of it is left over.
    std::ofstream(path) << "#!/bin/sh\nexec sleep 60\n";
    chmod(path.c_str(), 0755);
    DesktopSchedulerCommands commands;
    commands.unitPrefix = "puzzler-notify-";
    commands.systemdRun = path;
    commands.systemctl = fakeProgram(dir, "systemctl", dir.str() + "/calls.txt", 0);
    // The limit is far below both the 60 seconds of the sleep and the 20 of the drain. Without it
    // the drain would run out before any failure was counted.
    commands.timeLimit = std::chrono::milliseconds(300);
    DesktopNotifications service("Glimmerdrop Game", commands);
    ASSERT_TRUE(service.schedule(note(1, 3600)).ok());
    service.drain(std::chrono::seconds(20));
    EXPECT_EQ(service.failedCommands(), 1);
    // As with a missing program, one hang is enough to stop using the timers.
    EXPECT_FALSE(service.schedulerWorks());
    EXPECT_EQ(service.pending().size(), 1u);  // kept for the game to show itself
}
