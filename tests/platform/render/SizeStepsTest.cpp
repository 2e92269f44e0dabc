// A picture whose size animates is shown at stepped sizes from rasters made once, copied unscaled, and at
// its exact size once it holds still.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SizeSteps.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/RenderSupport.h"

using namespace engine;
using testsupport::DrawingTest;
using testsupport::fixture;

TEST(SizeSteps, SidesSnapToTheNearestStepWhichGrowsWithTheSize) {
    struct Case {
        float pixels, stepped;
    };
    for (Case c : {Case{0.5f, 1},
                   {3, 4},
                   {6.9f, 6},
                   {31, 32},
                   {33, 32},
                   {35, 36},
                   {99, 96},
                   {101, 104},
                   {1000, 1024}}) {
        SCOPED_TRACE(c.pixels);
        EXPECT_EQ(steppedSide(c.pixels), c.stepped);
        EXPECT_LE(std::fabs(steppedSide(c.pixels) - c.pixels), std::max(1.0f, c.pixels / 16));
    }
}

TEST(SizeSteps, ASizeMovesTheFrameItChangesAndTheNextThenHolds) {
    DrawnSize drawn;
    EXPECT_FALSE(drawn.moving({10, 10}, 1));  // first seen: shown as it is
    EXPECT_TRUE(drawn.moving({12, 12}, 2));
    EXPECT_TRUE(drawn.moving({12, 12}, 3));
    EXPECT_FALSE(drawn.moving({12, 12}, 4));
}

TEST(SizeSteps, ResizingAboutThePivotKeepsThePivotPointWhereItWas) {
    Vec2 corners[3] = {{10, 110}, {110, 110}, {10, 10}};  // 100 x 100, y down
    resizeAbout(corners, {0.5f, 0}, 50, 80);
    EXPECT_FLOAT_EQ(corners[0].x, 35);
    EXPECT_FLOAT_EQ(corners[0].y, 110);  // the bottom middle stays
    EXPECT_FLOAT_EQ(corners[1].x, 85);
    EXPECT_FLOAT_EQ(corners[2].y, 30);
}

TEST_F(DrawingTest, APopThroughManySizesMakesAFewRastersOnceAndTheSecondPopNone) {
    scene().create("Main Camera").add<Camera>();
    GameObject& pop = scene().create("pop");
    pop.add<SpriteRenderer>(Sprite::loadFile(fixture("halves.svg")));
    auto swell = [&] {
        for (int i = 0; i <= 60; ++i) {
            const float s = 0.2f + 0.01f * static_cast<float>(i);  // a size a frame, never the same twice
            pop.transform().setLocalScale({s, s, 1});
            frames(1);
        }
    };
    swell();
    const auto first = stats().texturesCreated;
    EXPECT_LT(first, 30u);  // one raster a frame would be 61
    swell();
    EXPECT_EQ(stats().texturesCreated, first);
    frames(2);  // held still: its exact size
    EXPECT_LE(stats().texturesCreated, first + 1);
}
