// Fast swipes: the linking rules run along the whole path the finger took within a frame, and pieces
// already cleared (hidden for their last half second) are not linked.
#include <cmath>

#include "platform/core/Input.h"
#include "support/board/BoardFixture.h"

using namespace boardtest;

namespace {

class FastSwipeTest : public BoardTest {
protected:
    /// Presses at `from`, moves towards `to` by `speed` pixels a frame (one pointer event a frame),
    /// and stops there, still held.
    void swipe(engine::Vec2 from, engine::Vec2 to, float speed) {
        eng().injectPointer(true, false, from);
        frames(1);
        const engine::Vec2 delta = to - from;
        const int steps = std::max(1, static_cast<int>(std::ceil(delta.length() / speed)));
        for (int k = 1; k <= steps; ++k) {
            eng().injectPointer(false, false,
                                from + delta * (static_cast<float>(k) / static_cast<float>(steps)));
            frames(1);
        }
    }
};

}  // namespace

TEST_F(FastSwipeTest, ASwipeAcrossARowOfSevenLinksTheRowAtEverySpeed) {
    for (float speed : {30.0f, 60.0f, 120.0f, 300.0f}) {
        SCOPED_TRACE(speed);
        play();
        paintBoard();
        std::vector<GridPos> row;
        for (int x = 0; x < kColumns; ++x) {
            set(x, 3, 2);
            row.push_back({float(x), 3});
        }
        swipe(screenOf(0, 3), screenOf(6, 3), speed);
        EXPECT_EQ(chain(), row);
        EXPECT_EQ(GlobalValues::Lines.size(), 6u);
        EXPECT_TRUE(touch().isHold);
        lift();
        EXPECT_EQ(marked(), 7);
        EXPECT_GE(GlobalValues::Score, 100);  // at least the bonus of a chain of 7
    }
}

TEST_F(FastSwipeTest, ADiagonalSwipeInOneFrameLinksTheDiagonal) {
    play();
    paintBoard();
    std::vector<GridPos> diagonal;
    for (int k = 0; k < kColumns; ++k) {
        set(k, k, 4);
        diagonal.push_back({float(k), float(k)});
    }
    // The whole diagonal in a single frame: pressed, moved across and still held.
    eng().injectPointer(true, false, screenOf(0, 0));
    eng().injectPointer(false, false, screenOf(6, 6));
    frames(1);
    EXPECT_EQ(chain(), diagonal);
    for (const auto& line : GlobalValues::Lines)
        EXPECT_EQ(std::fabs(line->transform().localEulerAngles().z), 45);
}

