#pragma once
// The real "welcome" scene in a head-less engine without a renderer, with a fresh data folder, the
// preference store in memory, and scripted address opener and share sheet; helpers that walk the menu
// as a player would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "levels/levelfile/FileUtils.h"
#include "levels/levelfile/LevelTable.h"
#include "levels/map/DataLoader.h"
#include "levels/player/PlayerInfo.h"
#include "levels/player/ProductInfo.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/Share.h"
#include "platform/services/WallClock.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "platform/ui/UI.h"
#include "rewards/ThemeSelectionScript.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"
#include "support/TempDir.h"

namespace menutest {

class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The menu starts the promotion feeds: they ask a closed local port, never the maker's server.
        for (const char* feed :
             {"GLIMMERDROP_FEED_IAS_URL", "GLIMMERDROP_FEED_QUIT_URL", "GLIMMERDROP_FEED_THEME_URL"})
            setenv(feed, "http://127.0.0.1:9/feed.txt", 1);
        testsupport::resetGameState();
        glimmer::DataLoader::maps = std::make_shared<glimmer::MapList>();
        previousFolder_ = engine::dataFolder();
        engine::setDataFolder(data_.str());
        engine::wallClock().setFixed(engine::localTicksFromUnix(1'780'315'200, 0));
        auto opener = std::make_unique<engine::ScriptedAddressOpener>();
        opened_ = opener.get();
        engine::Application::installOpener(std::move(opener));
        auto share = std::make_unique<engine::ScriptedShare>();
        share_ = share.get();
        engine::installShareService(std::move(share));
        engine_ = engine::createEngine(testsupport::quietConfig());
        glimmer::registerScenes(*engine_);
    }
    void TearDown() override {
        engine_.reset();
        testsupport::resetGameState();
        engine::Application::installOpener(nullptr);
        engine::installShareService(nullptr);
        engine::wallClock().useRealTime();
        engine::setDataFolder(previousFolder_);
        for (const char* feed :
             {"GLIMMERDROP_FEED_IAS_URL", "GLIMMERDROP_FEED_QUIT_URL", "GLIMMERDROP_FEED_THEME_URL"})
            unsetenv(feed);
    }

    engine::Engine& eng() { return *engine_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60);
    }
    glimmer::WelcomeUI& menu() {
        glimmer::WelcomeUI* m = glimmer::WelcomeUI::instance.get();
        if (!m) throw std::runtime_error("no menu");
        return *m;
    }
    static bool shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    void click(const std::string& name) { ASSERT_TRUE(engine::UI::clickButton(name)) << name; }
    /// Names of the sounds started since the last call.
    std::vector<std::string> played() {
        std::vector<std::string> names;
        for (const auto& s : engine::Audio::of(eng()).playedSince(soundCursor_)) names.push_back(s.name);
        return names;
    }
    int clicksPlayed() {
        int n = 0;
        for (const auto& name : played()) n += name == "click";
        return n;
    }

    /// Loads "welcome" and runs its loading bar to the end.
    void openMenu() {
        ASSERT_TRUE(eng().loadSceneNow("welcome"));
        frames(205);
        ASSERT_TRUE(shown(menu().mainMenuScreen));
    }
    /// From the main menu through the theme list's spinner and theme 0 to the level map with its spinner.
    void openLevelMap() {
        click("playGameButton");
        frames(125);
        ASSERT_TRUE(shown(menu().themeSelectionScreen));
        click("Theme0");
        frames(130);
        ASSERT_TRUE(glimmer::DataLoader::Data);
    }
    /// Writes the level map's table with `edit` applied, as the level file of the data folder.
    template <class Edit>
    void writeLevelFile(Edit edit) {
        auto table =
            glimmer::generateLevels(glimmer::LevelLoader::DataLoader, [](int lo, int) { return lo; });
        edit(table);
        std::filesystem::create_directories(data_.path() / "DataFile");
        glimmer::FileUtils file;
        file.Maps = table;
        file.path = (data_.path() / "DataFile" / "MapData.dat").string();
        ASSERT_TRUE(file.Save().ok());
    }

    testsupport::TempDir data_;
    std::string previousFolder_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedAddressOpener* opened_ = nullptr;
    engine::ScriptedShare* share_ = nullptr;
    std::uint64_t soundCursor_ = 0;
};

}  // namespace menutest
