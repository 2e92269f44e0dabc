// Judging released chains, points, thawing, the long-chain bonus and the powers, in the level scene.
#include "board/Scores.h"
#include "support/board/BoardFixture.h"

using namespace boardtest;

TEST_F(BoardTest, TwoPlainPiecesClearForMinusFiveEachWithTheScoreFloorAtZero) {
    play();
    paintBoard();
    set(0, 0, 1);
    set(1, 0, 1);
    GlobalValues::Score = 3;
    release({{0, 0}, {1, 0}});
    EXPECT_EQ(marked(), 2);
    frames(1);
    EXPECT_EQ(GlobalValues::Score, 0);
}

TEST_F(BoardTest, AChainOfTwoWithAFrozenOrPowerPieceIsLetGoAndDeselected) {
    for (int kind : {kFrozen, kAreaPower}) {
        SCOPED_TRACE(kind);
        play();
        paintBoard();
        Fruit& a = set(0, 0, 1);
        Fruit& b = set(1, 0, 1, kind);
        release({{0, 0}, {1, 0}});
        EXPECT_EQ(marked(), 0);
        EXPECT_FALSE(a.isSelected);
        EXPECT_FALSE(b.isSelected);
        EXPECT_EQ(b.FruitPower, kind);
        EXPECT_TRUE(GlobalValues::FruitSelect.empty());
        frames(1);
        EXPECT_EQ(GlobalValues::Score, 0);
    }
}