TEST_F(FastSwipeTest, EveryMotionEventOfAFrameCountsInItsOrder) {
    play();
    paintBoard();
    // An L: along row 0, then up column 2. The straight line from the first place to the last would
    // cut the corner and cross nothing of the chain's colour.
    for (auto [c, r] : {std::pair{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}) set(c, r, 3);
    eng().injectPointer(true, false, screenOf(0, 0));
    eng().injectPointer(false, false, screenOf(2, 0));
    eng().injectPointer(false, false, screenOf(2, 2));
    eng().injectPointer(false, true, screenOf(2, 2));
    frames(1);
    // Released in the same frame: the whole chain was linked and handed over.
    EXPECT_TRUE(GlobalValues::FruitSelect.empty());
    EXPECT_EQ(marked(), 5);
}

TEST_F(FastSwipeTest, AFastSwipeStillEndsTheDragWhereItCrossesAPieceThatIsNoNeighbour) {
    play();
    paintBoard();
    set(0, 0, 2);
    set(1, 0, 2);
    set(3, 1, 2);  // reached only by a jump
    eng().injectPointer(true, false, screenOf(0, 0));
    eng().injectPointer(false, false, screenOf(3, 1));
    frames(1);
    EXPECT_FALSE(touch().isHold);
    EXPECT_EQ(chain(), (std::vector<GridPos>{{0, 0}, {1, 0}}));
}

TEST_F(FastSwipeTest, ClearedPiecesThatAreStillThereCannotBeLinked) {
    play();
    paintBoard();
    for (int x = 0; x < 6; ++x) set(x, 0, 2);
    std::vector<engine::Vec2> places;
    for (int x = 0; x < 6; ++x) places.push_back(screenOf(x, 0));
    release({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    frames(1);  // cleared: hidden, scored, removed in half a second
    ASSERT_EQ(GlobalValues::Score, 50);
    // From the one visible piece back across the five hidden ones, well within their half second.
    eng().injectPointer(true, false, places[5]);
    frames(1);
    for (int x = 4; x >= 0; --x) {
        eng().injectPointer(false, false, places[x]);
        frames(1);
    }
    EXPECT_EQ(GlobalValues::FruitSelect.size(), 1u);
    lift();
    frames(1);
    EXPECT_EQ(GlobalValues::Score, 50);  // a chain of 1: nothing cleared, no bonus, no conversion
    for (const auto& entry : GlobalValues::FruitMap)
        if (const Fruit* f = fruitOf(entry)) {
            EXPECT_TRUE(f->FruitPower == kPlain || f->FruitPower == kFrozen);
        }
}

TEST_F(FastSwipeTest, AClearedPieceTakesItsSelectionOutlineAndGlowWithIt) {
    play();
    paintBoard();
    for (int x = 0; x < 3; ++x) set(x, 1, 5);
    Fruit& piece = at(1, 1);
    eng().injectPointer(true, false, screenOf(0, 1));
    eng().injectPointer(false, false, screenOf(2, 1));
    frames(1);
    ASSERT_TRUE(piece.FruitPowerEffect[Fruit::kSelectedLook]->activeSelf());
    lift();
    frames(2);
    ASSERT_TRUE(piece.InviRenderer);
    EXPECT_FALSE(piece.FruitPowerEffect[Fruit::kSelectedLook]->activeSelf());
    EXPECT_FALSE(piece.FruitPowerEffect[Fruit::kFrozenSelectedLook]->activeSelf());
}

TEST_F(FastSwipeTest, APressRightAfterABrokenOffDragStartsAChainOfItsOwn) {
    play();
    paintBoard();
    for (int x = 0; x < 3; ++x) set(x, 0, 2);
    set(5, 0, 2);
    for (int x = 0; x < 3; ++x) set(x, 4, 3);
    eng().injectPointer(true, false, screenOf(0, 0));
    eng().injectPointer(false, false, screenOf(2, 0));
    frames(1);
    // Broken off by a jump, lifted and pressed again on another colour within the same frame.
    eng().injectPointer(false, false, screenOf(5, 0));
    eng().injectPointer(false, true, screenOf(5, 0));
    eng().injectPointer(true, false, screenOf(0, 4));
    eng().injectPointer(false, false, screenOf(2, 4));
    frames(1);
    EXPECT_EQ(marked(), 3);  // the first chain, judged alone
    EXPECT_EQ(chain(), (std::vector<GridPos>{{0, 4}, {1, 4}, {2, 4}}));
}

TEST_F(FastSwipeTest, APieceStillFallingInAboveTheFrameCannotBeLinked) {
    play();
    paintBoard();
    at(0, 0).isDestroy = true;
    frames(8);  // its place is refilled by a piece high above the frame
    Fruit* fresh = fruitOf(GlobalValues::FruitMap.back());
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->positionMap, (GridPos{0, 6}));
    ASSERT_GT(fresh->transform().position().y, board().boardClip->y + board().boardClip->h);
    board().redress(*fresh, 2);
    set(1, 6, 2);
    eng().injectPointer(true, false, screenOf(1, 6));
    eng().injectPointer(false, false, engine::Camera::main()->worldToScreen(fresh->transform().position()));
    frames(1);
    EXPECT_EQ(chain(), (std::vector<GridPos>{{1, 6}}));
}
