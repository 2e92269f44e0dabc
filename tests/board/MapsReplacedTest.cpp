// Under AddressSanitizer: the play state's colour list must not point into a level list that is gone.
#include "support/board/BoardFixture.h"

using namespace boardtest;

// The level list may be replaced while a level runs (a reload of the level file, a new selection);
// the running level keeps drawing its own colours, from memory that is still its own.
TEST_F(BoardTest, ReplacingMapsWhileALevelRunsKeepsItsColoursAlive) {
    play(levelRecord({6, 6, 7, 7, 6}));
    std::weak_ptr<MapList> old = GlobalValues::Maps;
    GlobalValues::Maps = std::make_shared<MapList>(MapList{levelRecord({1, 1, 1, 1, 1})});
    EXPECT_FALSE(old.expired());  // held by the colour list
    EXPECT_EQ((*GlobalValues::FruitCollect)[0], 6);
    // Refills draw from the applied record's colours.
    for (int x = 0; x < kColumns; ++x) at(x, 0).isDestroy = true;
    frames(30);
    for (const auto& entry : GlobalValues::FruitMap)
        if (const Fruit* f = fruitOf(entry)) {
            EXPECT_TRUE(f->type == 6 || f->type == 7) << f->type;
        }
    // The next level applies the new list and lets the old one go.
    GlobalValues::level = 1;
    ASSERT_TRUE(eng().loadSceneNow("Play"));
    frames(2);
    EXPECT_EQ((*GlobalValues::FruitCollect)[0], 1);
    EXPECT_TRUE(old.expired());
}
