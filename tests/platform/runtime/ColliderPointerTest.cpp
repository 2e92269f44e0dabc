/*
 * Presses and releases the pointer beside and then over a circle collider at the world's origin,
 * and counts what the collider's object is told. Input goes in through injectPointer and takes
 * effect when the next frame runs, so each press and each release gets a frame of its own. The
 * camera turns the collider's world position into the screen point to press.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/runtime/ColliderPointer.h"
#include "platform/runtime/Runtime.h"
#include "support/EngineFixture.h"

namespace {

struct PressRecorder : engine::Component {
    int downs = 0, ups = 0;
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
};

}  // namespace

TEST(ColliderPointerTest, APressOverAColliderReachesItsObjectAndTheReleaseFollowsIt) {
    auto owner = engine::createEngine(testsupport::quietConfig());
    engine::Engine& eng = *owner;
    engine::Scene& scene = eng.activeScene();
    engine::GameObject& cam = scene.create("Main Camera");
    auto& camera = cam.add<engine::Camera>();
    camera.orthographicSize = 9.6f;
    camera.isMain = true;
    engine::GameObject& piece = scene.create("piece");
    piece.add<engine::CircleCollider2D>(0.5f);
    auto& recorder = piece.add<PressRecorder>();
    eng.frame(1.0 / 60);
    const engine::Vec2 centre = camera.worldToScreen({0, 0, 0});
    // 200 pixels to the side is clear of the circle. The first flag is a press and the second a
    // release; with neither, the pointer only moves.
    eng.injectPointer(false, false, {centre.x + 200, centre.y});  // a miss first
    eng.injectPointer(true, false, {centre.x + 200, centre.y});
    eng.frame(1.0 / 60);
    eng.injectPointer(false, true, {centre.x + 200, centre.y});
    eng.frame(1.0 / 60);
    EXPECT_EQ(recorder.downs, 0);
    eng.injectPointer(true, false, centre);
    eng.frame(1.0 / 60);
    // The release lands 300 pixels off both ways, yet ups must reach 1: it goes to the object that
    // was pressed, not to what lies under the pointer.
    eng.injectPointer(false, true, {centre.x + 300, centre.y + 300});  // released elsewhere
    eng.frame(1.0 / 60);
    EXPECT_EQ(recorder.downs, 1);
    EXPECT_EQ(recorder.ups, 1);
}
