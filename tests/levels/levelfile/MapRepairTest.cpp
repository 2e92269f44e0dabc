// Level records checked when the level file is read: each bad record is mended from the level table's
// formula for its level, keeping the player's stars and best score where they are in range, with a line
// in the log; a win is then recorded on the right record whatever order the file had.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>

#include "flow/LevelFlowRules.h"
#include "levels/levelfile/FileUtils.h"
#include "levels/levelfile/LevelTable.h"
#include "levels/levelfile/MapRepair.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"
#include "support/levels/SeededRange.h"

using namespace glimmer;
namespace fs = std::filesystem;

namespace {

using testsupport::seeded;

// A played list: level 10 won with 2 stars and 4000 points, level 11 open.
MapList playedList() {
    // The list is made with seed 1 here, while the loads and the comparison list below take seeds
    // 2 and 3.
    MapList maps = generateLevels(LevelLoader::DataLoader, seeded(1));
    // Indexes 0 to 9 are levels 1 to 10. The damage cases that touch a single record use indexes 0
    // to 7, so each of them hits a record that has progress to lose.
    for (int i = 0; i < 10; ++i) {
        maps[i].Locked = false;
        maps[i].Stars = 2;
        maps[i].HightScore = 4000;
    }
    // Index 10 is level 11, open but without a win set here. The load test records its win on this
    // level and expects level 12, which is not opened here, to unlock.
    maps[10].Locked = false;
    return maps;
}

// One way of spoiling a level file. The damage is done to the list in memory before it is saved,
// and the check runs on the record at index level - 1 after the file has been loaded again.
struct RecordCase {
    const char* name;
    // Takes the whole list, so that a case can change the order of the records as well as the
    // values of one.
    std::function<void(MapList&)> damage;
    int level;                              // the level whose record is checked afterwards
    std::function<void(const Map&)> check;  // what the mended record must hold
    const char* logged;                     // a part of the log line
};

// One line holding the part is enough, so other lines written during the load do not matter. An
// empty list gives false.
bool anyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// Every case makes the full round trip: build a played list, damage it, save it, load it, then
// look at the log, the records and a win. The damage therefore has to pass through the file before
// it is mended.
TEST(MapRepair, BadRecordsAreMendedFromTheTableKeepingStarsAndBestScore) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The seconds are captured by value because the returned check runs long after this call has
    // ended. A NaN left in the record would fail too, since NaN equals nothing.
    const auto timeIs = [](float seconds) {
        return [seconds](const Map& m) { EXPECT_EQ(m.LimitTime, seconds); };
    };
    // 2 and 4000 are what playedList gives levels 1 to 10, so this fails if a mended record is
    // replaced whole instead of field by field.
    const auto keptProgress = [](const Map& m) {
        EXPECT_EQ(m.Stars, 2);
        EXPECT_EQ(m.HightScore, 4000);
    };
    const std::vector<RecordCase> cases = {
        {"NaN time", [&](MapList& m) { m[4].LimitTime = nan; }, 5, timeIs(69),
         "level 5 had time limit nan; took the time limit from the level table, kept its stars and best "
         "score"},
        {"infinite time", [&](MapList& m) { m[4].LimitTime = inf; }, 5, timeIs(69), "time limit inf"},
        {"negative time", [](MapList& m) { m[4].LimitTime = -3; }, 5, timeIs(69), "time limit -3"},
        {"zero time", [](MapList& m) { m[4].LimitTime = 0; }, 5, timeIs(69), "time limit 0"},
        {"zero target", [](MapList& m) { m[2].TargetScore = 0; }, 3,
         [](const Map& m) { EXPECT_EQ(m.TargetScore, 1900); }, "level 3 had target 0"},
        {"negative target", [](MapList& m) { m[2].TargetScore = -50; }, 3,
         [](const Map& m) { EXPECT_EQ(m.TargetScore, 1900); }, "target -50"},
        {"colour 0", [](MapList& m) { m[0].Fruits[2] = 0; }, 1,
         [](const Map& m) { EXPECT_EQ(m.Fruits, colourRow(1)); }, "colours 1 2 0 4 5"},
        {"colour 8", [](MapList& m) { m[0].Fruits[4] = 8; }, 1,
         [](const Map& m) { EXPECT_EQ(m.Fruits, colourRow(1)); }, "colours"},
        {"colour -5", [](MapList& m) { m[0].Fruits[0] = -5; }, 1,
         [](const Map& m) { EXPECT_EQ(m.Fruits, colourRow(1)); }, "colours -5"},
        {"stars 99", [](MapList& m) { m[6].Stars = 99; }, 7,
         [](const Map& m) {
             // 99 is cut to the upper bound of 3, while 4000 is in range and has to stay.
             EXPECT_EQ(m.Stars, 3);
             EXPECT_EQ(m.HightScore, 4000);
         },
         "level 7 had stars 99; held the stars at 3, kept its best score"},
        {"stars -2 and best score -7",
         [](MapList& m) {
             // Both values are bad in one record, and the expected text names both, so a single
             // log line has to report them together.
             m[6].Stars = -2;
             m[6].HightScore = -7;
         },
         7,
         [](const Map& m) {
             EXPECT_EQ(m.Stars, 0);
             EXPECT_EQ(m.HightScore, 0);
         },
         "had stars -2, best score -7; held the stars at 0, set the best score to 0"},
        {"duplicate level", [](MapList& m) { m[5].Level = 5; }, 6,
         [&](const Map& m) {
             // With m[5].Level set to 5, two records claim level 5 and none claims level 6. The
             // place decides: index 5 is level 6.
             EXPECT_EQ(m.Level, 6);
             keptProgress(m);  // the record in level 6's place is taken as level 6's
         },
         "level 6 had level number 5"},
        {"missing level", [](MapList& m) { m[7].Level = 0; }, 8, keptProgress, "level 8 had level number 0"},
        {"shuffled order", [](MapList& m) { std::shuffle(m.begin(), m.end(), std::mt19937(7)); }, 10,
         keptProgress, "out of order"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case and once more after the loop, so that nothing FileUtils keeps
        // for a session passes from one case or test to the next.
        FileUtils::resetSession();
        testsupport::TempDir dir;
        fs::create_directories(dir.str() + "/DataFile");
        FileUtils file;
        file.path = levelFilePath(dir.str());
        file.Maps = playedList();
        c.damage(file.Maps);
        ASSERT_TRUE(file.Save().ok());

        // Marked after the save and before the load, so the lines searched come from the load
        // alone.
        std::uint64_t from = engine::logNextSequence();
        LevelListLoad loaded = dataLoaderLoad(dir.str(), seeded(2));
        const std::vector<std::string> lines = engine::logLinesSince(from);
        ASSERT_EQ(loaded.maps.size(), 300u);
        EXPECT_TRUE(anyLineHas(lines, c.logged)) << (lines.empty() ? "no log" : lines.back());
        for (int i = 0; i < 300; ++i) {
            // Index i has to hold level i + 1 even after the shuffled case. The lookups by index
            // below rely on it, so a mismatch ends the test here.
            ASSERT_EQ(loaded.maps[i].Level, i + 1);
            EXPECT_TRUE(recordValuesSound(loaded.maps[i])) << "level " << i + 1;
        }
        c.check(loaded.maps[c.level - 1]);

        // A win of level 11 lands on level 11 and opens level 12.
        EXPECT_TRUE(recordWin(loaded.maps, 11, 5100, 2));
        EXPECT_EQ(loaded.maps[10].Stars, 2);
        EXPECT_EQ(loaded.maps[10].HightScore, 5100);
        EXPECT_FALSE(loaded.maps[11].Locked);
    }
    FileUtils::resetSession();
}

TEST(MapRepair, ASoundListIsLeftAsItIs) {
    MapList maps = playedList();
    // The repair works on the list in place, so a copy is needed to compare with.
    const MapList before = maps;
    EXPECT_TRUE(repairLevelList(maps, generateLevels(LevelLoader::DataLoader, seeded(3))).empty());
    for (int i = 0; i < 300; ++i) EXPECT_EQ(maps[i].TargetScore, before[i].TargetScore);
}

TEST(RecordWin, RecordsInAnyOrderGetTheWinAndTheUnlock) {
    MapList maps = playedList();
    // Level 11 now stands at index 300 - 11 = 289, and index 10 holds level 290. A win stored by
    // index would land on the wrong record.
    std::reverse(maps.begin(), maps.end());  // level 12's record comes before level 11's
    EXPECT_TRUE(recordWin(maps, 11, 5100, 3));
    const Map* won = findMap(maps, 11);
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->Stars, 3);
    EXPECT_EQ(won->HightScore, 5100);
    EXPECT_FALSE(findMap(maps, 12)->Locked);
}
