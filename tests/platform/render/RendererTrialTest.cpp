#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/AppIdentity.h"
#include "platform/render/RendererTrial.h"

using namespace engine;

namespace {

constexpr long long kNow = 1'800'000'000, kWeek = 7LL * 24 * 3600;

TEST(RendererTrialTest, AKeptTrialReadsBackAsItWas) {
    for (bool software : {true, false}) {
        const RendererTrial trial{"x11 :0 540x960", software,
                                  "llvmpipe: 2.1 ms a full frame against 10.5 ms"};
        const auto back = parseTrial(formatTrial(trial, kNow - 60), kNow, kWeek);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->display, trial.display);
        EXPECT_EQ(back->software, software);
        EXPECT_EQ(back->note, trial.note);
    }
}

// A trial too old, from a clock set back, or a file that is not a trial runs the trial again.
TEST(RendererTrialTest, DoubtfulRecordsAreNotTrusted) {
    const RendererTrial trial{"x11 :0 540x960", true, "figures"};
    EXPECT_FALSE(parseTrial(formatTrial(trial, kNow - kWeek - 1), kNow, kWeek));
    EXPECT_FALSE(parseTrial(formatTrial(trial, kNow + 3600), kNow, kWeek));
    std::string text = formatTrial(trial, kNow);
    for (const std::string& bad :
         {std::string(), std::string("renderer-trial 2\n") + text.substr(text.find('\n') + 1),
          text.substr(0, text.find('\n') + 1) + "soon\nx11 :0 540x960\nsoftware\n",
          text.substr(0, text.find("software")) + "vulkan\n",
          std::string("renderer-trial 1\n1\n\nsoftware\n")})
        EXPECT_FALSE(parseTrial(bad, kNow, kWeek)) << bad;
}

TEST(RendererTrialTest, KeptInTheCacheFolderForItsDisplayOnly) {
    const std::string folder = testing::TempDir() + "renderer-trial-cache";
    std::filesystem::remove_all(folder);
    AppIdentity app = appIdentity();
    const AppIdentity saved = app;
    app.settingPrefix = "TRIALTEST_";
    setAppIdentity(app);
    setenv("TRIALTEST_CACHE_DIR", folder.c_str(), 1);
    EXPECT_EQ(cacheFolder(), folder);
    EXPECT_FALSE(keptTrial("x11 :0 540x960"));
    keepTrial({"x11 :0 540x960", true, "figures"});
    const auto kept = keptTrial("x11 :0 540x960");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->software);
    EXPECT_FALSE(keptTrial("x11 :1 540x960"));  // another display has not been tried
    unsetenv("TRIALTEST_CACHE_DIR");
    setAppIdentity(saved);
    std::filesystem::remove_all(folder);
}

// Only a first start without a GPU sends the trial to a child; a player's choice of renderer and a kept
// outcome start no trial at all.
TEST(RendererTrialTest, OnlyAFirstStartWithoutAGpuRunsTheTrialInAChild) {
    struct Case {
        bool asked, kept, gpu;
        TrialPlan plan;
    };
    for (const Case& c :
         {Case{true, false, false, TrialPlan::LeaveAlone}, Case{true, true, true, TrialPlan::LeaveAlone},
          Case{false, true, false, TrialPlan::UseKept}, Case{false, true, true, TrialPlan::UseKept},
          Case{false, false, true, TrialPlan::InGame}, Case{false, false, false, TrialPlan::InChild}})
        EXPECT_EQ(planTrial(c.asked, c.kept, c.gpu), c.plan) << c.asked << c.kept << c.gpu;
}

// Polls as the game's frames do, up to a few seconds.
bool waitFor(TrialChild& child) {
    for (int i = 0; i < 500; ++i) {
        if (child.poll()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool reaped(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}  // a zombie still takes signals

TEST(RendererTrialTest, AChildsTrialIsReadFromItsOutput) {
    const RendererTrial trial{"x11 :7 540x960", true,
                              "llvmpipe: 1.9 ms a full frame against 9.0 ms for opengl"};
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string why;
    auto child = TrialChild::start({"/usr/bin/printf", "%s", formatTrial(trial, now)}, 5, why);
    ASSERT_TRUE(child) << why;
    ASSERT_TRUE(waitFor(*child));
    ASSERT_TRUE(child->result()) << child->failure();
    EXPECT_EQ(child->result()->display, trial.display);
    EXPECT_TRUE(child->result()->software);
    EXPECT_EQ(child->result()->note, trial.note);
    EXPECT_TRUE(reaped(child->pid()));
}

// A child that fails, writes something else or cannot be started gives no trial, only a reason.
TEST(RendererTrialTest, AFailingChildGivesNoTrial) {
    const std::vector<std::vector<std::string>> failing{
        {"/bin/false"},
        {"/bin/echo", "renderer-trial 1"},
        {"/usr/bin/printf", "renderer-trial 1\n1\nx :0 1x1\nsoftware\n"}};
    for (const auto& argv : failing) {
        std::string why;
        auto child = TrialChild::start(argv, 5, why);
        ASSERT_TRUE(child) << why;
        ASSERT_TRUE(waitFor(*child)) << argv[0];
        EXPECT_FALSE(child->result()) << argv.back();
        EXPECT_FALSE(child->failure().empty()) << argv.back();
        EXPECT_TRUE(reaped(child->pid()));
    }
    std::string why;
    EXPECT_FALSE(TrialChild::start({"/nonexistent/glimmerdrop", "--renderer-trial", "540x960"}, 5, why));
    EXPECT_FALSE(why.empty());
}

// A hanging child is stopped at its time limit, and one still running when the game ends is stopped
// then: neither is left behind.
TEST(RendererTrialTest, AHangingChildIsStoppedAndReaped) {
    std::string why;
    auto late = TrialChild::start({"/bin/sleep", "30"}, 0.2, why);
    ASSERT_TRUE(late) << why;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitFor(*late));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_FALSE(late->result());
    EXPECT_NE(late->failure().find("time limit"), std::string::npos) << late->failure();
    EXPECT_TRUE(reaped(late->pid()));

    auto running = TrialChild::start({"/bin/sleep", "30"}, 60, why);
    ASSERT_TRUE(running) << why;
    const pid_t pid = running->pid();
    EXPECT_FALSE(running->poll());
    running.reset();
    EXPECT_TRUE(reaped(pid));
}

}  // namespace
