/*
 * Checks how a level's record turns into the current level's parameters. The tests put a list into
 * GlobalValues::Maps, call setMapinf with a level number and read the static fields back. Those
 * fields outlive a test, so the fixture resets them both before and after it.
 */
#include <gtest/gtest.h>

#include "board/GlobalValues.h"

using namespace glimmer;

namespace {

Map record(int level, int target) {
    Map m;
    m.Level = level;
    m.TargetScore = target;
    m.LimitTime = 61.5f;
    m.Fruits = {2, 3, 4, 5, 6};
    m.Freeze = 2;
    m.Power1 = 1;
    m.Power2 = 3;
    m.HightScore = 900;
    return m;
}

class GlobalValuesTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalValues::resetAll(); }
    void TearDown() override { GlobalValues::resetAll(); }
};

}  // namespace

TEST_F(GlobalValuesTest, ApplyingARecordCopiesItsParametersAndSharesItsColours) {
    GlobalValues::Maps = std::make_shared<MapList>(MapList{record(1, 1700), record(2, 1800)});
    GlobalValues::setMapinf(2);
    EXPECT_EQ(GlobalValues::TargetScore, 1800);
    EXPECT_FLOAT_EQ(GlobalValues::LimitTime, 61.5f);
    EXPECT_EQ(GlobalValues::FreezeFruit, 2);
    EXPECT_EQ(GlobalValues::TypePower1, 1);
    EXPECT_EQ(GlobalValues::TypePower2, 3);
    EXPECT_EQ(GlobalValues::BestScore, 900);
    // Compares addresses, not contents: the colours must be the very list inside the record, here
    // the second one, at index 1.
    EXPECT_EQ(&*GlobalValues::FruitCollect, &(*GlobalValues::Maps)[1].Fruits);
}

TEST_F(GlobalValuesTest, AMissingLevelChangesNothingAndTheFirstOfTwoDuplicatesWins) {
    GlobalValues::setMapinf(1);  // no list at all
    EXPECT_EQ(GlobalValues::TargetScore, 0);
    // With no list, the colours resetAll left stay in place.
    EXPECT_EQ((*GlobalValues::FruitCollect)[4], 8);
    GlobalValues::Maps = std::make_shared<MapList>(MapList{record(3, 100), record(3, 200)});
    GlobalValues::setMapinf(7);
    EXPECT_EQ(GlobalValues::TargetScore, 0);
    GlobalValues::setMapinf(3);
    EXPECT_EQ(GlobalValues::TargetScore, 100);
}
