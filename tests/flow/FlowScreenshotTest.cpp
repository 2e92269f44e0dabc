// The level flow as the player sees it, rendered head-less: a running level, the end screens, the pause
// screen, a tutorial page and the rate prompt. Each picture must be more than a flat frame; they are
// kept in the test output folder to be looked at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "platform/render/Display.h"
#include "platform/ui/UI.h"
#include "support/PictureCheck.h"
#include "support/flow/FlowTestScene.h"

using namespace glimmer;

namespace {

class FlowScreenshot : public flowtest::FlowTest {
protected:
    engine::EngineConfig config() override {
        engine::EngineConfig c = testsupport::quietConfig();
        c.display = true;
        return c;
    }
    void shoot(const std::string& name) {
        const std::filesystem::path dir = GLIMMER_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(dir);
        const std::string path = (dir / ("flow-" + name + ".png")).string();
        ASSERT_TRUE(engine::Display::of(eng())->saveScreenshot(path).ok());
        EXPECT_GT(testsupport::distinctColours(path), 60u) << path << " looks blank";
    }
};

}  // namespace

TEST_F(FlowScreenshot, ARunningLevelWithTheTimeBarAndTwoStars) {
    play(12);
    GlobalValues::Score = 900;
    frames(2);
    seconds(1.2);
    GlobalValues::Countdown = 27.4f;  // yellow by now
    frames(1);
    ASSERT_EQ(controller().currStarCount, 2);
    shoot("running");
}

TEST_F(FlowScreenshot, TheWinScreenWithThreeStars) {
    play(12);
    GlobalValues::Score = 1150;
    frames(3);
    GlobalValues::Score = 1310;
    seconds(6.5);
    ASSERT_TRUE(shown(panels().winScreen));
    ASSERT_TRUE(engine::UI::clickButton("WinShare"));  // with the scripted service: no toast here
    shoot("win");
}

TEST_F(FlowScreenshot, TheLoseScreen) {
    play(12);
    GlobalValues::Score = 420;
    frames(1);
    GlobalValues::Countdown = 0.01f;
    seconds(2);
    ASSERT_TRUE(shown(panels().loseScreen));
    shoot("lose");
}

TEST_F(FlowScreenshot, ThePauseScreen) {
    play(12);
    seconds(0.5);
    panels().pauseScreen->setActive(true);
    GlobalValues::isPause = true;
    seconds(0.5);
    shoot("pause");
}

TEST_F(FlowScreenshot, ATutorialPage) {
    engine::preferences().deleteKey("Tutorial");
    play(1);
    frames(1);
    engine::UI::clickButton("TutorialNext");
    seconds(0.5);
    shoot("tutorial");
}

TEST_F(FlowScreenshot, TheRatePrompt) {
    PlayerInfo::gameOverCounter = 5;
    play(12);
    GlobalValues::Score = 1250;
    seconds(4);
    ASSERT_TRUE(shown(panels().rateWindow));
    shoot("rate");
    ASSERT_TRUE(engine::UI::clickButton("RateYes"));
    seconds(0.5);
    shoot("rate-page");
}

TEST_F(FlowScreenshot, TheShareToastOverTheWinScreen) {
    engine::installShareService(nullptr);  // the desktop service: clipboard and toast
    play(12);
    GlobalValues::Score = 1250;
    seconds(4);
    ASSERT_TRUE(engine::UI::clickButton("WinShare"));
    seconds(0.5);
    shoot("share-toast");
}
