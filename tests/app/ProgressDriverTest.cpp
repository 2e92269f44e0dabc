// Progress through the real binary: one game per data folder, and a kill right after a level's end loses
// nothing of what that level changed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "levels/levelfile/FileUtils.h"
#include "platform/store/Preferences.h"
#include "support/AsNobody.h"
#include "support/DriverScripts.h"
#include "support/GameBinaryTest.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

using testsupport::GameRun;
using testsupport::TempDir;

namespace {

// The head-less game with a script fed line by line, so a test can act while it runs.
class RunningGame {
public:
    explicit RunningGame(const std::string& dataDir) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            const char* bin = std::getenv("GLIMMERDROP_BIN");
            ::execl(bin, bin, "--headless", "--script", "-", "--data-dir", dataDir.c_str(), "--seed", "3",
                    nullptr);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toGame_ = in[1];
        fromGame_ = out[0];
    }
    ~RunningGame() {
        if (toGame_ >= 0) ::close(toGame_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fromGame_ >= 0) ::close(fromGame_);
    }
    void send(const std::string& lines) {
        ASSERT_EQ(::write(toGame_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    /// The next line the game prints, waiting up to `seconds`; empty on time-out or end.
    std::string nextLine(int seconds = 120) {
        while (true) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{fromGame_, POLLIN, 0};
            if (::poll(&p, 1, seconds * 1000) <= 0) return {};
            char chunk[4096];
            const ssize_t n = ::read(fromGame_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    /// Ends the script and returns the exit status.
    int finish() {
        ::close(toGame_);
        toGame_ = -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int toGame_ = -1, fromGame_ = -1;
    std::string buffer_;
};

// Paging through the first-time tutorial, then long chains that beat level 1's target.
std::string winLevelOneScript() {
    std::string script = "level 1\nframes 3\n";
    script +=
        "click TutorialNext\nframes 1\nclick TutorialNext\nframes 1\nclick TutorialNext\nframes 1\n"
        "click TutorialPlay\nframes 2\n";
    script += testsupport::longChains(3);
    return script + "seconds 5\n";
}

class ProgressDriverTest : public testsupport::GameBinaryTest {
protected:
    GameRun run(const std::string& script) { return runWithArgs(script, {}); }
    glimmer::MapList storedLevels() {
        glimmer::FileUtils file;
        file.path = glimmer::levelFilePath(dataDir());
        return file.load().valueOr({});
    }
};

}  // namespace

TEST_F(ProgressDriverTest, ASecondCopyOnTheSameFolderExitsAndTheFirstOnesWinSurvives) {
    RunningGame first(dataDir());
    first.send(winLevelOneScript() + "dump\n");
    ASSERT_NE(first.nextLine().find("\"isGameWon\":true"), std::string::npos);

    const GameRun second = run("level 2\nframes 2\ndump\n");
    EXPECT_NE(second.status, 0);
    EXPECT_NE(second.err.find("already running with the data folder"), std::string::npos) << second.err;
    EXPECT_EQ(second.out, "");  // it ran nothing

    EXPECT_EQ(first.finish(), 0);
    const glimmer::MapList maps = storedLevels();
    ASSERT_EQ(maps.size(), 300u);
    EXPECT_GT(maps[0].Stars, 0);
    EXPECT_FALSE(maps[1].Locked);

    // Once the first has gone, the folder is free again.
    EXPECT_EQ(run("frames 1\n").status, 0);
}

TEST_F(ProgressDriverTest, AKillRightAfterALevelEndsKeepsWhatTheLevelChanged) {
    RunningGame game(dataDir());
    game.send("pref BeforeTheKill int 7\n" + winLevelOneScript() + "dump\n");
    ASSERT_NE(game.nextLine().find("\"isGameWon\":true"), std::string::npos);
    game.kill();  // no clean exit: only the save points count

    engine::Preferences stored(dataDir() + "/preferences.sqlite");
    EXPECT_EQ(stored.getInt("Tutorial", -1), 0);  // the tutorial was seen
    EXPECT_EQ(stored.getInt("GAMEOVER", -1), 1);  // the level's end was counted
    EXPECT_EQ(stored.getInt("BeforeTheKill", -1), 7);
    const glimmer::MapList maps = storedLevels();
    ASSERT_EQ(maps.size(), 300u);
    EXPECT_FALSE(maps[1].Locked);
}

// Stored progress is played with when its database can be read but not written: through a journal that
// is a folder, and from a data folder that is read-only. Nothing is saved over it.
TEST_F(ProgressDriverTest, StoredProgressIsPlayedWithWhenItsDatabaseCanOnlyBeRead) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        void (*spoil)(const std::string& folder);
        bool asNobody;  // permissions mean nothing to root
    };
    const Case cases[] = {
        {"a folder in place of its journal",
         [](const std::string& folder) { fs::create_directory(folder + "/preferences.sqlite-journal"); },
         false},
        {"a read-only data folder",
         [](const std::string& folder) {
             fs::permissions(folder + "/preferences.sqlite", fs::perms(0444));
             fs::permissions(folder, fs::perms(0555));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        const std::string folder = (root.path() / "data").string();
        const std::string work = (root.path() / "work").string();
        fs::create_directories(folder);
        fs::create_directories(work);
        {
            engine::Preferences stored(folder + "/preferences.sqlite");
            stored.setInt("Tutorial", 0);
            stored.setInt("themesUnlocked1", 1);
            stored.setInt("consentCheck", 1);
            ASSERT_TRUE(stored.save().ok());
        }
        c.spoil(folder);
        const auto play = [&]() -> std::string {
            const GameRun game =
                testsupport::runGame("level 1\nframes 3\ndump\n", {"--data-dir", folder}, work);
            std::string found;
            if (game.status != 0)
                found += "exit status " + std::to_string(game.status) + ": " + game.err + "; ";
            if (game.out.find("\"Tutorial\":0") == std::string::npos) found += "Tutorial is not 0; ";
            if (game.out.find("\"themesUnlocked1\":1") == std::string::npos) found += "the theme is locked; ";
            if (game.out.find("TutorialNext") != std::string::npos) found += "the tutorial was shown; ";
            if (game.err.find("playing with its stored values") == std::string::npos)
                found += "no line says the stored values are used; ";
            return found;
        };
        EXPECT_EQ(c.asNobody ? testsupport::runAsNobody(root.path(), play) : play(), "");
        fs::permissions(folder, fs::perms(0755));
        fs::permissions(folder + "/preferences.sqlite", fs::perms(0644));
        std::error_code ec;
        fs::remove(folder + "/preferences.sqlite-journal", ec);
        EXPECT_EQ(engine::Preferences(folder + "/preferences.sqlite").getInt("Tutorial", 1), 0)
            << "nothing was saved over the stored values";
    }
}
