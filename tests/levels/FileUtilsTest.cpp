/*
 * Saves and loads the level list in a real temporary folder and checks both the returned records
 * and the bytes on disk. Save() writes the object's Maps, while load() returns a separate result
 * with an outcome, an error text and its own list. The fixture creates the data folder and points
 * a FileUtils at the level file before each of its tests. The last test forks a process that saves
 * in a loop, kills it, and loads what is left, which shows whether a save replaces the file as a
 * whole.
 */
#include "levels/FileUtils.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "levels/MapListCodec.h"
#include "platform/store/AtomicFile.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

using namespace glimmer;
namespace fs = std::filesystem;

namespace {

// Records differ by index, so a lost or shifted one shows, while the star count is the same
// throughout and marks which list a record came from. Index 7, for example, gets Level 8,
// LimitTime 68.5 and Fruits starting with 7.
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

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    return engine::readWholeFile(path, 1 << 24).bytes;
}

struct LevelFileTest : ::testing::Test {
    testsupport::TempDir dir;
    FileUtils file;
    void SetUp() override {
        // Saving does not create a missing folder, so it has to exist before a test calls Save().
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
    ASSERT_TRUE(file.Save().ok());
    // Equal bytes mean that nothing varying, such as a time, goes into the file.
    EXPECT_EQ(fileBytes(file.path), first);

    // A second object with an empty Maps proves that the records came from the disk and not from
    // the saving object's memory.
    FileUtils reader;
    reader.path = file.path;
    const MapLoad loaded = reader.load();
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    ASSERT_EQ(loaded.maps.size(), 300u);
    EXPECT_EQ(loaded.maps[299].Level, 300);
    EXPECT_EQ(loaded.maps[7].Fruits, (std::array<std::int32_t, 5>{7, 2, 3, 4, 5}));
    EXPECT_TRUE(reader.Maps.empty());  // load returns a new list
}

TEST_F(LevelFileTest, EmptyListSavesAndLoadsEmpty) {
    // Maps was never filled, so this writes a file with no records. Loading it is a success,
    // distinct from the Missing outcome of a file that is not there.
    ASSERT_TRUE(file.Save().ok());
    const MapLoad loaded = file.load();
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_TRUE(loaded.maps.empty());
}

TEST_F(LevelFileTest, MissingFileIsReportedAsMissing) {
    const MapLoad loaded = file.load();
    EXPECT_EQ(loaded.outcome, MapLoad::Outcome::Missing);
    EXPECT_FALSE(loaded.error.empty());
}

TEST_F(LevelFileTest, DamagedFileIsMovedAsideUnchangedNotDeleted) {
    const std::vector<std::uint8_t> junk = {0x00, 0x01, 0x02, 0x03};
    { std::ofstream(file.path, std::ios::binary).write(reinterpret_cast<const char*>(junk.data()), junk.size()); }
    // Taken before the load, so that only lines logged by this load are counted below.
    const std::uint64_t logFrom = engine::logNextSequence();
    const MapLoad loaded = file.load();
    EXPECT_EQ(loaded.outcome, MapLoad::Outcome::MovedAside);
    EXPECT_FALSE(fs::exists(file.path));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the rest of the name is left open.
    EXPECT_EQ(loaded.movedTo.rfind(file.path + ".unreadable-", 0), 0u) << loaded.movedTo;
    EXPECT_EQ(fileBytes(loaded.movedTo), junk);
    std::uint64_t from = logFrom;
    EXPECT_EQ(engine::logLinesSince(from).size(), 1u);  // logged once, with what was done

    // A second damaged file in the same second gets a name of its own.
    { std::ofstream(file.path, std::ios::binary) << "x"; }
    // The first load left nothing at the original path, so the new junk stands alone there. Its
    // new name must differ, or the first file set aside would be overwritten.
    const MapLoad again = file.load();
    EXPECT_EQ(again.outcome, MapLoad::Outcome::MovedAside);
    EXPECT_NE(again.movedTo, loaded.movedTo);
    EXPECT_TRUE(fs::exists(loaded.movedTo));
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
    // The lists differ in length and in stars, 300 records with 1 against 301 with 3, so a mixture
    // of the two cannot pass the checks at the end of a round.
    const MapList older = numberedRecords(300, 1);
    const MapList newer = numberedRecords(301, 3);
    file.Maps = older;
    ASSERT_TRUE(file.Save().ok());
    // The fixed seed repeats the same delays on each run, although where a kill lands still
    // depends on the scheduler.
    std::mt19937 rng(99);
    int halfWritten = 0;
    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block: its loop ends only by the kill, so it cannot go on
        // into the test's own checks or remove the shared temporary folder.
        if (child == 0) {
            ::close(ready[0]);
            FileUtils writer;
            writer.path = file.path;
            writer.Maps = newer;
            (void)writer.Save();
            (void)!::write(ready[1], "r", 1);  // one save is through: the kill timer starts now
            for (int n = 1;; ++n) {
                // The list saved before the loop was the newer one, so odd rounds write the older
                // and each save changes the content.
                writer.Maps = n % 2 ? older : newer;
                (void)writer.Save();
            }
        }
        ::close(ready[1]);
        char started = 0;
        // The parent has closed its own write end, so a child that dies early makes this read
        // return 0 instead of blocking forever.
        ASSERT_EQ(::read(ready[0], &started, 1), 1);
        ::close(ready[0]);
        // Gives a delay of 0 to 7999 microseconds after the first complete save.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 8000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A temporary file left behind shows that this kill landed in the middle of a save (the next
        // save clears it).
        for (const auto& entry : fs::directory_iterator(dir.str() + "/DataFile"))
            halfWritten += entry.path().filename().string().find(".tmp-") != std::string::npos;
        // The child has been waited for, so nothing writes any more. A torn file would come back
        // as moved aside and fail here.
        const MapLoad loaded = file.load();
        ASSERT_TRUE(loaded.ok()) << "round " << round << ": " << loaded.error;
        ASSERT_TRUE(loaded.maps.size() == 300 || loaded.maps.size() == 301) << loaded.maps.size();
        EXPECT_EQ(loaded.maps.back().Stars, loaded.maps.size() == 300 ? 1 : 3);
    }
    EXPECT_GT(halfWritten, 0) << "kills landed only between saves";
}
