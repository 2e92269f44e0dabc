// The caches hold what the current scene has shown: a long screen scrolled to its end and back is drawn
// on the way back from the pictures made on the way down, though they are far over the budget kept for
// what earlier scenes left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/AppIdentity.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/RasterDiskCache.h"
#include "platform/render/RasterWorker.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/RenderSupport.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::DrawingTest;

namespace {

// A picture of its own colour, shown 540 x 960 (about 2 MB rasterised).
Sprite panel(int i) {
    const auto path = testsupport::processTempDir() / ("glimmer_scene_cache_" + std::to_string(i) + ".svg");
    std::ofstream(path)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"540\" height=\"960\"><rect width=\"540\" "
           "height=\"960\" fill=\"#"
        << std::to_string(100000 + i * 7919) << "\"/></svg>";
    return Sprite::loadFile(path.string());
}

}  // namespace

TEST_F(DrawingTest, AScreenScrolledToItsEndAndBackMakesNothingOnTheWayBack) {
    GameObject& cameraObject = scene().create("Main Camera");
    cameraObject.add<Camera>();
    constexpr int kPanels = 8;  // 16 MB of rasters, four times what earlier scenes may leave behind
    for (int i = 0; i < kPanels; ++i) {
        GameObject& p = scene().create("panel");
        p.transform().setPosition({0, -10.0f * i, 0});
        p.add<SpriteRenderer>(panel(i));  // 100 sprite pixels a unit: 5.4 x 9.6 units
    }
    auto scrollTo = [&](float y) {
        cameraObject.transform().setPosition({0, y, -10});
        frames(1);
    };
    for (float y = 0; y >= -10.0f * (kPanels - 1); y -= 2.5f) scrollTo(y);
    const auto madeDown = stats().texturesCreated;
    EXPECT_GE(madeDown, static_cast<std::uint64_t>(kPanels));
    for (float y = -10.0f * (kPanels - 1); y <= 0; y += 2.5f) scrollTo(y);
    EXPECT_EQ(stats().texturesCreated, madeDown);
    EXPECT_EQ(stats().cachedTextures, static_cast<std::size_t>(kPanels));
}

TEST_F(DrawingTest, ArtOutOfViewIsMadeOnTheWorkerBeforeItIsScrolledTo) {
    GameObject& cameraObject = scene().create("Main Camera");
    cameraObject.add<Camera>();
    constexpr int kPanels = 6;
    for (int i = 0; i < kPanels; ++i) {
        GameObject& p = scene().create("panel");
        p.transform().setPosition({0, -10.0f * i, 0});
        p.add<SpriteRenderer>(panel(40 + i));
    }
    frames(2);  // the first shows panel 0; the second, its sizes known, hands the rest to the worker
    RasterWorker::shared().drain();  // the moment a player looks before scrolling
    const auto madeHere = Sprite::rastersMadeByDrawing();
    for (float y = 0; y >= -10.0f * (kPanels - 1); y -= 2.5f) {
        cameraObject.transform().setPosition({0, y, -10});
        frames(1);
    }
    EXPECT_EQ(Sprite::rastersMadeByDrawing(), madeHere) << "no frame of the scroll rasterised";
    EXPECT_EQ(stats().cachedTextures, static_cast<std::size_t>(kPanels));
}

TEST_F(DrawingTest, APreloadedPictureIsDrawnAsOneMadeOnSight) {
    // The same art scrolled into view, made ahead on the worker in one engine and, without a worker
    // thread (as in the page), on sight in another.
    auto shown = [&](bool ahead) {
        open();
        RasterWorker single(false);
        RasterWorker* before = ahead ? nullptr : RasterWorker::replaceShared(&single);
        GameObject& cameraObject = scene().create("Main Camera");
        cameraObject.add<Camera>();
        GameObject& p = scene().create("art");
        p.transform().setPosition({0.3f, -20, 0});
        p.transform().setLocalEulerAngles({0, 0, 7});
        SpriteDef def;
        def.pixelsPerUnit = 13;
        p.add<SpriteRenderer>(Sprite::loadFile(testsupport::fixture("halves.svg"), def));
        frames(2);
        if (ahead) RasterWorker::shared().drain();
        const auto madeBefore = Sprite::rastersMadeByDrawing();
        cameraObject.transform().setPosition({0, -20, -10});
        frames(1);
        EXPECT_EQ(Sprite::rastersMadeByDrawing() - madeBefore, ahead ? 0u : 1u);
        std::vector<Uint32> pixels(540 * 960);
        SDL_RenderReadPixels(Display::of(eng())->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             540 * 4);
        engine_.reset();  // nothing left waiting on the test's worker
        if (!ahead) RasterWorker::replaceShared(before);
        return pixels;
    };
    const std::vector<Uint32> onSight = shown(false);
    EXPECT_TRUE(shown(true) == onSight);
}

