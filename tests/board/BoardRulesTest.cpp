// The board's arithmetic, without an engine.
#include <gtest/gtest.h>

#include "board/BoardRules.h"
#include "board/FxAnimation.h"
#include "board/NumberShow.h"

using namespace glimmer;

// The rows sit on both sides of each step: 5 and 6, 9 and 10, 14 and 15. A popup or sound of -1
// means none. The sound index is the length less two, held at 5 from seven pieces on, so 6 gives 4
// while 7 and 40 both give 5. From 15 only the kind changes; points and popup stay as for 10.
TEST(BoardRules, PointsBonusSoundAndClearingFollowTheChainLength) {
    struct Case {
        int length, pointsEach, bonus, kind, popup, sound;
    };
    for (Case c : {Case{0, 0, 0, 0, -1, -1}, Case{1, 0, 0, 0, -1, -1}, Case{2, -5, 0, 0, -1, 0},
                   Case{3, 10, 0, 0, -1, 1}, Case{4, 10, 0, 0, -1, 2}, Case{5, 10, 0, 0, -1, 3},
                   Case{6, 20, 100, 1, 0, 4}, Case{7, 20, 100, 1, 0, 5}, Case{9, 20, 100, 1, 0, 5},
                   Case{10, 20, 200, 2, 1, 5}, Case{14, 20, 200, 2, 1, 5}, Case{15, 20, 200, 3, 1, 5},
                   Case{40, 20, 200, 3, 1, 5}}) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(pointsPerPiece(c.length), c.pointsEach);
        const ChainBonus b = chainBonus(c.length);
        EXPECT_EQ(b.points, c.bonus);
        EXPECT_EQ(b.kind, c.kind);
        EXPECT_EQ(b.popup, c.popup);
        EXPECT_EQ(chainSoundIndex(c.length), c.sound);
    }
}

// The second argument counts the plain pieces in the chain. It matters only for a pair: (2, 1)
// stays on the board, while (3, 0) clears with no plain piece at all.
TEST(BoardRules, AChainOfTwoClearsOnlyWhenBothArePlainAndThreeAlwaysClear) {
    EXPECT_FALSE(chainClears(1, 1));
    EXPECT_TRUE(chainClears(2, 2));
    EXPECT_FALSE(chainClears(2, 1));
    EXPECT_FALSE(chainClears(2, 0));
    EXPECT_TRUE(chainClears(3, 0));
    EXPECT_TRUE(chainClears(6, 1));
}

// The floor applies to each addition: 3 - 5 would be -2 and becomes 0, while 12 - 5 is left at 7.
TEST(BoardRules, PiecePointsNeverLeaveTheScoreBelowZero) {
    EXPECT_EQ(addPiecePoints(3, -5), 0);
    EXPECT_EQ(addPiecePoints(0, -5), 0);
    EXPECT_EQ(addPiecePoints(12, -5), 7);
    EXPECT_EQ(addPiecePoints(30, 20), 50);
}

// Columns and rows may each differ by at most one. From (0, 0) to (2, 1) the row is near enough,
// but the two columns make it a jump.
TEST(BoardRules, NeighboursIncludeDiagonalsAndTheSamePlaceButNoJumps) {
    EXPECT_TRUE(isNeighbour({3, 3}, {3, 3}));
    EXPECT_TRUE(isNeighbour({3, 3}, {4, 4}));
    EXPECT_TRUE(isNeighbour({3, 3}, {2, 4}));
    EXPECT_TRUE(isNeighbour({0, 0}, {1, 0}));
    EXPECT_FALSE(isNeighbour({3, 3}, {5, 3}));
    EXPECT_FALSE(isNeighbour({3, 3}, {3, 1}));
    EXPECT_FALSE(isNeighbour({0, 0}, {2, 1}));
}

