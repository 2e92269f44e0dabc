#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/AppIdentity.h"
#include "platform/render/RendererTrial.h"

using namespace engine;

namespace {

constexpr long long kNow = 1'800'000'000, kWeek = 7LL * 24 * 3600;

TEST(RendererTrialTest, AKeptTrialReadsBackAsItWas) {
    for (bool software : {true, false}) {
        const RendererTrial trial{"x11 :0 540x960", software, "llvmpipe: 2.1 ms a full frame against 10.5 ms"};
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
          text.substr(0, text.find("software")) + "vulkan\n", std::string("renderer-trial 1\n1\n\nsoftware\n")})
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

}  // namespace