TEST_F(BoardTest, FrozenMembersThawAndThePlainOneScoresTen) {
    play();
    paintBoard();
    Fruit& ice1 = set(0, 0, 2, kFrozen);
    Fruit& ice2 = set(1, 0, 2, kFrozen);
    set(2, 0, 2);
    release({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(ice1.FruitPower, kPlain);
    EXPECT_EQ(ice2.FruitPower, kPlain);
    EXPECT_FALSE(ice1.isDestroy);
    EXPECT_FALSE(ice1.isSelected);
    frames(1);
    EXPECT_EQ(GlobalValues::Score, 10);
    // The thaw burst shows on the next frame step and goes after half a second.
    EXPECT_NE(ice1.gameObject().findChild("thaw"), nullptr);
    frames(40);
    EXPECT_EQ(ice1.gameObject().findChild("thaw"), nullptr);
    EXPECT_FALSE(ice1.gameObject().findChild("frozen")->activeSelf());
}

TEST_F(BoardTest, ThreeFrozenPiecesAllThawForNoPoints) {
    play();
    paintBoard();
    for (int x = 0; x < 3; ++x) set(x, 0, 2, kFrozen);
    release({{0, 0}, {1, 0}, {2, 0}});
    frames(2);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(GlobalValues::Score, 0);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(x, 0).FruitPower, kPlain);
}

TEST_F(BoardTest, LongChainsScoreTwentyEachPlusTheirBonusAndConvertOnePieceOutsideTheChain) {
    struct Case {
        int length, score, kind;
    };
    for (Case c : {Case{6, 220, kAreaPower}, Case{10, 400, kLinePower}, Case{15, 500, kCrossPower}}) {
        SCOPED_TRACE(c.length);
        play();
        paintBoard();
        // A snake through the first columns, bottom to top and back.
        std::vector<std::pair<int, int>> places;
        for (int i = 0; i < c.length; ++i) {
            const int col = i / kRows, row = col % 2 == 0 ? i % kRows : kRows - 1 - i % kRows;
            places.push_back({col, row});
            set(col, row, 1);
        }
        for (auto [col, row] : places) {
            Fruit& f = at(col, row);
            f.isSelected = true;
            GlobalValues::FruitSelect.push_back(f.gameObject());
        }
        frames(1);  // the touch input runs before the pieces: they clear in this same frame
        int converted = 0;
        for (const auto& entry : GlobalValues::FruitMap) {
            const Fruit* f = fruitOf(entry);
            if (!f || f->FruitPower == kPlain) continue;
            ++converted;
            EXPECT_EQ(f->FruitPower, c.kind);
            EXPECT_FALSE(f->isDestroy);
            EXPECT_EQ(f->type, 7);  // outside the chain, keeping its colour
        }
        EXPECT_EQ(converted, 1);
        EXPECT_EQ(GlobalValues::Score, c.score);
    }
}

TEST_F(BoardTest, ConversionOnABoardWithoutAPlainPieceGivesUpAndSaysSo) {
    play();
    for (const auto& entry : GlobalValues::FruitMap) fruitOf(entry)->FruitPower = kFrozen;
    EXPECT_FALSE(Scores::convertRandomPlainPiece(kAreaPower));
    EXPECT_TRUE(logged("no plain piece left to turn into a power piece"));
}

TEST_F(BoardTest, AreaPowerClearsTwoByTwoInACornerAndNineInTheMiddle) {
    struct Case {
        int col, row, cleared;
    };
    for (Case c : {Case{0, 0, 4}, Case{3, 3, 9}}) {
        play();
        paintBoard();
        Fruit& power = set(c.col, c.row, 3, kAreaPower);
        power.isDestroy = true;
        power.Score = 10;
        frames(1);
        EXPECT_EQ(marked(), c.cleared);
        frames(1);
        EXPECT_EQ(GlobalValues::Score, 20 * c.cleared);  // the power piece lies in its own area
    }
}

TEST_F(BoardTest, CrossPowerClearsThirteenOnAFullBoard) {
    play();
    paintBoard();
    set(4, 2, 3, kCrossPower).isDestroy = true;
    frames(1);
    EXPECT_EQ(marked(), 13);
}

TEST_F(BoardTest, LinePowersShownAfterTheStartClearAColumnThenARow) {
    play();
    paintBoard();
    Fruit& first = set(1, 1, 3, kLinePower);
    frames(1);  // the marker shows and fixes the orientation
    Fruit& second = set(5, 4, 3, kLinePower);
    frames(1);
    EXPECT_TRUE(first.verPower);
    EXPECT_FALSE(second.verPower);
    first.isDestroy = true;
    frames(1);
    EXPECT_EQ(marked(), 7);
    for (int y = 0; y < kRows; ++y) EXPECT_TRUE(fruitOf(GlobalValues::FruitMap[1 * kRows + y])->isDestroy);
    frames(40);
    second.isDestroy = true;
    frames(1);
    int inRow = 0;
    for (const auto& entry : GlobalValues::FruitMap)
        if (const Fruit* f = fruitOf(entry); f && f->isDestroy)
            inRow += f->positionMap.y == second.positionMap.y;
    EXPECT_EQ(inRow, 7);
}

TEST_F(BoardTest, APowerInsideAnotherPowersAreaFiresInTheNextFrame) {
    play();
    paintBoard();
    set(3, 3, 3, kAreaPower).isDestroy = true;
    set(4, 4, 3, kCrossPower);  // inside the 3 x 3 block
    frames(2);                  // within one frame or the next, by the order the pieces run in
    // The cross adds its row and column: 9 + (7 + 7 - 1) minus the block's pieces already in them.
    EXPECT_EQ(marked(), 9 + 13 - 5);
}

TEST_F(BoardTest, AMarkedPieceQueuesItsPlaceOnceAndLowersTheUnmarkedPiecesAbove) {
    play();
    paintBoard();
    Fruit& low = at(2, 1);
    Fruit& between = at(2, 3);
    Fruit& high = at(2, 6);
    Fruit& below = at(2, 0);
    at(2, 2).isDestroy = true;
    at(2, 4).isDestroy = true;
    frames(5);  // 5/60 s: not yet 0.1 s
    EXPECT_EQ(GlobalValues::FruitMap.size(), 49u);
    frames(1);
    EXPECT_EQ(GlobalValues::FruitMap.size(), 47u);
    EXPECT_EQ(low.positionMap.y, 1);
    EXPECT_EQ(below.positionMap.y, 0);
    EXPECT_EQ(between.positionMap.y, 2);
    EXPECT_EQ(high.positionMap.y, 4);
}

TEST_F(BoardTest, ThreeClearedPlacesOfOneColumnRefillOnePerFrameAtRisingHeights) {
    play();
    paintBoard();
    for (int y = 0; y < 3; ++y) at(4, y).isDestroy = true;
    frames(6);
    ASSERT_EQ(fruitSpawn::DestroyListPos.size(), 3u);
    const float x = fruitSpawn::localposx[4];
    for (int k = 0; k < 3; ++k) {
        frames(1);
        const Fruit* fresh = fruitOf(GlobalValues::FruitMap.back());
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(GlobalValues::FruitMap.size(), 47u + k);
        EXPECT_EQ(fresh->positionMap, (GridPos{4, float(4 + k)}));
        EXPECT_EQ(fresh->FruitPower, kPlain);
        const engine::Vec3 local = fresh->transform().localPosition();
        EXPECT_FLOAT_EQ(local.x, x);
        // Created this frame at its start height; its body has not stepped yet.
        EXPECT_NEAR(local.y, refillHeight(k), 1e-4);
    }
    frames(1);
    EXPECT_EQ(GlobalValues::FruitMap.size(), 49u);
    // The wave is over: the next new piece of any column starts at 6.5 again.
    at(0, 0).isDestroy = true;
    frames(7);
    EXPECT_NEAR(fruitOf(GlobalValues::FruitMap.back())->transform().localPosition().y, 6.5f, 1e-4);
}

TEST_F(BoardTest, AChainWhosePiecesWereRemovedMeanwhileIsSkipped) {
    play();
    paintBoard();
    set(0, 0, 1);
    set(1, 0, 1);
    set(2, 0, 1);
    for (int x = 0; x < 3; ++x) {
        Fruit& f = at(x, 0);
        f.isSelected = true;
        GlobalValues::FruitSelect.push_back(f.gameObject());
    }
    touch().isHold = true;  // the finger is still down while the two go
    engine::Destroy(at(1, 0).gameObject());
    engine::Destroy(at(2, 0).gameObject());
    frames(1);
    ASSERT_EQ(GlobalValues::FruitSelect.size(), 3u);
    EXPECT_EQ(fruitOf(GlobalValues::FruitSelect[1]), nullptr);
    touch().isHold = false;
    frames(1);
    EXPECT_TRUE(GlobalValues::FruitSelect.empty());
    frames(2);
    // Three members counted, so the chain cleared: the one left scored its 10.
    EXPECT_EQ(GlobalValues::Score, 10);
}

TEST_F(BoardTest, AChainOfTwoWhoseFirstPieceWentStillLetsTheOtherGo) {
    play();
    paintBoard();
    Fruit& a = set(0, 0, 1);
    Fruit& b = set(1, 0, 1, kFrozen);
    for (Fruit* f : {&a, &b}) {
        f->isSelected = true;
        GlobalValues::FruitSelect.push_back(f->gameObject());
    }
    engine::Destroy(a.gameObject());
    frames(1);
    EXPECT_FALSE(b.isSelected);
}
