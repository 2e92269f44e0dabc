// The game as `cmake --install` lays it out: installed under a staging folder (DESTDIR), the whole prefix
// moved somewhere else, and run from a third folder. It must find its art through its own folder only;
// without it, it must say where it looked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/GameBinaryTest.h"
#include "support/JsonCheck.h"
#include "support/LocalServer.h"
#include "support/PictureCheck.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::GameRun;
using testsupport::shellQuote;

namespace {

// Installs the build with CMake, moves the result and drives the moved binary through a shell
// command. SetUp fills `prefix_`, from which assets() and runInstalled() build their paths, so
// both depend on it having finished. A run passes its script, output and errors through files in
// `work_` and comes back as a GameRun. The tests look at the installed files, at a run with the
// art in place and at runs with the art damaged.
constexpr const char* kAppId = "com.glimmerdrop.Glimmerdrop";

class InstalledGameTest : public testsupport::GameBinaryTest {
protected:
    // Runs before each test, so the one that deletes art spoils only its own install.
    void SetUp() override {
        GameBinaryTest::SetUp();
        // A skip in the base SetUp only returns from that function; without this check the install
        // would still run.
        if (IsSkipped()) return;
        // DESTDIR is put in front of the prefix, so `/opt/glimmerdrop` lands in `opt/glimmerdrop`
        // under the staging folder.
        const fs::path staged = stage_.path() / "opt" / "glimmerdrop";
        const std::string install = "DESTDIR=" + shellQuote(stage_.str()) + " " + shellQuote(GLIMMER_CMAKE) +
                                    " --install " + shellQuote(GLIMMER_BUILD_DIR) +
                                    " --prefix /opt/glimmerdrop > " +
                                    shellQuote(work_.str() + "/install.txt") + " 2>&1";
        ASSERT_EQ(std::system(install.c_str()), 0) << testsupport::readFile(work_.str() + "/install.txt");
        prefix_ = moved_.path() / "elsewhere";
        // From here on the folder that was installed to no longer exists, so a path fixed at
        // install time leads nowhere.
        fs::rename(staged, prefix_);
    }

    fs::path assets() const { return prefix_ / "share" / "glimmerdrop"; }

    // The installed binary, from a working folder of its own, with nothing pointing at any asset folder
    // and every download refused at once.
    GameRun runInstalled(const std::string& script) {
        const std::string refused = "http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/";
        // The shell opens the redirected files after the `cd`, so the paths from `work_` must be
        // absolute.
        const std::string cmd =
            "cd " + shellQuote(elsewhere_.str()) + " && env -u GLIMMERDROP_ASSET_DIR" +
            " GLIMMERDROP_CACHE_DIR=" + shellQuote(elsewhere_.str() + "/cache") +
            " GLIMMERDROP_GEOLOCATION_URL=" + refused + "geo GLIMMERDROP_FEED_IAS_URL=" + refused +
            "ias GLIMMERDROP_FEED_QUIT_URL=" + refused + "quit GLIMMERDROP_FEED_THEME_URL=" + refused +
            "theme " + shellQuote((prefix_ / "bin" / "glimmerdrop").string()) +
            " --headless --script - --seed 3 --data-dir " + shellQuote(dataDir()) + " < " +
            shellQuote(work_.str() + "/script.txt") + " > " + shellQuote(work_.str() + "/out.txt") + " 2> " +
            shellQuote(work_.str() + "/err.txt");
        { std::ofstream(work_.str() + "/script.txt") << script; }
        // The script's stream lives in a block of its own, which closes and flushes it before the
        // shell reads the file.
        const int raw = std::system(cmd.c_str());
        // A game ended by a signal gives -1, which matches neither the 0 nor the 1 that the tests
        // expect.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testsupport::readFile(work_.str() + "/out.txt"),
                testsupport::readFile(work_.str() + "/err.txt")};
    }

