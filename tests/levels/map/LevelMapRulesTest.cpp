// The level-selection views' arithmetic, without an engine.
#include <gtest/gtest.h>

#include "levels/map/LevelMapRules.h"

using namespace glimmer;

TEST(LevelMapRules, RowsOfFourStartUnderTheFirstButtonOfTheRowAbove) {
    // The arguments are the first button's place, the padding, the buttons in a row and the count.
    // The negative y padding makes rows run downwards.
    const auto p = mapPositions({-1.875f, 2.5f}, {1.25f, -1.2f}, 4, 300);
    ASSERT_EQ(p.size(), 300u);
    EXPECT_FLOAT_EQ(p[0].x, -1.875f);
    EXPECT_FLOAT_EQ(p[3].x, -1.875f + 3 * 1.25f);
    EXPECT_FLOAT_EQ(p[3].y, 2.5f);
    // Button 5 has the x of button 1 and its y plus padding.y; button 6 lies one padding.x beyond it.
    EXPECT_FLOAT_EQ(p[4].x, p[0].x);
    EXPECT_FLOAT_EQ(p[4].y, p[0].y - 1.2f);
    EXPECT_FLOAT_EQ(p[5].x, p[4].x + 1.25f);
    EXPECT_FLOAT_EQ(p[5].y, p[4].y);
    // Index 299 is row 299 / 4 = 74 and column 3, so its y is 2.5 - 88.8 = -86.3 and its x is that
    // of p[3].
    EXPECT_NEAR(p[299].y, 2.5f - 74 * 1.2f, 1e-3f);  // 75 rows
    EXPECT_FLOAT_EQ(p[299].x, p[3].x);
}

TEST(LevelMapRules, OtherRowWidthsAndNoRowWidthStillLayOut) {
    // Seven buttons in rows of three: index 3 starts the second row and index 6 the third.
    const auto three = mapPositions({0, 0}, {1, -1}, 3, 7);
    EXPECT_FLOAT_EQ(three[3].x, 0);
    EXPECT_FLOAT_EQ(three[3].y, -1);
    EXPECT_FLOAT_EQ(three[6].y, -2);
    const auto column = mapPositions({0, 0}, {1, -1}, 0, 3);  // taken as one a row
    EXPECT_FLOAT_EQ(column[2].x, 0);
    EXPECT_FLOAT_EQ(column[2].y, -2);
    EXPECT_TRUE(mapPositions({0, 0}, {1, 1}, 4, 0).empty());
}

TEST(LevelMapRules, ButtonLooksForLockedOpenWonAndDamagedRecords) {
    struct Case {
        bool locked;
        int stars;
        int background;
        std::array<int, 3> shown;
        bool collider;
    };
    // A locked record hides its stars even when it has three. For open ones the count is held to 0
    // to 3, so 7 looks like 3 and -4 like 0. In the expected values -1 means no star picture, 3 a
    // won star and 4 an empty one.
    for (Case c : {Case{true, 0, 0, {-1, -1, -1}, false}, Case{true, 3, 0, {-1, -1, -1}, false},
                   Case{false, 0, 1, {4, 4, 4}, true}, Case{false, 1, 2, {3, 4, 4}, true},
                   Case{false, 2, 2, {3, 3, 4}, true}, Case{false, 3, 2, {3, 3, 3}, true},
                   Case{false, 7, 2, {3, 3, 3}, true}, Case{false, -4, 1, {4, 4, 4}, true}}) {
        SCOPED_TRACE(std::to_string(c.locked) + " " + std::to_string(c.stars));
        const MapButtonLook look = mapButtonLook(c.locked, c.stars);
        EXPECT_EQ(look.background, c.background);
        EXPECT_EQ(look.stars, c.shown);
        EXPECT_EQ(look.collider, c.collider);
    }
}

TEST(LevelMapRules, PopupLinesUseAtLeastTwoDigits) {
    EXPECT_EQ(popupLevelText(7), "LEVEL 07");
    EXPECT_EQ(popupScoreText(0), "HIGH SCORE 00");
    EXPECT_EQ(popupLevelText(123), "LEVEL 123");
    EXPECT_EQ(popupScoreText(4560), "HIGH SCORE 4560");
}

TEST(LevelMapRules, GridSpritesAndContentHeight) {
    EXPECT_EQ(gridStarIndex(true, 2), 0);
    // Open levels use the pictures after the locked one, so 0 stars gives 1 and 3 stars gives 4. A
    // count outside 0 to 3 gives -1.
    for (int stars = 0; stars <= 3; ++stars) EXPECT_EQ(gridStarIndex(false, stars), stars + 1);
    EXPECT_EQ(gridStarIndex(false, 4), -1);
    EXPECT_EQ(gridStarIndex(false, -1), -1);
    EXPECT_FLOAT_EQ(gridContentHeight(300, 4, 236, 26), 75 * 262);
    // 5 / 2 = 2.5 rows of 100 each; rounding up to whole rows would give 300.
    EXPECT_FLOAT_EQ(gridContentHeight(5, 2, 100, 0), 250);  // in floating point, not whole rows
    EXPECT_FLOAT_EQ(gridContentHeight(300, 0, 236, 26), 0);
}

TEST(LevelMapRules, TheCameraTravelsTheDistanceOverTheScrollRange) {
    EXPECT_FLOAT_EQ(cameraYForScroll(-4513, 4513, 90, 9026), 0);
    EXPECT_FLOAT_EQ(cameraYForScroll(4513, 4513, 90, 9026), -90);
    // The scroll runs from -4513 to 4513, so 0 is halfway: (0 + 4513) / 9026 * 90 = 45 downwards.
    // A range of 0, as in the next check, gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(cameraYForScroll(0, 4513, 90, 9026), -45);
    EXPECT_FLOAT_EQ(cameraYForScroll(0, 4513, 90, 0), 0);
}
