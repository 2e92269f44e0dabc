// The screen fitters and decorations on real objects, on screens of several sizes.
#include <gtest/gtest.h>

#include <memory>

#include "levels/map/CameraMovement.h"
#include "menus/decorations/Backgrounds.h"
#include "menus/decorations/Rotate.h"
#include "menus/decorations/rotation.h"
#include "menus/screenfit/MultiResolution.h"
#include "menus/screenfit/ScaleScreenScript.h"
#include "menus/screenfit/ScreenFitRules.h"
#include "menus/screenfit/Screenresuluton.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace glimmer;

namespace {

// The fitters go by the size of the screen, so a test makes a new engine for each size it tries.
std::unique_ptr<engine::Engine> engineOf(int w, int h) {
    engine::EngineConfig config = testsupport::quietConfig();
    config.width = w;
    config.height = h;
    return engine::createEngine(config);
}

}  // namespace

TEST(ScreenFit, TheRatioFitterChangesItsObjectOnlyOffSixteenByNine) {
    struct Case {
        int w, h;
        float scale;
    };
    // 1080 by 1920 is exactly 16:9 and leaves the scale at 1. The shorter 1800 enlarges the object
    // and the taller 2340 shrinks it, equally in x and y, while z keeps its 1.
    for (Case c : {Case{1080, 1920, 1}, Case{1080, 1800, 1.0444f}, Case{1080, 2340, 0.8612f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto eng = engineOf(c.w, c.h);
        engine::GameObject& cube = eng->activeScene().create("Cube");
        // The fitter sits on an object of its own and scales the one it is given, which has to be
        // set before the first frame.
        eng->activeScene().create("Fitter").add<Screenresuluton>().cube = cube;
        eng->frame(1.0 / 60);
        EXPECT_NEAR(cube.transform().localScale().x, c.scale, 0.001f);
        EXPECT_NEAR(cube.transform().localScale().y, c.scale, 0.001f);
        EXPECT_FLOAT_EQ(cube.transform().localScale().z, 1);
    }
}

TEST(ScreenFit, TheHeightFitterSetsTheMapCameraTravelScaleAndHeight) {
    struct Case {
        int h;
        float distance, scale, y;
    };
    // The width stays 540, so the height alone makes the difference. At 3000 the map keeps scale 1
    // and height 0, as a new object has them.
    for (Case c : {Case{960, 84, 0.94f, 0.15f}, Case{2160, 76, 0.84f, 0.45f}, Case{3000, 90, 1, 0}}) {
        SCOPED_TRACE(c.h);
        auto eng = engineOf(540, c.h);
        // The map's fitter is not handed this camera but changes its distance all the same, so a
        // camera must be in the scene by the time it runs.
        CameraMovement& camera = eng->activeScene().create("Camera").add<CameraMovement>();
        engine::GameObject& map = eng->activeScene().create("Map");
        map.add<MultiResolution>();
        eng->frame(1.0 / 60);
        EXPECT_FLOAT_EQ(camera.distance, c.distance);
        EXPECT_FLOAT_EQ(map.transform().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(map.transform().position().y, c.y);
    }
}

TEST(ScreenFit, AMapShownLaterIsFittedAsItIsShownNotAFrameAfterItIsFirstDrawn) {
    auto eng = engineOf(540, 960);
    eng->activeScene().create("Camera").add<CameraMovement>();
    engine::GameObject& map = eng->activeScene().create("Map");
    map.add<MultiResolution>();
    map.setActive(false);
    eng->frame(1.0 / 60);
    // Set back to 1 by hand, so the 0.94 below can come just from the fitting done inside
    // setActive; no frame runs between the two.
    map.transform().setLocalScale({1, 1, 1});
    map.setActive(true);  // as the level view opens, from a routine after the frame's updates
    EXPECT_FLOAT_EQ(map.transform().localScale().x, 0.94f);
    EXPECT_FLOAT_EQ(map.transform().position().y, 0.15f);
}

TEST(ScreenFit, TheBackgroundFitterCoversTheCameraViewAndBackgroundsPickOneOfFour) {
    auto eng = engineOf(540, 960);
    engine::GameObject& cam = eng->activeScene().create("Cam");
    auto& camera = cam.add<engine::Camera>();
    // Half the height of the view, which is therefore 10 units high and, on a 540 by 960 screen,
    // 5.625 wide.
    camera.orthographicSize = 5;
    engine::GameObject& back = eng->activeScene().create("Back");
    auto& renderer = back.add<engine::SpriteRenderer>(engine::Sprite::load("ui/title-background.svg"));
    auto& skies = back.add<Backgrounds>();
    // Fills all four places, since the pick may fall on whichever of them.
    for (int k = 0; k < 4; ++k)
        skies.backgroundSprites[static_cast<std::size_t>(k)] =
            engine::Sprite::load("themes/" + std::to_string(k) + "/background.svg");
    auto& fitter = cam.add<ScaleScreenScript>();
    fitter.backgroundImage = back;
    fitter.mainCam = camera;
    eng->frame(1.0 / 60);
    // Ten units at 100 pixels a unit are 1000 pixels, and the image is 1920 high, so it shrinks to
    // about 0.52. The width must fit as well, which the world size below checks.
    EXPECT_NEAR(back.transform().localScale().y, 1000.0f / 1920, 1e-3f);
    EXPECT_NEAR(renderer.worldSize().y, 10, 0.01f);
    EXPECT_NEAR(renderer.worldSize().x, 10 * 540.0f / 960, 0.01f);
    // Which background is picked is left open; what counts is that the index is in range and that
    // the renderer shows the sprite at that index.
    EXPECT_GE(skies.id, 0);
    EXPECT_LE(skies.id, 3);
    EXPECT_EQ(renderer.sprite, skies.backgroundSprites[static_cast<std::size_t>(skies.id)]);
}

TEST(ScreenFit, TheTwoTurnsRunAtTheirSpeeds) {
    auto eng = engineOf(540, 960);
    engine::GameObject& coin = eng->activeScene().create("Coin");
    coin.add<Rotate>();
    engine::GameObject& wheel = eng->activeScene().create("Wheel");
    wheel.add<rotation>();
    // Half a second: the coin turns 100 degrees a second about y, the wheel one degree a second
    // about z. The margins are a little over one frame's turn, 1.67 and 0.017 degrees.
    for (int i = 0; i < 30; ++i) eng->frame(1.0 / 60);
    EXPECT_NEAR(coin.transform().localEulerAngles().y, 50, 2);
    EXPECT_NEAR(wheel.transform().localEulerAngles().z, 0.5f, 0.02f);
}

// The paged map's camera grows only as much as its lowest buttons need to clear the ad strip.
TEST(ScreenFit, ACameraGrowsJustEnoughForItsLowestControlToClearTheAdStrip) {
    struct Case {
        float screenHeight, strip, size;
    };
    // The buttons' bottom 8.6 units below the centre of a 9.6 camera: 1 unit, 50 px of 960, is clear.
    for (Case c : {Case{960, 50, 9.6f},
                   {2340, 50, 9.6f},
                   {720, 50, 8.6f * 720 / 620},
                   {700, 50, 8.6f * 700 / 600},
                   {900, 50, 8.6f * 900 / 800},
                   {1000, 50, 9.6f},
                   {960, 0, 9.6f},
                   {90, 50, 9.6f}}) {
        SCOPED_TRACE(::testing::Message() << c.screenHeight << " px, strip " << c.strip);
        // At 720 px the buttons would clear 1 * 720 / 19.2 = 37.5 px, less than 50. Solving (s -
        // 8.6) * 720 / (2s) = 50 gives s = 8.6 * 720 / 620, about 9.99. At 90 px the two strips'
        // worth in that divisor exceeds the screen, so no size would do and the camera keeps its
        // 9.6.
        const float size = sizeAboveStrip(9.6f, 8.6f, c.screenHeight, c.strip);
        EXPECT_NEAR(size, c.size, 1e-4f);
        if (size > 9.6f) {  // the lowest control ends on the strip's top edge
            // A screen pixel count per world unit is the height over twice the size; times the
            // units below the buttons it gives their gap in pixels.
            EXPECT_NEAR((size - 8.6f) * c.screenHeight / (2 * size), c.strip, 0.01f);
        }
    }
}