    // `stage_` holds the install only until the rename, `moved_` holds it afterwards, and
    // `elsewhere_` is the working folder and the cache's parent.
    testsupport::TempDir stage_, moved_, elsewhere_;
    fs::path prefix_;
};

}  // namespace

TEST_F(InstalledGameTest, TheMovedPrefixHoldsTheDesktopFilesAndNoPathToTheBuildTree) {
    const std::string id = kAppId;
    for (const fs::path& file :
         {prefix_ / "bin/glimmerdrop", assets() / "ui/app-icon.svg", assets() / "sounds/click.txt",
          prefix_ / "share/applications" / (id + ".desktop"),
          prefix_ / "share/metainfo" / (id + ".metainfo.xml"),
          prefix_ / "share/icons/hicolor/scalable/apps" / (id + ".svg"),
          prefix_ / "share/man/man6/glimmerdrop.6.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    for (int side : {48, 64, 128, 256, 512}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const fs::path png = prefix_ / "share/icons/hicolor" / size / "apps" / (id + ".png");
        // More than three colours asks for a drawn icon, not a blank square of the right name.
        EXPECT_GT(testsupport::distinctColours(png.string()), 3u) << png;
    }
    EXPECT_FALSE(fs::exists(prefix_ / "bin/build-tree-assets"));
    EXPECT_FALSE(fs::exists(assets() / "README.md"));
}

TEST_F(InstalledGameTest, RunsTheMenuAndALevelWithTheirArtFromAnotherFolder) {
    const std::string menu = work_.str() + "/menu.png", level = work_.str() + "/level.png";
    // 300 frames at 60 a second are 5 s, past the 4.1 s splash, so the first picture shows the
    // menu. Tutorial 0 comes before `level 1` so that the second shows the board without the
    // tutorial.
    const GameRun r =
        runInstalled("frames 300\nscreenshot " + menu + "\ndump\npref Tutorial int 0\nlevel 1\n" +
                     "frames 90\nscreenshot " + level + "\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = testsupport::splitLines(r.out);
    ASSERT_EQ(dumps.size(), 2u) << r.out.substr(0, 400);
    EXPECT_TRUE(testsupport::JsonCheck::valid(dumps[0]));
    EXPECT_NE(dumps[0].find("\"scene\":\"welcome\""), std::string::npos) << dumps[0].substr(0, 200);
    EXPECT_NE(dumps[1].find("\"scene\":\"Play\""), std::string::npos) << dumps[1].substr(0, 200);
    EXPECT_NE(dumps[1].find("\"board\":[{"), std::string::npos) << dumps[1].substr(0, 200);
    // Every picture and sound was found: a missing one is logged by name.
    EXPECT_EQ(r.out.find("missing or unreadable"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("missing or unreadable"), std::string::npos) << r.err;
    EXPECT_GT(testsupport::distinctColours(menu), 40u);
    EXPECT_GT(testsupport::distinctColours(level), 40u);
}

TEST_F(InstalledGameTest, WithoutItsArtItFailsNamingTheFolder) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& assets);
        const char* says;
    };
    // The order matters, as both cases damage the same install: the sound must go while its folder
    // still exists. Run the other way round, the first case would also report a missing folder.
    for (const Case& c :
         {Case{"one sound gone", [](const fs::path& a) { fs::remove(a / "sounds/click.txt"); },
               "is incomplete: 1 of its"},
          {"the folder gone", [](const fs::path& a) { fs::remove_all(a); }, "there is no asset folder"}}) {
        SCOPED_TRACE(c.name);
        c.damage(assets());
        const GameRun r = runInstalled("frames 10\ndump\n");
        EXPECT_EQ(r.status, 1);
        // The script's dump never ran: the game stops before playing rather than going on without
        // its art.
        EXPECT_TRUE(r.out.empty()) << r.out.substr(0, 200);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(assets().string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("GLIMMERDROP_ASSET_DIR"), std::string::npos) << r.err;
    }
}
