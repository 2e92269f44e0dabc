// A power cascade over the whole board, once the game has warmed up, takes nothing from the heap: the
// pieces, their looks, popups, bursts and sound objects, the refills and the star granted on the way
// all come from memory the engine keeps.
#include <algorithm>
#include <vector>

#include "flow/GameOver.h"
#include "support/HeapCount.h"
#include "support/board/BoardFixture.h"

namespace boardtest {
namespace {

class CascadeAllocationTest : public BoardTest {
protected:
    /// Every piece a cross, one fired; runs the 90 frames of marking, clearing and refilling.
    void cascade() {
        for (const auto& entry : GlobalValues::FruitMap) fruitOf(entry)->FruitPower = kCrossPower;
        frames(1);  // the markers show
        fruitOf(GlobalValues::FruitMap[24])->isDestroy = true;
        frames(90);
    }
};

TEST_F(CascadeAllocationTest, AWarmedCascadeFrameAllocatesNothing) {
    if (!testsupport::HeapCount::available())
        GTEST_SKIP() << "counts through the sanitizer's allocator hooks";
    // The first cascade of the process fills the pools, the name table and the picture cache; its
    // target has it grant two stars, as the counted one will.
    Map warmUp = levelRecord();
    warmUp.TargetScore = 1300;
    play(warmUp, 300);
    cascade();
    ASSERT_EQ(GameOver::instane->currStarCount, 2);

    // A new level, as after "next level": a new scene and physics world. Its first cascade lets the
    // world's own allocator grow to a cascade's worth of bodies; the second is the one counted. Its
    // target puts the first two stars inside that second cascade.
    Map record = levelRecord();
    record.TargetScore = 2400;
    play(record, 300);
    cascade();
    frames(120);
    const int scoreBefore = GlobalValues::Score;
    ASSERT_EQ(GameOver::instane->currStarCount, 0);
    const std::vector<engine::Ref<engine::GameObject>> before(GlobalValues::FruitMap.begin(),
                                                              GlobalValues::FruitMap.end());

    for (const auto& entry : GlobalValues::FruitMap) fruitOf(entry)->FruitPower = kCrossPower;
    frames(1);
    fruitOf(GlobalValues::FruitMap[24])->isDestroy = true;
    std::uint64_t allocations = 0;
    {
        testsupport::HeapCount count(/*printStacks=*/true);
        frames(90);
        allocations = count.allocations();
    }
    EXPECT_EQ(allocations, 0u);

    // It was a real cascade: every piece cleared for 20 and removed, each place refilled by a new
    // piece, two stars won.
    EXPECT_EQ(GlobalValues::Score - scoreBefore, kBoardPlaces * 20);
    EXPECT_EQ(GameOver::instane->currStarCount, 2);
    EXPECT_TRUE(std::none_of(before.begin(), before.end(), [](const auto& piece) { return bool(piece); }));
    ASSERT_EQ(GlobalValues::FruitMap.size(), static_cast<std::size_t>(kBoardPlaces));
    for (const auto& entry : GlobalValues::FruitMap) EXPECT_EQ(fruitOf(entry)->FruitPower, kPlain);
}

}  // namespace
}  // namespace boardtest
