/*
 * Checks how a camera maps screen pixels to world units and back, and which camera counts as the
 * main one. Each test creates an engine with a chosen screen size, adds cameras to its active
 * scene and compares their answers with values worked out from that size. The cameras are
 * references into the engine's scene, so the engine has to stay alive while they are used.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct ScreenSize {
    int w, h;
};

// Takes the quiet test configuration and changes only the screen size. The caller owns the engine.
std::unique_ptr<Engine> engineOfSize(ScreenSize s) {
    EngineConfig config = testsupport::quietConfig();
    config.width = s.w;
    config.height = s.h;
    return createEngine(config);
}

}  // namespace

TEST(Camera, ScreenAndWorldRoundTripOnPhoneShapes) {
    for (ScreenSize s : {ScreenSize{540, 960}, ScreenSize{1080, 2340}}) {
        auto eng = engineOfSize(s);
        GameObject& object = eng->activeScene().create("Main Camera");
        object.transform().setPosition({1.5f, -2, -10});
        Camera& cam = object.add<Camera>();
        cam.orthographicSize = 5;
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));

        // The centre of the screen is the camera's position; the top edge is size units above it.
        Vec3 centre = cam.screenToWorld({s.w / 2.0f, s.h / 2.0f});
        EXPECT_NEAR(centre.x, 1.5f, 1e-4);
        EXPECT_NEAR(centre.y, -2, 1e-4);
        // World y grows upwards while screen y grows downwards: the top is -2 + 5 = 3 and the
        // bottom -2 - 5 = -7.
        EXPECT_NEAR(cam.screenToWorld({0, 0}).y, 3, 1e-4);
        EXPECT_NEAR(cam.screenToWorld({0, static_cast<float>(s.h)}).y, -7, 1e-4);
        // For 540 x 960 this is 5 * 540 / 960 = 2.8125 units, which puts the left edge at 1.5 -
        // 2.8125 = -1.3125.
        const float halfWidth = 5.0f * s.w / s.h;
        EXPECT_NEAR(cam.screenToWorld({0, 0}).x, 1.5f - halfWidth, 1e-4);
        EXPECT_NEAR(cam.aspect(), static_cast<float>(s.w) / s.h, 1e-6);

        for (Vec2 p :
             {Vec2{0, 0}, Vec2{13, 700}, Vec2{static_cast<float>(s.w - 1), static_cast<float>(s.h - 1)}}) {
            const Vec2 back = cam.worldToScreen(cam.screenToWorld(p));
            EXPECT_NEAR(back.x, p.x, 1e-2);
            EXPECT_NEAR(back.y, p.y, 1e-2);
        }
        // One unit right of and above the camera: on 540 x 960 a unit is 96 pixels, so the point
        // lands at (366, 384).
        const Vec2 onScreen = cam.worldToScreen({2.5f, -1, 0});
        EXPECT_NEAR(onScreen.x, s.w / 2.0f + s.h / 10.0f, 1e-2);  // one unit right is h/(2*size) pixels
        EXPECT_NEAR(onScreen.y, s.h / 2.0f - s.h / 10.0f, 1e-2);  // world up is screen up
    }
}

TEST(Camera, AspectSetApartFromTheScreenStretchesTheViewAcross) {
    auto eng = engineOfSize({540, 960});
    Camera& cam = eng->activeScene().create("cam").add<Camera>();
    // The height keeps its 10 units; the right edge moves from 2.8125 to 5.
    cam.setAspect(1.0f);  // a square view of 10 x 10 units over a 540 x 960 screen
    EXPECT_NEAR(cam.screenToWorld({540, 480}).x, 5, 1e-4);
    EXPECT_NEAR(cam.screenToWorld({270, 0}).y, 5, 1e-4);
    cam.resetAspect();
    EXPECT_NEAR(cam.aspect(), 540.0f / 960.0f, 1e-6);
}

TEST(Camera, MainPrefersTheFlaggedCameraThenTheFirstMadeAndSkipsInactiveOnes) {
    auto eng = engineOfSize({540, 960});
    Scene& scene = eng->activeScene();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = scene.create("a").add<Camera>();
    Camera& second = scene.create("b").add<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    second.isMain = true;
    EXPECT_EQ(Camera::main(), &second);
    // An inactive object and, below, a disabled component each rule a camera out, even one that is
    // flagged.
    second.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
