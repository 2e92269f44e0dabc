// The driver's `level N` into the level scene and out again to the menu, in process, with the flow's
// test scene standing in for the board: the stored level list is played, the win is written to the
// level file, and reading that file anew finds the next level open.
#include <gtest/gtest.h>

#include <sstream>

#include "app/driver/Driver.h"
#include "levels/map/DataLoader.h"
#include "platform/driver/ScriptDriver.h"
#include "support/flow/FlowTestScene.h"

using namespace glimmer;

namespace {

class DriverFlowTest : public flowtest::FlowTest {};

}  // namespace

TEST_F(DriverFlowTest, LevelOneWonThroughTheDriverIsInTheLevelFileForTheNextRead) {
    std::ostringstream out;
    engine::ScriptDriver driver(eng(), out);
    setUpDriver(driver);
    // Stands in for the board's play: the score the chains would make.
    driver.addCommand("score", [](const engine::ScriptDriver::Args& a) {
        GlobalValues::Score = engine::ScriptDriver::intArg(a, 0, "score");
    });
    std::istringstream script(
        "level 1\nframes 3\nscore 1750\nseconds 5\ndump\nclick WinMenu\nframes 3\ndump\n");
    ASSERT_EQ(driver.run(script, "test"), 0) << out.str();
    std::string first, second;
    std::istringstream dumps(out.str());
    std::getline(dumps, first);
    std::getline(dumps, second);
    EXPECT_NE(first.find("\"scene\":\"Play\""), std::string::npos);
    EXPECT_NE(first.find("\"isGameWon\":true"), std::string::npos) << first;
    EXPECT_NE(first.find("\"timeLabel\":\"Time\\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\"endButtons\":true"), std::string::npos) << first;
    EXPECT_NE(second.find("\"scene\":\"welcome\""), std::string::npos) << second;
    EXPECT_NE(second.find("\"controller\":null"), std::string::npos);

    DataLoader::maps = std::make_shared<MapList>();
    DataLoader::loadLevelList();  // a fresh read of the level file
    ASSERT_EQ(DataLoader::maps->size(), 300u);
    const MapList& maps = *DataLoader::maps;
    EXPECT_FALSE(maps[1].Locked);
    EXPECT_TRUE(maps[2].Locked);
    EXPECT_EQ(maps[0].HightScore, 1750);
    EXPECT_EQ(maps[0].Stars, 1);  // the score jumped to the target in one frame: one star, then the end
}