// The same column gives 0 and the same row 90. On a diagonal the sign of the column step times the
// row step decides: opposite signs give 45, equal signs -45. Swapping the two ends flips both
// steps, so the angle stays the same.
TEST(BoardRules, LineAnglesByDirection) {
    EXPECT_EQ(lineAngle({2, 3}, {2, 4}), 0);
    EXPECT_EQ(lineAngle({2, 3}, {3, 3}), 90);
    EXPECT_EQ(lineAngle({3, 2}, {2, 3}), 45);  // (1) * (-1) < 0
    EXPECT_EQ(lineAngle({2, 3}, {3, 2}), 45);
    EXPECT_EQ(lineAngle({3, 3}, {2, 2}), -45);
    EXPECT_EQ(lineAngle({2, 2}, {3, 3}), -45);
}

TEST(BoardRules, PowerAreasOnAFullBoard) {
    // Asks the given rule about every cell of the board and adds up the hits, so a rule that
    // reaches too far shows in the count as well as one that falls short.
    auto count = [](auto inside) {
        int n = 0;
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                n += inside(GridPos{static_cast<float>(x), static_cast<float>(y)});
        return n;
    };
    // A corner keeps 4 cells of the three-by-three area, an edge 6 and an inner cell all 9. The
    // cross has 7 + 7 - 1 = 13, its centre being counted once.
    EXPECT_EQ(count([](GridPos p) { return inArea({0, 0}, p); }), 4);
    EXPECT_EQ(count([](GridPos p) { return inArea({6, 3}, p); }), 6);
    EXPECT_EQ(count([](GridPos p) { return inArea({3, 3}, p); }), 9);
    EXPECT_EQ(count([](GridPos p) { return inCross({2, 5}, p); }), 13);
    EXPECT_EQ(count([](GridPos p) { return inLine({2, 5}, p, true); }), 7);
    // True takes the column of the centre and false its row, so (2, 0) is hit only by the vertical
    // line through (2, 5).
    EXPECT_TRUE(inLine({2, 5}, {2, 0}, true));
    EXPECT_FALSE(inLine({2, 5}, {2, 0}, false));
    EXPECT_TRUE(inLine({2, 5}, {6, 5}, false));
}

