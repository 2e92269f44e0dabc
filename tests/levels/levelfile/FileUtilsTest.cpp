/*
 * Saves level lists to real files in a temporary folder and loads them back, checking what
 * survives when the file is absent, damaged or caught in the middle of a save. The fixture points
 * one FileUtils at the level file path; the tests save through it, spoil the file or its last good
 * copy, and load again. Outcomes are read from the result's failure kind, the bytes and names left
 * in the folder, and the log lines added after a noted sequence number. The last test forks a
 * child that saves in a loop and kills it at random delays.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "levels/levelfile/FileUtils.h"
#include "levels/levelfile/MapListCodec.h"
#include "platform/core/Log.h"
#include "platform/store/AtomicFile.h"
#include "support/TempDir.h"

using namespace glimmer;
namespace fs = std::filesystem;

namespace {

// LimitTime and the first fruit follow the index, so a shifted or swapped record shows: index 7
// gives Level 8, LimitTime 68.5 and Fruits {7, 2, 3, 4, 5}. Fields not set here keep the defaults
// of Map.
MapList numberedRecords(int count, int stars) {
    MapList maps(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        maps[i].Level = i + 1;
        maps[i].Stars = stars;
        maps[i].LimitTime = 61.5f + i;
        maps[i].Fruits = {i, 2, 3, 4, 5};
    }
    return maps;
}

// A file that cannot be read comes back as an empty vector, the same as a file of no bytes.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    return engine::readWholeFile(path, 1 << 24).valueOr({});
}

struct LevelFileTest : ::testing::Test {
    testsupport::TempDir dir;
    FileUtils file;
    void SetUp() override {
        // Save fails when the folder is absent, so it has to exist before a test body runs.
        fs::create_directories(dir.str() + "/DataFile");
        file.path = levelFilePath(dir.str());
    }
};

}  // namespace

TEST(LevelFilePath, SitsInTheDataFileFolder) {
    EXPECT_EQ(levelFilePath("/data"), "/data/DataFile/MapData.dat");
}

TEST_F(LevelFileTest, SaveThenLoadGivesTheSameListAndTwoSavesTheSameBytes) {
    file.Maps = numberedRecords(300, 2);
    ASSERT_TRUE(file.Save().ok());
    const std::vector<std::uint8_t> first = fileBytes(file.path);
    // The list is unchanged between the two saves, so a time stamp or random value in the format
    // would show up as differing bytes.
    ASSERT_TRUE(file.Save().ok());
    EXPECT_EQ(fileBytes(file.path), first);

    // This reader has an empty Maps, so the records it returns cannot come from the list held by
    // the saving object.
    FileUtils reader;
    reader.path = file.path;
    const engine::Result<MapList> loaded = reader.load();
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    ASSERT_EQ(loaded.value().size(), 300u);
    EXPECT_EQ(loaded.value()[299].Level, 300);
    EXPECT_EQ(loaded.value()[7].Fruits, (std::array<std::int32_t, 5>{7, 2, 3, 4, 5}));
    EXPECT_TRUE(reader.Maps.empty());  // load returns a new list
}

TEST_F(LevelFileTest, EmptyListSavesAndLoadsEmpty) {
    // Maps was not filled, so this writes a list of no records, which must load as a success and
    // not count as missing or damaged.
    ASSERT_TRUE(file.Save().ok());
    const engine::Result<MapList> loaded = file.load();
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_TRUE(loaded.value().empty());
}

TEST_F(LevelFileTest, MissingFileIsReportedAsMissing) {
    const engine::Result<MapList> loaded = file.load();
    EXPECT_TRUE(loaded.is(engine::Failure::Missing));
    EXPECT_FALSE(loaded.error().empty());
}

// The prefix is matched against the full path, so callers pass it with the folder in front. The
// names are sorted because directory_iterator gives them in no fixed order.
std::vector<std::string> asideNames(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(LevelFileTest, DamagedFileIsMovedAsideUnchangedNotDeleted) {
    const std::vector<std::uint8_t> junk = {0x00, 0x01, 0x02, 0x03};
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the load opens the file.
        std::ofstream(file.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(junk.data()), junk.size());
    }
    // Taken before the load, so that the lines counted below come from this load and not from
    // earlier work in the process.
    const std::uint64_t logFrom = engine::logNextSequence();
    const engine::Result<MapList> loaded = file.load();
    EXPECT_TRUE(loaded.is(engine::Failure::Damaged)) << loaded.error();
    EXPECT_FALSE(fs::exists(file.path));
    const auto aside = asideNames(dir.str() + "/DataFile", file.path + ".unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fileBytes(aside[0]), junk);
    std::uint64_t from = logFrom;
    EXPECT_EQ(engine::logLinesSince(from).size(), 1u);  // logged once, with what was done

    // A second damaged file in the same second gets a name of its own.
    { std::ofstream(file.path, std::ios::binary) << "x"; }
    EXPECT_TRUE(file.load().is(engine::Failure::Damaged));
    EXPECT_EQ(asideNames(dir.str() + "/DataFile", file.path + ".unreadable-").size(), 2u);
    // The first aside is still there, so moving the second file did not replace it.
    EXPECT_TRUE(fs::exists(aside[0]));
}

TEST_F(LevelFileTest, AMissingOrReplacedFileIsPutBackFromItsLastGoodCopy) {
    struct Case {
        const char* name;
        void (*spoil)(const std::string& path);
        const char* logged;
    };
    const Case cases[] = {
        {"deleted", [](const std::string& path) { fs::remove(path); }, "is missing"},
        {"replaced by something else",
         [](const std::string& path) { std::ofstream(path, std::ios::binary) << "not a level list"; },
         "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with a fresh session, so that what the previous case saved or recovered
        // cannot influence this one.
        FileUtils::resetSession();
        file.Maps = numberedRecords(300, 1);
        ASSERT_TRUE(file.Save().ok());
        // The change falls between two saves, so the copy has to follow the second. A copy left at
        // the first would bring back 1 star and fail the check for 3.
        file.Maps[0].Stars = 3;  // a win, saved
        ASSERT_TRUE(file.Save().ok());
        EXPECT_EQ(fileBytes(lastGoodCopyPath(file.path)), fileBytes(file.path));
        c.spoil(file.path);

        std::uint64_t from = engine::logNextSequence();
        const engine::Result<MapList> loaded = file.load();
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        EXPECT_EQ(loaded.value()[0].Stars, 3) << "the saved win is kept";
        EXPECT_EQ(fileBytes(file.path), fileBytes(lastGoodCopyPath(file.path))) << "written back as the file";
        const auto lines = engine::logLinesSince(from);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find("last good copy"), std::string::npos) << lines.back();
    }
    // Without a usable copy the file's own outcome stands.
    fs::remove(file.path);
    { std::ofstream(lastGoodCopyPath(file.path), std::ios::binary) << "also damaged"; }
    // The damaged copy does not change the answer: the level file is absent, so the result is
    // Missing and not Damaged.
    EXPECT_TRUE(file.load().is(engine::Failure::Missing));
    fs::remove(lastGoodCopyPath(file.path));
    EXPECT_TRUE(file.load().is(engine::Failure::Missing));
}

TEST_F(LevelFileTest, SaveIntoAMissingFolderFailsAndSaysSo) {
    file.path = dir.str() + "/nowhere/MapData.dat";
    const engine::Status status = file.Save();
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error.find("nowhere"), std::string::npos) << status.error;
}

// A process saving in a loop is killed at random moments; the file it leaves must always load as one of
// the two lists it was alternating between.
TEST_F(LevelFileTest, KillDuringSaveLeavesTheOldOrTheNewList) {
    // The lists differ in length and in stars, 300 records with 1 star against 301 with 3, so the
    // last record shows whether length and content belong to the same save.
    const MapList older = numberedRecords(300, 1);
    const MapList newer = numberedRecords(301, 3);
    file.Maps = older;
    ASSERT_TRUE(file.Save().ok());
    std::mt19937 rng(99);
    int halfWritten = 0;
    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in this branch until SIGKILL ends it, so it does not run the checks
        // below or the fixture's cleanup of the shared folder.
        if (child == 0) {
            ::close(ready[0]);
            FileUtils writer;
            writer.path = file.path;
            writer.Maps = newer;
            (void)writer.Save();
            (void)!::write(ready[1], "r", 1);  // one save is through: the kill timer starts now
            // The save before the loop wrote the newer list, so round 1 writes the older one and
            // the two keep alternating.
            for (int n = 1;; ++n) {
                writer.Maps = n % 2 ? older : newer;
                (void)writer.Save();
            }
        }
        ::close(ready[1]);
        char started = 0;
        // Blocks until the child's first save has returned. The parent has closed its own write
        // end, so a child that dies early gives a read of 0 and fails here instead of hanging.
        ASSERT_EQ(::read(ready[0], &started, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 8000));
        ::kill(child, SIGKILL);
        // Waiting for the child's end means that nothing is still writing when the folder is
        // searched and the file loaded.
        int status = 0;
        ::waitpid(child, &status, 0);
        // A temporary file left behind shows that this kill landed in the middle of a save (the next
        // save clears it).
        for (const auto& entry : fs::directory_iterator(dir.str() + "/DataFile"))
            halfWritten += entry.path().filename().string().find(".tmp-") != std::string::npos;
        const engine::Result<MapList> loaded = file.load();
        ASSERT_TRUE(loaded.ok()) << "round " << round << ": " << loaded.error();
        ASSERT_TRUE(loaded.value().size() == 300 || loaded.value().size() == 301) << loaded.value().size();
        EXPECT_EQ(loaded.value().back().Stars, loaded.value().size() == 300 ? 1 : 3);
    }
    // Guards the test itself: if none of the 200 kills left a temporary file, the loads above
    // would say nothing about interrupted saves.
    EXPECT_GT(halfWritten, 0) << "kills landed only between saves";
}
