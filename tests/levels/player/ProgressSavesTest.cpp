// A level save that fails is never called saved: it is logged as a failure, tried again at the next save
// point (a scene change, the exit), written once the disk takes it, and shown to the player as a toast
// while it still fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Startup.h"
#include "levels/levelfile/FileUtils.h"
#include "levels/player/ProgressSaves.h"
#include "platform/ui/UI.h"
#include "support/flow/FlowTestScene.h"

using namespace glimmer;
namespace fs = std::filesystem;

namespace {

class ProgressSaveTest : public flowtest::FlowTest {
protected:
    void SetUp() override {
        FileUtils::resetSession();
        FlowTest::SetUp();
        watchSaveMoments(eng());
    }
    void TearDown() override {
        FlowTest::TearDown();
        FileUtils::resetSession();
    }
    std::string folder() const { return data.str() + "/DataFile"; }
    // The disk refusing the level file: its folder is gone (the write of the temp file beside it fails).
    void takeTheDiskAway() { fs::rename(folder(), folder() + ".away"); }
    void giveTheDiskBack() { fs::rename(folder() + ".away", folder()); }
    MapList stored() {
        FileUtils file;
        file.path = levelFilePath(data.str());
        return file.load().valueOr({});
    }
    bool toastShows() {
        std::vector<engine::TextInfo> texts;
        engine::UI::activeTexts(texts);
        for (const auto& t : texts)
            if (t.text == kProgressNotSavedText) return true;
        return false;
    }
    void winLevelOne() {
        play();
        GlobalValues::Score = 1300;
        seconds(1.2);
        ASSERT_TRUE(shown(panels().winScreen));
        frames(1);
    }
};

}  // namespace

TEST_F(ProgressSaveTest, AFailedWinSaveIsNotCalledSavedAndIsWrittenAtTheNextSceneChange) {
    takeTheDiskAway();
    winLevelOne();
    EXPECT_EQ(logged("saved!"), 0);
    EXPECT_TRUE(FileUtils::hasPendingSave());

    giveTheDiskBack();
    ASSERT_TRUE(eng().loadSceneNow("welcome"));  // a scene change is a save point
    EXPECT_FALSE(FileUtils::hasPendingSave());
    const MapList maps = stored();
    ASSERT_EQ(maps.size(), 300u);
    EXPECT_GT(maps[0].Stars, 0);
    EXPECT_FALSE(maps[1].Locked);
    EXPECT_FALSE(toastShows());
}

TEST_F(ProgressSaveTest, WhileTheSaveStillFailsThePlayerSeesAToastAndTheExitTriesAgain) {
    takeTheDiskAway();
    winLevelOne();
    ASSERT_TRUE(eng().loadSceneNow("welcome"));
    eng().frame(1.0 / 60);
    EXPECT_TRUE(toastShows());
    EXPECT_TRUE(FileUtils::hasPendingSave());
    EXPECT_EQ(logged("saved!"), 0);

    giveTheDiskBack();
    EXPECT_TRUE(saveProgress(SaveMoment::Exit));
    EXPECT_FALSE(stored().empty());
    EXPECT_FALSE(stored()[1].Locked);
}

TEST_F(ProgressSaveTest, AGoodSaveSaysSavedAndLeavesNothingPending) {
    winLevelOne();
    EXPECT_EQ(logged("saved!"), 1);
    EXPECT_FALSE(FileUtils::hasPendingSave());
    EXPECT_FALSE(stored()[1].Locked);
}

TEST_F(ProgressSaveTest, TheSystemSendingTheGameAwayIsASavePoint) {
    engine::installPreferences(std::make_unique<engine::Preferences>(data / "prefs.db"));
    for (const engine::Engine::Moment moment :
         {engine::Engine::Moment::WillEnterBackground, engine::Engine::Moment::Terminating}) {
        engine::preferences().setInt("Tutorial", static_cast<int>(moment));
        eng().notify(moment);
        EXPECT_EQ(engine::Preferences(data / "prefs.db").getInt("Tutorial", -1), static_cast<int>(moment));
    }
    engine::installPreferences(nullptr);
}

TEST_F(ProgressSaveTest, AFileLeftAloneAtStartUpIsToldToThePlayerOnce) {
    fs::create_directory(levelFilePath(data.str()));  // a folder where the level file belongs
    FileUtils file;
    file.path = levelFilePath(data.str());
    ASSERT_TRUE(file.load().is(engine::Failure::Unavailable));
    ASSERT_TRUE(eng().loadSceneNow("welcome"));
    eng().frame(1.0 / 60);
    std::vector<engine::TextInfo> texts;
    engine::UI::activeTexts(texts);
    bool told = false;
    for (const auto& t : texts) told |= t.text == kProgressNotKeptText;
    EXPECT_TRUE(told);
}
