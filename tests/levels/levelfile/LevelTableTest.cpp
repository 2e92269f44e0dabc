/*
 * Pins the numbers of the level table and the rules by which a stored table is kept, migrated or
 * made anew. Generation and migration are called directly with seeded random ranges and checked on
 * both sides of the levels where a formula changes. The loader tests work in a temporary folder
 * that holds no file, a list of 300, 299 or 301 records, a damaged file, or something that blocks
 * the folder. The DataLoader and Data variants use different thresholds and targets, so their
 * expected values must not be mixed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "levels/levelfile/FileUtils.h"
#include "levels/levelfile/LevelTable.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"
#include "support/levels/SeededRange.h"

using namespace glimmer;
namespace fs = std::filesystem;

namespace {

using testsupport::seeded;

// The fixture does not make the DataFile folder. Tests that start without writeFile therefore also
// need the loader to create it, because a plain Save into an absent folder fails.
struct LoaderTest : ::testing::Test {
    testsupport::TempDir dir;
    RandomRange random = seeded(5);

    void writeFile(const MapList& maps) {
        fs::create_directories(dir.str() + "/DataFile");
        FileUtils file;
        file.path = levelFilePath(dir.str());
        file.Maps = maps;
        // A failed assertion in a helper returns from the helper alone; the test that called it
        // goes on, marked as failed.
        ASSERT_TRUE(file.Save().ok());
    }
    // A failed load becomes an empty list, so a check for 300 records also fails when the file is
    // absent or damaged.
    MapList readFile() {
        FileUtils file;
        file.path = levelFilePath(dir.str());
        return file.load().valueOr({});
    }
    std::vector<std::string> logSince(std::uint64_t from) { return engine::logLinesSince(from); }
};

// Old records that differ from anything generation makes, so what migration keeps is visible.
MapList oldRecords(int count) {
    MapList maps(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Stars cycle through 1, 2, 3 and Locked alternates, starting with level 1 locked, which
        // generation does not produce. The other values are constants, such as target 99 and
        // powers 8, 7, 6, that stand out from generated ones.
        maps[i] = {i + 1, 99, 5.0f, {7, 7, 7, 7, 7}, 9, 8, 7, 6, 1 + i % 3, i % 2 == 0, 12345};
    }
    return maps;
}

}  // namespace

TEST(ColourTable, RowsRepeatEvery84LevelsAndMatchTheNamedRows) {
    for (int level = 1; level <= kLevelCount; ++level) {
        // The table is indexed from 0 while colourRow takes a level counted from 1. Level 85 maps
        // to 84 % 84 + 1 = row 1, and level 300 to 299 % 84 + 1 = row 48.
        EXPECT_EQ(colourTable()[level - 1], colourRow(((level - 1) % kColourPeriod) + 1)) << level;
    }
    struct Case {
        int level;
        ColourRow row;
    };
    for (Case c : {Case{1, {1, 2, 3, 4, 5}},
                   {12, {2, 4, 5, 6, 7}},
                   {46, {3, 4, 5, 1, 7}},
                   {57, {1, 2, 5, 4, 7}},
                   {70, {1, 5, 3, 4, 7}},
                   {77, {1, 2, 7, 5, 6}},
                   {84, {1, 2, 3, 5, 4}},
                   {85, {1, 2, 3, 4, 5}},
                   {300, {1, 2, 3, 5, 7}}}) {
        EXPECT_EQ(colourTable()[c.level - 1], c.row) << c.level;
    }
}

TEST(LevelGeneration, LevelMapFormulas) {
    const MapList maps = generateLevels(LevelLoader::DataLoader, seeded(1));
    ASSERT_EQ(maps.size(), 300u);
    struct Case {
        int level;
        int target;
        float time;
        bool locked;
        int power1;
        int power2;
    };
    // Targets are 1600 + 100 * level up to level 21 and 1800 + 100 * level from 22, so 3700 is
    // followed by 4000. Time is 59 + 2 * level, which gives 61 for level 1 and 659 for level 300.
    // The pairs 16/17 and 21/22 sit on either side of the steps for powers and targets.
    for (Case c : {Case{1, 1700, 61, false, 0, 0},
                   {2, 1800, 63, true, 0, 0},
                   {16, 3200, 91, true, 0, 0},
                   {17, 3300, 93, true, 1, 3},
                   {21, 3700, 101, true, 1, 3},
                   {22, 4000, 103, true, 1, 3},
                   {300, 31800, 659, true, 1, 3}}) {
        const Map& m = maps[c.level - 1];
        SCOPED_TRACE(c.level);
        EXPECT_EQ(m.Level, c.level);
        EXPECT_EQ(m.TargetScore, c.target);
        EXPECT_EQ(m.LimitTime, c.time);
        EXPECT_EQ(m.Locked, c.locked);
        EXPECT_EQ(m.Power1, c.power1);
        EXPECT_EQ(m.Power2, c.power2);
        EXPECT_EQ(m.Power3, 0);
        EXPECT_EQ(m.Stars, 0);
        EXPECT_EQ(m.HightScore, 0);
        EXPECT_EQ(m.Fruits, colourRow(c.level));
    }
    // Freeze is fixed from level 22 on. Below that it is drawn at random, so its range is checked
    // in a test of its own.
    for (int level = 22; level <= 300; ++level) EXPECT_EQ(maps[level - 1].Freeze, 5);
}

TEST(LevelGeneration, LevelGridFormulas) {
    const MapList maps = generateLevels(LevelLoader::Data, seeded(1));
    struct Case {
        int level;
        int target;
        bool locked;
        int power1;
        int power2;
    };
    // The grid's steps come earlier than the level map's: targets change from 1600 + 100 * level
    // to 1900 + 100 * level at level 6, so 2100 is followed by 2500, and powers begin at level 12.
    for (Case c : {Case{1, 1700, false, 0, 0},
                   {5, 2100, true, 0, 0},
                   {6, 2500, true, 0, 0},
                   {11, 3000, true, 0, 0},
                   {12, 3100, true, 1, 3},
                   {300, 31900, true, 1, 3}}) {
        const Map& m = maps[c.level - 1];
        SCOPED_TRACE(c.level);
        EXPECT_EQ(m.TargetScore, c.target);
        EXPECT_EQ(m.Locked, c.locked);
        EXPECT_EQ(m.Power1, c.power1);
        EXPECT_EQ(m.Power2, c.power2);
    }
    for (int level = 6; level <= 300; ++level) EXPECT_EQ(maps[level - 1].Freeze, 5);
}

TEST(LevelGeneration, EarlyFreezeIsDrawnFromZeroToTwo) {
    struct Case {
        LevelLoader loader;
        // The last level whose Freeze is random; the levels after it have the fixed value 5.
        int lastEarly;
    };
    for (Case c : {Case{LevelLoader::DataLoader, 21}, {LevelLoader::Data, 5}}) {
        std::array<int, 3> seen{};
        for (unsigned seed = 0; seed < 20; ++seed) {
            const MapList maps = generateLevels(c.loader, seeded(seed));
            for (int level = 1; level <= c.lastEarly; ++level) {
                const int freeze = maps[level - 1].Freeze;
                // This must stop the test before the next line, where the value is used as an
                // index into an array of three.
                ASSERT_TRUE(freeze >= 0 && freeze <= 2) << freeze;
                ++seen[freeze];
            }
        }
        // The smaller case still has 20 seeds * 5 levels = 100 draws, enough to expect each of the
        // three values.
        for (int count : seen) EXPECT_GT(count, 0);  // all three values occur
    }
}

TEST_F(LoaderTest, FirstRunWritesTheTableAndLogsTheCount) {
    const std::uint64_t from = engine::logNextSequence();
    const LevelListLoad loaded = dataLoaderLoad(dir.str(), random);
    EXPECT_EQ(loaded.totalLevels, 300);
    EXPECT_EQ(loaded.path, dir.str() + "/DataFile/MapData.dat");
    ASSERT_EQ(loaded.maps.size(), 300u);
    EXPECT_EQ(loaded.maps[21].TargetScore, 4000);
    EXPECT_EQ(readFile().size(), 300u);
    // The whole list is compared, so a first run may log nothing besides the count; an absent file
    // is not reported as a problem.
    EXPECT_EQ(logSince(from), std::vector<std::string>{"Levels We have: 300"});
}

TEST_F(LoaderTest, FirstRunThroughTheGridUsesItsFormulas) {
    const LevelListLoad loaded = dataLoad(dir.str(), random);
    ASSERT_EQ(loaded.maps.size(), 300u);
    // Level 6 tells the two loaders apart: the grid gives 2500, where the level map's formula
    // gives 1600 + 600 = 2200.
    EXPECT_EQ(loaded.maps[5].TargetScore, 2500);
}

TEST_F(LoaderTest, ExactlyThreeHundredRecordsAreNeverRegenerated) {
    writeFile(oldRecords(300));
    const LevelListLoad loaded = dataLoaderLoad(dir.str(), random);
    ASSERT_EQ(loaded.maps.size(), 300u);
    // A target of 99 and a best score of 12345 can only come from the stored file, so the list was
    // neither generated nor migrated.
    EXPECT_EQ(loaded.maps[0].TargetScore, 99);
    EXPECT_EQ(loaded.maps[0].HightScore, 12345);
}

TEST_F(LoaderTest, MigrationOf299KeepsProgressByPositionAndResetsBestScores) {
    writeFile(oldRecords(299));
    const std::uint64_t from = engine::logNextSequence();
    const LevelListLoad loaded = dataLoaderLoad(dir.str(), random);
    ASSERT_EQ(loaded.maps.size(), 300u);
    std::vector<std::string> counts;
    // Other lines may be logged during a migration, so just the count lines are picked out. Their
    // order shows the size before and after.
    for (const std::string& line : logSince(from))
        if (line.rfind("Levels We have: ", 0) == 0) counts.push_back(line);
    EXPECT_EQ(counts, (std::vector<std::string>{"Levels We have: 299", "Levels We have: 300"}));
    // The old file is kept aside before the migration writes, so the stars it held are never lost.
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.str() + "/DataFile")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("MapData.dat.migrated-", 0) != 0) continue;
        ++kept;
        FileUtils old;
        old.path = entry.path().string();
        // A kept file that does not load counts as 0 records, so this also proves that the old
        // list is still readable.
        EXPECT_EQ(old.load().valueOr({}).size(), 299u);
    }
    EXPECT_EQ(kept, 1);
    const MapList old = oldRecords(299);
    // Stars, Locked and the three powers come from the old record at the same index, while time,
    // fruits and best score are replaced.
    for (int i = 0; i < 299; ++i) {
        const Map& m = loaded.maps[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(m.Level, i + 1);
        EXPECT_EQ(m.Stars, old[i].Stars);
        EXPECT_EQ(m.Locked, old[i].Locked);
        EXPECT_EQ(m.Power1, 8);
        EXPECT_EQ(m.Power2, 7);
        EXPECT_EQ(m.Power3, 6);
        EXPECT_EQ(m.HightScore, 0);
        EXPECT_EQ(m.LimitTime, 61.0f + 2 * i);
        EXPECT_EQ(m.Fruits, colourRow(i + 1));
    }
    // Migrated targets here are 200 below the generated ones: 1500 against 1700 for level 1, and
    // 3800 against 4000 for level 22.
    EXPECT_EQ(loaded.maps[0].TargetScore, 1500);
    EXPECT_EQ(loaded.maps[20].TargetScore, 3500);
    EXPECT_EQ(loaded.maps[21].TargetScore, 3800);
    // Level 300 has no old record to take progress from, so it starts locked, without stars and
    // with the generated powers.
    const Map& last = loaded.maps[299];
    EXPECT_EQ(last.TargetScore, 31600);
    EXPECT_TRUE(last.Locked);
    EXPECT_EQ(last.Stars, 0);
    EXPECT_EQ(last.Power1, 1);
    EXPECT_EQ(last.Power2, 3);
    EXPECT_EQ(readFile().size(), 300u);
}

TEST_F(LoaderTest, MigrationOf301DropsTheLastRecord) {
    writeFile(oldRecords(301));
    const LevelListLoad loaded = dataLoad(dir.str(), random);
    ASSERT_EQ(loaded.maps.size(), 300u);
    // Index 299 has 1 + 299 % 3 = 3 stars in the old list, while a fresh record has 0, so this
    // shows that the record was carried over and the 301st was the one dropped.
    EXPECT_EQ(loaded.maps[299].Stars, oldRecords(301)[299].Stars);
    EXPECT_EQ(loaded.maps[0].TargetScore, 1700);  // the grid's migration target
    EXPECT_EQ(loaded.maps[5].TargetScore, 2500);
}

TEST(LevelMigration, NewRecordsBeyondTheOldListGetFreshProgress) {
    // With an empty old list, each position is beyond its end. Index 10 is level 11, the last
    // without powers, and index 11 is level 12, the first with them.
    const MapList maps = migrateLevels(LevelLoader::Data, {}, seeded(3));
    ASSERT_EQ(maps.size(), 300u);
    EXPECT_FALSE(maps[0].Locked);
    EXPECT_TRUE(maps[1].Locked);
    EXPECT_EQ(maps[10].Power1, 0);
    EXPECT_EQ(maps[11].Power1, 1);
    EXPECT_EQ(maps[11].Power2, 3);
}

TEST_F(LoaderTest, DamagedFileIsMovedAsideAndTheTableMadeAnew) {
    fs::create_directories(dir.str() + "/DataFile");
    {
        std::FILE* f = std::fopen(levelFilePath(dir.str()).c_str(), "wb");
        std::fputs("not levels", f);
        std::fclose(f);
    }
    const LevelListLoad loaded = dataLoaderLoad(dir.str(), random);
    ASSERT_EQ(loaded.maps.size(), 300u);
    EXPECT_EQ(readFile().size(), 300u);
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(dir.str() + "/DataFile")) {
        // The comparison adds 1 for a name that begins with the prefix and 0 otherwise.
        asides += entry.path().filename().string().rfind("MapData.dat.unreadable-", 0) == 0;
    }
    EXPECT_EQ(asides, 1);
}

TEST_F(LoaderTest, UnwritableFolderStillGivesLevelsInMemory) {
    // A file where the DataFile folder belongs: the folder cannot be made, so nothing can be saved.
    {
        std::FILE* f = std::fopen((dir.str() + "/DataFile").c_str(), "wb");
        std::fclose(f);
    }
    const LevelListLoad loaded = dataLoaderLoad(dir.str(), random);
    EXPECT_EQ(loaded.maps.size(), 300u);
}
