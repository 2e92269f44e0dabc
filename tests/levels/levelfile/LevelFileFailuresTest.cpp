// The level file when it cannot be used: only damage is set aside and made anew; a file that is merely
// unreadable, or something that is not a file in its place, is left exactly as it was, the game plays
// the generated table in memory, and no save of the run writes over it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "levels/levelfile/FileUtils.h"
#include "levels/levelfile/LevelTable.h"
#include "levels/levelfile/MapListCodec.h"
#include "platform/core/Log.h"
#include "support/AsNobody.h"
#include "support/RunGame.h"
#include "support/TempDir.h"
#include "support/levels/SeededRange.h"

using namespace glimmer;
namespace fs = std::filesystem;

namespace {

using testsupport::seeded;

enum class Expect { KeptInPlace, MovedAside };

struct LevelFileCase {
    const char* name;
    std::function<void(const std::string& path)>
        prepare;  // turns a sound file (level 1 with 3 stars) into the case
    Expect expect;
    bool needsNobody = false;
};

MapList wonLevelOne() {
    MapList maps = generateLevels(LevelLoader::DataLoader, seeded(1));
    maps[0].Stars = 3;
    maps[0].HightScore = 2500;
    maps[1].Locked = false;
    return maps;
}

}  // namespace

TEST(LevelFileFailures, OnlyDamageIsSetAsideAndNothingIsSavedOverTheRest) {
    const std::vector<LevelFileCase> cases = {
        {"mode 000", [](const std::string& path) { fs::permissions(path, fs::perms::none); },
         Expect::KeptInPlace, true},
        {"a directory",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         Expect::KeptInPlace},
        {"a FIFO",
         [](const std::string& path) {
             fs::remove(path);
             ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
         },
         Expect::KeptInPlace},
        {"not a level list",
         [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "not levels"; },
         Expect::MovedAside},
        {"truncated", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); },
         Expect::MovedAside},
    };
    for (const LevelFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        FileUtils::resetSession();
        testsupport::TempDir dir;
        fs::create_directories(dir.str() + "/DataFile");
        FileUtils sound;
        sound.path = levelFilePath(dir.str());
        sound.Maps = wonLevelOne();
        ASSERT_TRUE(sound.Save().ok());
        c.prepare(sound.path);
        const bool wasFile = fs::is_regular_file(sound.path);
        const std::string before = wasFile ? testsupport::readFile(sound.path) : std::string();

        const std::function<std::string()> body = [&] {
            std::string found;
            std::uint64_t from = engine::logNextSequence();
            LevelListLoad loaded = dataLoaderLoad(dir.str(), seeded(2));
            if (loaded.maps.size() != 300u) found += "no 300 levels to play; ";
            if (engine::logLinesSince(from).empty()) found += "nothing was logged; ";
            // A win in this run, saved as the win screen does.
            if (!loaded.maps.empty()) loaded.maps[4].Stars = 1;
            FileUtils save;
            save.path = loaded.path;
            save.Maps = loaded.maps;
            const engine::Status saved = save.Save();
            if (c.expect == Expect::KeptInPlace && saved.ok()) found += "the save went over the file; ";
            if (c.expect == Expect::KeptInPlace && FileUtils::hasPendingSave())
                found += "a refused save is retried; ";
            if (c.expect == Expect::MovedAside && !saved.ok())
                found += "the fresh file was not saved: " + saved.error;
            return found;
        };
        EXPECT_EQ(c.needsNobody ? testsupport::runAsNobody(dir.path(), body) : body(), "");

        int aside = 0;
        for (const auto& entry : fs::directory_iterator(dir.str() + "/DataFile")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("MapData.dat.unreadable-", 0) == 0) {
                ++aside;
                EXPECT_EQ(testsupport::readFile(entry.path().string()), before);
            }
        }
        if (c.expect == Expect::KeptInPlace) {
            EXPECT_EQ(aside, 0);
            if (wasFile) {
                fs::permissions(sound.path, fs::perms(0644));
                EXPECT_EQ(testsupport::readFile(sound.path), before) << "the level file was written over";
            } else {
                EXPECT_FALSE(fs::is_regular_file(sound.path)) << "a file was saved in its place";
            }
        } else {
            EXPECT_EQ(aside, 1);
            FileUtils fresh;
            fresh.path = sound.path;
            const engine::Result<MapList> now = fresh.load();
            ASSERT_TRUE(now.ok()) << now.error();
            EXPECT_EQ(now.value().size(), 300u);
        }
    }
    FileUtils::resetSession();
}

// While a win cannot be written (here a file-size limit makes every save fail), a loader that runs again
// (the level map is made anew on each visit) plays from the unsaved list, not from the older file, so the
// win is neither lost in memory nor written over by the next save.
TEST(LevelFileFailures, ALoaderPlaysFromAWinThatCouldNotBeSavedYet) {
    testsupport::TempDir dir;
    fs::create_directories(dir.str() + "/DataFile");
    FileUtils sound;
    sound.path = levelFilePath(dir.str());
    sound.Maps = wonLevelOne();
    ASSERT_TRUE(sound.Save().ok());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileUtils::resetSession();
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        FileUtils win = sound;
        win.Maps[1].Stars = 2;
        win.Maps[2].Locked = false;
        const bool failed = !win.Save().ok() && FileUtils::hasPendingSave();
        const LevelListLoad again = dataLoaderLoad(dir.str(), seeded(3));
        const bool fromPending =
            again.maps.size() == 300u && again.maps[1].Stars == 2 && !again.maps[2].Locked;
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        const bool written = FileUtils::retryPendingSave().ok() && !FileUtils::hasPendingSave();
        ::_exit(failed && fromPending && written ? 0 : 1 + failed + 2 * fromPending + 4 * written);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    FileUtils reader;
    reader.path = sound.path;
    const engine::Result<MapList> stored = reader.load();
    ASSERT_TRUE(stored.ok()) << stored.error();
    EXPECT_EQ(stored.value()[1].Stars, 2);
}
