// Every scene a player sees renders head-less to a PNG that is not blank: a broken asset path or an
// empty builder shows up here as a flat picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "levels/player/PlayerInfo.h"
#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/Preferences.h"
#include "scenes/SceneList.h"
#include "support/PictureCheck.h"

namespace {

struct Shot {
    const char* scene;
    int frames;  // long enough for the scene's opening fade to clear
};

class SceneScreenshot : public ::testing::TestWithParam<Shot> {};

}  // namespace

TEST_P(SceneScreenshot, RendersSomethingWorthLookingAt) {
    const Shot shot = GetParam();
    glimmer::PlayerInfo::resetToInitial();
    engine::installPreferences(nullptr);
    engine::EngineConfig config;
    config.backend = engine::Backend::Headless;
    config.seeded = true;
    config.seed = 7;
    auto eng = engine::createEngine(config);
    glimmer::registerScenes(*eng);
    ASSERT_TRUE(eng->loadSceneNow(shot.scene));
    for (int i = 0; i < shot.frames; ++i) eng->frame();
    ASSERT_EQ(eng->activeScene().name(), shot.scene) << "the scene moved on before its picture was taken";

    const std::filesystem::path dir = GLIMMER_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (std::string("scene-") + shot.scene + ".png")).string();
    ASSERT_TRUE(engine::Display::of(*eng)->saveScreenshot(path).ok());
    EXPECT_GT(testsupport::distinctColours(path), 40u) << path << " looks blank";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneScreenshot,
                         ::testing::Values(Shot{"splash", 150}, Shot{"welcome", 30}, Shot{"Play", 150},
                                           Shot{"MapScene", 30}),
                         [](const auto& info) { return std::string(info.param.scene); });
