// A display whose renderer is replaced mid-run (the page moving from software to WebGL) draws on as if it
// had had the new one from the start: what the engine held on the old one (rasters, the text pictures
// labels keep, their tinted copies, the still layer) is let go while it lives and made again on the new
// one, so the frames after equal those of a run that never replaced it, pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "levels/player/PlayerInfo.h"
#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "scenes/SceneList.h"
#include "support/TempDir.h"

namespace {

struct Replacement {
    const char* name;
    const char* scene;
    int before;        // frames drawn on the first renderer
    const char* next;  // a scene loaded just after the replacement, or nullptr
    int after;         // frames drawn on the second one
};

struct Shot {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
};

// The run `r` describes, its renderer replaced after `before` frames or never; the last frame's pixels.
Shot run(const Replacement& r, bool replace) {
    // Each run starts from an empty data folder of its own: a level table another test process is
    // writing meanwhile would be read by one run and made anew, with other draws of the seed, by the other.
    const testsupport::TempDir data;
    const std::string previousFolder = engine::dataFolder();
    engine::setDataFolder(data.str());
    struct Restore {
        std::string folder;
        ~Restore() { engine::setDataFolder(folder); }
    } restore{previousFolder};
    glimmer::PlayerInfo::resetToInitial();
    engine::installPreferences(nullptr);
    engine::EngineConfig config;
    config.backend = engine::Backend::Headless;
    config.seeded = true;
    config.seed = 11;
    config.audio = false;
    auto eng = engine::createEngine(config);
    glimmer::registerScenes(*eng);
    EXPECT_TRUE(eng->loadSceneNow(r.scene));
    for (int i = 0; i < r.before; ++i) eng->frame();
    engine::Display& display = *engine::Display::of(*eng);
    const SDL_Renderer* first = display.renderer();
    if (replace) {
        EXPECT_TRUE(engine::Renderer::of(*eng)->replaceRenderer());
        EXPECT_NE(display.renderer(), first) << "the renderer was not replaced";
    }
    if (r.next) {
        EXPECT_TRUE(eng->loadSceneNow(r.next));
    }
    for (int i = 0; i < r.after; ++i) eng->frame();
    Shot shot;
    const SDL_Surface* frame = display.frameSurface();
    if (!frame) return shot;
    shot.w = frame->w;
    shot.h = frame->h;
    shot.pixels.resize(static_cast<std::size_t>(frame->w) * frame->h);
    for (int y = 0; y < frame->h; ++y)
        std::memcpy(shot.pixels.data() + static_cast<std::size_t>(y) * frame->w,
                    static_cast<const char*>(frame->pixels) + y * frame->pitch,
                    static_cast<std::size_t>(frame->w) * 4);
    return shot;
}

class RendererReplaced : public ::testing::TestWithParam<Replacement> {};

}  // namespace

TEST_P(RendererReplaced, DrawsTheFramesOfARunThatNeverReplacedIt) {
    const Shot fresh = run(GetParam(), false);
    const Shot replaced = run(GetParam(), true);
    ASSERT_FALSE(fresh.pixels.empty());
    ASSERT_EQ(fresh.w, replaced.w);
    ASSERT_EQ(fresh.h, replaced.h);
    std::size_t differ = 0;
    int most = 0;  // the largest difference of a channel
    for (std::size_t i = 0; i < fresh.pixels.size(); ++i) {
        if ((fresh.pixels[i] & 0xffffffu) == (replaced.pixels[i] & 0xffffffu)) continue;
        ++differ;
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((fresh.pixels[i] >> shift) & 0xffu);
            const int b = static_cast<int>((replaced.pixels[i] >> shift) & 0xffu);
            most = std::max(most, std::abs(a - b));
        }
    }
    EXPECT_EQ(differ, 0u) << "pixels of " << fresh.w << " x " << fresh.h
                          << " unlike the fresh run's, by up to " << most;
}

INSTANTIATE_TEST_SUITE_P(Scenes, RendererReplaced,
                         ::testing::Values(Replacement{"MenuNextFrame", "welcome", 40, nullptr, 1},
                                           Replacement{"MenuLater", "welcome", 40, nullptr, 30},
                                           Replacement{"LevelNextFrame", "Play", 150, nullptr, 1},
                                           Replacement{"MenuThenMap", "welcome", 40, "MapScene", 30},
                                           Replacement{"MenuThenLevel", "welcome", 40, "Play", 150}),
                         [](const auto& info) { return std::string(info.param.name); });