TEST_F(DrawingTest, ASceneLoadedAgainHasWhatItShowedAsItPlayedMadeAhead) {
    // A burst swelling through a dozen sizes, each a raster of its own (SizeSteps.h).
    SpriteDef def;
    def.pixelsPerUnit = 64;
    const Sprite burst = Sprite::loadFile(testsupport::fixture("square.svg"), def);
    eng().registerScene("level", [&](Scene& s) {
        s.create("Main Camera").add<Camera>();
        s.create("burst").add<SpriteRenderer>(burst);
    });
    auto play = [&]() -> std::uint64_t {
        if (!eng().loadSceneNow("level")) return 999;
        frames(2);
        RasterWorker::shared().drain();  // the scene's loading moment
        const auto before = Sprite::rastersMadeByDrawing();
        GameObject* b = eng().find("burst");
        for (int i = 1; i <= 12; ++i) {
            b->transform().setLocalScale({0.2f * static_cast<float>(i), 0.2f * static_cast<float>(i), 1});
            frames(1);
        }
        return Sprite::rastersMadeByDrawing() - before;
    };
    eng().registerScene("menu", [](Scene& s) { s.create("Main Camera").add<Camera>(); });
    const auto firstTime = play();
    EXPECT_GE(firstTime, 6u) << "the burst's sizes are rasterised as it first plays";
    // Long enough elsewhere that what the level left unused is dropped.
    ASSERT_TRUE(eng().loadSceneNow("menu"));
    frames(800);
    EXPECT_EQ(play(), 0u) << "and made ahead when the scene loads again";
}

TEST_F(DrawingTest, WithTheDiskCacheOnALaterStartMakesAScenesArtAheadAtItsFirstLoad) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "glimmer_scene_art";
    fs::remove_all(root);
    fs::create_directories(root / "art");
    std::ofstream(root / "art" / "burst.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"><circle cx=\"32\" cy=\"32\" "
           "r=\"30\" fill=\"#f80\"/></svg>";
    const AppIdentity saved = appIdentity();
    AppIdentity app = saved;
    app.assetFolder = (root / "art").string();
    setAppIdentity(app);
    setRasterDiskFolder((root / "cache").string());
    auto play = [&]() -> std::uint64_t {
        open();
        SpriteDef def;
        def.pixelsPerUnit = 64;
        eng().registerScene("level", [def](Scene& s) {
            s.create("Main Camera").add<Camera>();
            s.create("burst").add<SpriteRenderer>(Sprite::load("burst.svg", def));
        });
        if (!eng().loadSceneNow("level")) return 999;
        frames(2);
        RasterWorker::shared().drain();
        const auto before = Sprite::rastersMadeByDrawing();
        GameObject* b = eng().find("burst");
        for (int i = 1; i <= 10; ++i) {
            b->transform().setLocalScale({0.25f * static_cast<float>(i), 0.25f * static_cast<float>(i), 1});
            frames(1);
        }
        const auto made = Sprite::rastersMadeByDrawing() - before;
        engine_.reset();  // the scene's art is kept on the way out
        return made;
    };
    const auto firstStart = play();
    const auto laterStart = play();
    setRasterDiskFolder("");
    setAppIdentity(saved);
    EXPECT_GE(firstStart, 5u);
    EXPECT_EQ(laterStart, 0u);
    fs::remove_all(root);
}

TEST(SceneArtFile, AScenesListIsKeptAndReadBackByItsNameWhileTheCacheIsOn) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "glimmer_scene_art_lines";
    fs::remove_all(root);
    setRasterDiskFolder(root.string());
    keepSceneArt("level/1", {"10 10 64 0.5 0.5 fx/a.svg", "20 -1 64 0.5 0.5 fx/b.svg"});
    EXPECT_EQ(sceneArt("level/1"),
              (std::vector<std::string>{"10 10 64 0.5 0.5 fx/a.svg", "20 -1 64 0.5 0.5 fx/b.svg"}));
    EXPECT_TRUE(sceneArt("level_2").empty());
    setRasterDiskFolder("");
    EXPECT_TRUE(sceneArt("level/1").empty()) << "nothing while the cache is off";
    fs::remove_all(root);
}
