// The extra-time offers as the player sees them, rendered head-less over a level: the spin-bonus offer,
// the video offer with its ring half run down, and the announcement of the granted seconds. Each
// picture must be more than a flat frame; they are kept in the test output folder to be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Display.h"
#include "platform/ui/UI.h"
#include "support/PictureCheck.h"
#include "support/flow/FlowAdsTest.h"

using namespace glimmer;

namespace {

class ExtraTimeScreenshot : public flowtest::FlowAdsTest {
protected:
    engine::EngineConfig config() override {
        engine::EngineConfig c = testsupport::quietConfig();
        c.display = true;
        return c;
    }
    void shoot(const std::string& name) {
        const std::filesystem::path dir = GLIMMER_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(dir);
        const std::string path = (dir / ("offer-" + name + ".png")).string();
        ASSERT_TRUE(engine::Display::of(eng())->saveScreenshot(path).ok());
        EXPECT_GT(testsupport::distinctColours(path), 60u) << path << " looks blank";
    }
    void runOut() {
        GlobalValues::Countdown = 0.01f;
        frames(1);
    }
};

}  // namespace

TEST_F(ExtraTimeScreenshot, TheSpinBonusOffer) {
    PlayerInfo::isRewardAvailable = 1;
    PlayerInfo::rewardValue = 45;
    play(12);
    runOut();
    seconds(0.5);
    ASSERT_EQ(offers().openOfferPanel(), "spinBonus");
    shoot("spin-bonus");
}

TEST_F(ExtraTimeScreenshot, TheVideoOfferWithItsRingHalfWayDown) {
    play(12);
    runOut();
    seconds(5);
    ASSERT_EQ(offers().openOfferPanel(), "watchVideo");
    ASSERT_NEAR(offers().adSliderImage->fillAmount, 0.5f, 0.02f);
    shoot("video");
}

TEST_F(ExtraTimeScreenshot, TheFifteenSecondsAnnounced) {
    play(12);
    runOut();
    ASSERT_TRUE(engine::UI::clickButton("showVideoButton"));
    ASSERT_TRUE(videos->finish(engine::VideoResult::Finished));
    seconds(0.6);
    ASSERT_EQ(offers().openOfferPanel(), "extraTime");
    shoot("plus-15");
}
