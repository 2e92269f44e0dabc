// The head-less driver, as a bot or a bug report uses it: the real binary, a script on stdin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/GameBinaryTest.h"
#include "support/JsonCheck.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

using testsupport::GameRun;
using testsupport::JsonCheck;
using testsupport::runGame;
using testsupport::TempDir;
// Runs the game binary from scripts and judges it from outside, by exit status, output lines,
// error text and the files it leaves. Most tests go through run(), which fixes the seed and uses
// the fixture's runWithArgs; a test that needs another data folder or bare arguments calls runGame
// itself, and the display test builds its own shell command. Dumps are searched as plain text, so
// the checks depend on the exact keys and spacing of the printed JSON.
const auto lines = testsupport::splitLines;

namespace {

class DriverTest : public testsupport::GameBinaryTest {
protected:
    GameRun run(const std::string& script, std::vector<std::string> extra = {}) {
        // The seed goes in front, so a test's own arguments follow it. `extra` is a copy, which
        // leaves the caller's list alone.
        extra.insert(extra.begin(), {"--seed", "5"});
        return runWithArgs(script, extra);
    }
};

}  // namespace

TEST_F(DriverTest, AfterThreeHundredFramesTheDumpIsValidJsonNamingTheMenu) {
    const GameRun r = run("frames 300\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    // One dump is one line. The assert also stops the test before `out[0]` is read from an empty
    // list.
    ASSERT_EQ(out.size(), 1u) << r.out;
    EXPECT_TRUE(JsonCheck::valid(out[0])) << out[0];
    EXPECT_NE(out[0].find("\"scene\":\"welcome\""), std::string::npos) << out[0];
    EXPECT_NE(out[0].find("\"frame\":300"), std::string::npos);
    // Matches up to the value's opening quote: the key must hold a string, whatever its text.
    EXPECT_NE(out[0].find("\"loadingPercentageText\":\""), std::string::npos) << out[0];
}

TEST_F(DriverTest, OneScriptWithOneSeedGivesIdenticalDumps) {
    const std::string script = "frames 120\ndump\npref Custom int 3\nclock +3600\nframes 200\ndump\n";
    const GameRun first = run(script);
    TempDir otherData;
    // A data folder of its own, because the first run leaves `Custom` = 3 stored in the fixture's
    // folder. The seed must stay the same as in run().
    const GameRun second =
        runGame(script, {"--data-dir", (otherData.path() / "data").string(), "--seed", "5"}, work_.str());
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(lines(first.out).size(), 2u);
}

TEST_F(DriverTest, ScreenshotWritesAPng) {
    const std::string png = (work_.path() / "out.png").string();
    const GameRun r = run("frames 150\nscreenshot " + png + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = testsupport::readFile(png);
    ASSERT_GT(bytes.size(), 1000u);
    // A PNG starts with one non-text byte, then the letters PNG, hence offset 1. The size check
    // above keeps substr from throwing on an empty file.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST_F(DriverTest, ScriptErrorsNameTheLineAndFail) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c :
         {Case{"frames 2\n# fine\nfly away\n", "stdin:3: unknown command 'fly'"},
          Case{"frames x\n", "stdin:1: frame count must be a whole number"},
          Case{"load nowhere\n", "stdin:1: no scene named 'nowhere'"},
          Case{"frames 1\npref K bool 1\n", "stdin:2: pref type must be int, float or string"},
          Case{"key home\n", "stdin:1: unknown key 'home'"},
          Case{"frames 1\nclick Nothing Here\n",
               "stdin:2: no active, interactable button named 'Nothing Here'"}}) {
        const GameRun r = run(c.script);
        EXPECT_NE(r.status, 0) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(DriverTest, PrefsSetByTheScriptShowInTheDumpAndReachTheFileOnExit) {
    const GameRun r = run("pref Greeting string hello there\npref Volume float 0.5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"Greeting\":\"hello there\""), std::string::npos) << r.out;
    // A second process on the same folder sets nothing itself, so the greeting can only come from
    // the file.
    const GameRun again = run("dump\n");
    EXPECT_NE(again.out.find("\"Greeting\":\"hello there\""), std::string::npos) << again.out;
}

TEST_F(DriverTest, UnknownOptionsAreRefusedWithTheReason) {
    const GameRun r = runGame("", {"--bogus"}, work_.str());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown option '--bogus'"), std::string::npos) << r.err;
}

TEST_F(DriverTest, ADamagedPreferenceFileIsKeptAsideAndTheGameStartsWithDefaults) {
    const auto folder = data_.path() / "data";
    std::filesystem::create_directories(folder);
    {
        std::ofstream bad(folder / "preferences.sqlite", std::ios::binary);
        // A repeatable pattern starting 0, 239, 222 (7919 & 0xFF is 239), which is no SQLite
        // header. The block closes the stream, so the bytes are on disk before the game starts.
        for (int i = 0; i < 4096; ++i) bad.put(static_cast<char>((i * 7919) & 0xFF));
    }
    const GameRun r = run("frames 300\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"scene\":\"welcome\""), std::string::npos);
    EXPECT_NE(r.out.find("\"SoundOn\":1"), std::string::npos) << "defaults apply";
    int asides = 0;
    // rfind from position 0 tests for a prefix only; each match adds 1.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        asides += entry.path().filename().string().rfind("preferences.sqlite.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 1);
    EXPECT_NE(r.out.find("corrupt"), std::string::npos) << "the dump's log says why";
}

TEST_F(DriverTest, TheSplashLoadsTheMenuFourPointOneSecondsAfterItStarts) {
    // The splash starts in frame 1 (1/60 s); 3.6 s of splash and 0.5 s of fade make 246 frames more.
    const GameRun r = run("load splash\nframes 246\ndump\nframes 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 2u);
    // Dumping on both sides of the change pins it to one frame: a splash one frame shorter fails
    // here, one frame longer fails the next check.
    EXPECT_NE(out[0].find("\"scene\":\"splash\""), std::string::npos) << out[0];
    EXPECT_NE(out[1].find("\"scene\":\"welcome\""), std::string::npos) << out[1];
    EXPECT_NE(out[1].find("\"frame\":247"), std::string::npos) << out[1];
}

TEST_F(DriverTest, WithoutADisplayTheWindowedGameSaysSoAndPointsToTheDriver) {
    const std::string err = (work_.path() / "nodisplay.txt").string();
    // SDL_VIDEODRIVER goes as well, so that no driver set there can stand in for a display. If the
    // game does start and stays open, timeout ends it after 20 s with status 124, which fails the
    // check for 1.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 " +
                            testsupport::shellQuote(std::getenv("GLIMMERDROP_BIN")) + " --data-dir " +
                            testsupport::shellQuote((data_.path() / "data").string()) + " 2> " +
                            testsupport::shellQuote(err) + " > /dev/null";
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status; WEXITSTATUS means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string text = testsupport::readFile(err);
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless --script"), std::string::npos) << text;
}

// The product's settings are read while the program starts, before main: the game's setting prefix must
// be known to the engine by then.
TEST_F(DriverTest, AProductSettingIsTakenFromTheGamesOwnEnvironmentVariable) {
    ::setenv("GLIMMERDROP_MORE_GAMES_SEARCH_URL", "https://example.org/more", 1);
    // The child inherits the variable from this process. It is cleared before the first assert, so
    // a failure cannot leave it set for later tests. Tutorial 0 keeps the tutorial from opening
    // over the level.
    const GameRun r =
        run("pref Tutorial int 0\nlevel 1\nframes 30\nkey back\nseconds 0.5\nclick PauseMoreGames\n"
            "frames 2\ndump\n");
    ::unsetenv("GLIMMERDROP_MORE_GAMES_SEARCH_URL");
    ASSERT_EQ(r.status, 0) << r.err;
    // The closing bracket makes this the whole list: one address opened, once.
    EXPECT_NE(r.out.find("\"opened\":[\"https://example.org/more\"]"), std::string::npos)
        << r.out.substr(0, 400);
}
