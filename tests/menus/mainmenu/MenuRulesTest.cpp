// The menu's arithmetic and the screen-fitting tables, without an engine.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/mainmenu/MenuRules.h"
#include "menus/screenfit/ScreenFitRules.h"

using namespace glimmer;

// The bar gains 0.3 a second: 0.5 and one second give 0.8, and a sixtieth gives 0.005. A fill of 1
// or more is returned as it is, so 1.2 is not pulled back to 1.
TEST(MenuRules, TheLoadingBarJumpsOnlyFromExactlyZeroAndStopsAtOne) {
    EXPECT_FLOAT_EQ(loadingBarStep(0, 0), 0.2f);  // a frame of no time still moves it off zero
    EXPECT_FLOAT_EQ(loadingBarStep(0, 1.0f / 60), 0.005f);
    EXPECT_FLOAT_EQ(loadingBarStep(0.5f, 1), 0.8f);
    EXPECT_FLOAT_EQ(loadingBarStep(1, 1), 1);
    EXPECT_FLOAT_EQ(loadingBarStep(1.2f, 1), 1.2f);
}

TEST(MenuRules, TheBarFillsInAboutThreePointThreeSecondsAtSixtyFrames) {
    float fill = 0;
    int frames = 0;
    // The limit of 1000 frames ends the loop if the bar stops moving. Normally about 200 steps of
    // 0.005 fill it, and the check allows two frames for rounding.
    while (fill < 1 && frames < 1000) {
        fill = loadingBarStep(fill, 1.0f / 60);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 1 / 0.3, 2.0 / 60);
}

TEST(MenuRules, ThePercentageIsTheFillInTwoDigitsWithASign) {
    EXPECT_EQ(loadingPercentText(0), "00%");
    // 0.4 percent shows as 00, and the padding to two digits does not cut the three of 100.
    EXPECT_EQ(loadingPercentText(0.004f), "00%");
    EXPECT_EQ(loadingPercentText(0.5f), "50%");
    EXPECT_EQ(loadingPercentText(1), "100%");
}

TEST(ScreenFitRules, TheRatioFitterFollowsItsThreeBands) {
    struct Case {
        float w, h;
        bool corrects;
        float d;
    };
    // 1080 x 1920: within 0.1 of 1.77. 1080 x 1800: s ~ 0.103 -> x 0.43 (grows by ~0.044).
    // 1200 x 1920 (1.6): x 0.43 (grows ~0.073). 1080 x 2340: x 0.35 (shrinks ~0.139).
    // 768 x 1024: x 0.35 (grows ~0.153). 400 x 1200: beyond 0.8, unchanged d.
    for (Case c : {Case{1080, 1920, false, 0}, Case{1080, 1800, true, -0.0444f},
                   Case{1200, 1920, true, -0.0731f}, Case{1080, 2340, true, 0.1388f},
                   Case{768, 1024, true, -0.1528f}, Case{400, 1200, true, 1.23f}, Case{0, 1920, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // The correction is the height over the width, less 1.77, times the band's factor. For
        // 1080 x 2340 that is (2.1667 - 1.77) x 0.35 = 0.1388, for 1080 x 1800 it is (1.6667 -
        // 1.77) x 0.43 = -0.0444. A negative result enlarges. A width of 0 has no ratio and gets
        // no correction.
        const auto d = ratioFitCorrection(c.w, c.h);
        ASSERT_EQ(d.has_value(), c.corrects);
        if (d) {
            EXPECT_NEAR(*d, c.d, 0.001f);
        }
    }
}

// The heights come in pairs around each limit, such as 800 and 801, because a row includes its
// upper end. The values do not run in one direction: the row from 1561 repeats that from 801.
TEST(ScreenFitRules, EachHeightTakesTheRowThatEndsAtItAndAbove2960NothingChanges) {
    struct Case {
        float h;
        float distance, scale, y;
    };
    for (Case c :
         {Case{480, 89, 1, 0}, Case{800, 89, 1, 0}, Case{801, 84, 0.94f, 0.15f}, Case{1280, 84, 0.94f, 0.15f},
          Case{1281, 78.5f, 0.85f, 0.3f}, Case{1560, 78.5f, 0.85f, 0.3f}, Case{1561, 84, 0.94f, 0.15f},
          Case{1920, 84, 0.94f, 0.15f}, Case{1921, 76, 0.84f, 0.45f}, Case{2160, 76, 0.84f, 0.45f},
          Case{2161, 84, 0.94f, 0.15f}, Case{2560, 84, 0.94f, 0.15f}, Case{2561, 76.5f, 0.84f, 0.45f},
          Case{2960, 76.5f, 0.84f, 0.45f}}) {
        SCOPED_TRACE(c.h);
        const auto fit = heightFit(c.h);
        ASSERT_TRUE(fit.has_value());
        EXPECT_FLOAT_EQ(fit->cameraDistance, c.distance);
        EXPECT_FLOAT_EQ(fit->scale, c.scale);
        EXPECT_FLOAT_EQ(fit->y, c.y);
    }
    EXPECT_FALSE(heightFit(2961).has_value());
    EXPECT_FALSE(heightFit(3000).has_value());
}

TEST(ScreenFitRules, TheBackgroundFitterCoversTheViewOfSizeFiveWithPoint521) {
    // The view counts as 1000 art pixels high, and 1000 / 1920 = 0.5208. The width needs 562.5 /
    // 1080, the same scale, since art and screen have the same shape.
    const engine::Vec3 s = backgroundFitScale({1080, 1920}, 5, {1080, 1920});
    EXPECT_NEAR(s.x, 1000.0f / 1920, 1e-4f);
    EXPECT_NEAR(s.y, 1000.0f / 1920, 1e-4f);
    EXPECT_NEAR(s.x, 0.521f, 0.001f);
    EXPECT_FLOAT_EQ(s.z, 1);
    // Other shapes are covered at the art's own proportions, the overflow cropped, never stretched.
    for (engine::Vec2 screen : {engine::Vec2{1200, 1920}, {1280, 720}, {900, 900}, {1080, 2340}}) {
        const engine::Vec3 fit = backgroundFitScale(screen, 5, {1080, 1920});
        EXPECT_FLOAT_EQ(fit.x, fit.y);
        // On 1280 x 720 the width decides: 1777.8 / 1080 = 1.646 on both axes. The added 0.001
        // absorbs float rounding.
        EXPECT_GE(fit.x * 1080 + 1e-3f, screen.x / screen.y * 1000) << "covers the width";
        EXPECT_GE(fit.y * 1920 + 1e-3f, 1000.0f) << "covers the height";
    }
    // Art without a size would mean a division by zero, so the scale stays 1.
    const engine::Vec3 none = backgroundFitScale({1080, 1920}, 5, {0, 0});
    EXPECT_FLOAT_EQ(none.x, 1);
    EXPECT_FLOAT_EQ(none.y, 1);
}