// What a blast takes: its area, line or cross; a piece already being cleared only by the area and the
// cross (the line passes it by); plain and frozen pieces take nothing.
TEST(BoardRules, WhatABlastTakes) {
    struct Case {
        int kind;
        bool vertical;
        GridPos p;
        bool clearing, taken;
    };
    const GridPos centre{3, 3};
    // Kind 1 is the area, 2 the line and 3 the cross; 0 and -1 take nothing, even at the centre or
    // next to it. The two line rows with a clearing piece lie on the line itself, so only the
    // clearing flag can turn them down. The first row names Case because the list's type is
    // deduced from it.
    for (Case c : {Case{1, false, {4, 4}, false, true},
                   {1, false, {5, 3}, false, false},
                   {1, false, {3, 3}, true, true},
                   {1, false, {2, 2}, true, true},
                   {2, true, {3, 0}, false, true},
                   {2, true, {0, 3}, false, false},
                   {2, false, {0, 3}, false, true},
                   {2, false, {3, 3}, true, false},
                   {2, false, {6, 3}, true, false},
                   {3, false, {3, 6}, false, true},
                   {3, false, {6, 3}, true, true},
                   {3, false, {4, 4}, false, false},
                   {0, false, {3, 3}, false, false},
                   {-1, false, {3, 4}, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " at " << c.p.x << "," << c.p.y);
        EXPECT_EQ(blastTakes(c.kind, centre, c.vertical, c.p, c.clearing), c.taken);
    }
}

// Starting heights rise by 0.9 a step, 6.5 + 6 * 0.9 = 11.9, and refills by 1.3, 6.5 + 2 * 1.3 =
// 9.1. Both begin at 6.5.
TEST(BoardRules, StartAndRefillHeights) {
    EXPECT_FLOAT_EQ(startHeight(0), 6.5f);
    EXPECT_FLOAT_EQ(startHeight(6), 11.9f);
    EXPECT_FLOAT_EQ(refillHeight(0), 6.5f);
    EXPECT_FLOAT_EQ(refillHeight(1), 7.8f);
    EXPECT_FLOAT_EQ(refillHeight(2), 9.1f);
}

// Forward wraps round, so after index 2 of 3 comes 0, and a count of zero gives 0 instead of a
// division by zero. Backward does not wrap: it stays at 0.
TEST(BoardRules, SelectSoundsCycleForwardAndStopAtZeroGoingBack) {
    EXPECT_EQ(nextSelectSound(0, 3), 1);
    EXPECT_EQ(nextSelectSound(2, 3), 0);
    EXPECT_EQ(nextSelectSound(0, 0), 0);
    EXPECT_EQ(previousSelectSound(2), 1);
    EXPECT_EQ(previousSelectSound(0), 0);
}

// A falling piece has a negative speed, so the sign is turned: -3 gives +60.
TEST(BoardRules, LandingPushIsTwentyTimesTheImpactSpeedUpward) {
    EXPECT_FLOAT_EQ(landingPush(-3), 60);
    EXPECT_FLOAT_EQ(landingPush(0), 0);
}

// In the third list 0, 9, -2 and 8 are all passed over and 5 is drawn. With no usable colour
// anywhere the answer falls back to 1.
TEST(BoardRules, ColoursWithoutASpriteDrawTheFirstUsableColourOfTheList) {
    const std::array<std::int32_t, 5> list{1, 2, 3, 4, 8};
    EXPECT_EQ(drawnType(list, 2), 3);
    EXPECT_EQ(drawnType(list, 4), 1);
    EXPECT_EQ(drawnType({0, 9, 5, -2, 8}, 0), 5);
    EXPECT_EQ(drawnType({8, 8, 8, 8, 8}, 3), 1);
    EXPECT_EQ(drawnType(list, 7), 1);  // an index past the list
}

// Only 20 and 10 have popups of their own here; the penalty and zero share index 0.
TEST(BoardRules, ScorePopupByPoints) {
    EXPECT_EQ(scorePopupIndex(20), 2);
    EXPECT_EQ(scorePopupIndex(10), 1);
    EXPECT_EQ(scorePopupIndex(-5), 0);
    EXPECT_EQ(scorePopupIndex(0), 0);
}

TEST(HudCaptions, CaptionOverTheNumber) {
    EXPECT_EQ(scoreCaption(0), "SCORE\n0");
    EXPECT_EQ(levelCaption(300), "LEVEL\n300");
    EXPECT_EQ(targetCaption(1700), "TARGET\n1700");
}

TEST(FxAnimation, PosesEaseFromStartToEndAndBlend) {
    FxClip clip;
    clip.length = 0.5f;
    clip.scaleFrom = 0.5f;
    clip.scaleTo = 1.5f;
    clip.alphaFrom = 1;
    clip.alphaTo = 0;
    EXPECT_FLOAT_EQ(samplePose(clip, 0).scale, 0.5f);
    EXPECT_FLOAT_EQ(samplePose(clip, 0.5f).scale, 1.5f);
    // A time past the end holds the last pose, so 9 seconds into a half-second clip the alpha is
    // still 0.
    EXPECT_FLOAT_EQ(samplePose(clip, 9).alpha, 0);
    // Halfway through the clip the value is halfway too. Only the ends and the middle are pinned,
    // which leaves the curve between them open.
    EXPECT_FLOAT_EQ(samplePose(clip, 0.25f).alpha, 0.5f);
    const FxPose mid = blendPose({1, 1, 0}, {2, 0, 1}, 0.5f);
    EXPECT_FLOAT_EQ(mid.scale, 1.5f);
    EXPECT_FLOAT_EQ(mid.alpha, 0.5f);
}
