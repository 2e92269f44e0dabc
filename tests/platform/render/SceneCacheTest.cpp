// The caches hold what the current scene has shown: a long screen scrolled to its end and back is drawn
// on the way back from the pictures made on the way down, though they are far over the budget kept for
// what earlier scenes left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/RenderSupport.h"

using namespace engine;
using testsupport::DrawingTest;

namespace {

// A picture of its own colour, shown 540 x 960 (about 2 MB rasterised).
Sprite panel(int i) {
    const auto path =
        std::filesystem::temp_directory_path() / ("glimmer_scene_cache_" + std::to_string(i) + ".svg");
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
