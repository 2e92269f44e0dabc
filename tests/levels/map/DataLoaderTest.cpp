/*
 * Checks that the map's and the grid's level loaders, added as scene components, fill their static
 * lists from one file in the data folder. The fixture points that folder at a temporary one, so
 * the first loader has to make the file and the second has to read it. The map's loader has its
 * list as soon as it is added, the grid's after one frame.
 */
#include <gtest/gtest.h>

#include "levels/grid/Data.h"
#include "levels/map/DataLoader.h"
#include "levels/player/PlayerInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace glimmer;

namespace {

class LoaderComponents : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::setDataFolder(dir_.str());
        // Static, so it outlives a test; zeroing it makes the 300 checked later come from this
        // load.
        PlayerInfo::totalLevels = 0;
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::setDataFolder("");
    }
    testsupport::TempDir dir_;
};

}  // namespace

TEST_F(LoaderComponents, TheMapLoaderLoadsWhenCreatedAndRegistersItself) {
    std::uint64_t from = engine::logNextSequence();
    auto& loader = scene().create("Levels").add<DataLoader>();
    EXPECT_EQ(DataLoader::Data.get(), &loader);
    EXPECT_EQ(DataLoader::maps->size(), 300u);
    EXPECT_EQ(PlayerInfo::totalLevels, 300);
    EXPECT_EQ(loader.path, dir_.str() + "/DataFile/MapData.dat");
    EXPECT_EQ(loader.temp[84], loader.temp[0]);  // the colour rows repeat every 84 levels
    const auto lines = engine::logLinesSince(from);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Levels We have: 300"), lines.end());
}

TEST_F(LoaderComponents, TheGridLoaderLoadsWhenItStartsAndReadsTheSameFile) {
    scene().create("Levels").add<DataLoader>();
    const int target5 = (*DataLoader::maps)[4].TargetScore;
    auto& grid = scene().create("Grid").add<Data>();
    // The static list may be empty or left from earlier, but must not be the map's own list.
    EXPECT_TRUE(Data::maps->empty() || Data::maps != DataLoader::maps);
    frames(1);
    ASSERT_EQ(Data::maps->size(), 300u);
    EXPECT_EQ((*Data::maps)[4].TargetScore, target5)
        << "the file made by the map's loader is read, not remade";
    EXPECT_EQ(grid.path, dir_.str() + "/DataFile/MapData.dat");
}
