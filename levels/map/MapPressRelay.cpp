#include "levels/map/MapPressRelay.h"

#include "platform/core/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScrollRect.h"

namespace glimmer {

void MapPressRelay::OnPointerDown() {
    pressed_.reset();
    // A finger on a gliding map stops it, so a tap is a tap and not a scroll.
    if (auto* scroll = gameObject().get<engine::ScrollRect>()) scroll->stopMovement();
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 world = camera->screenToWorld(engine::Input::pointerPosition());
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
    if (!hit) return;
    pressed_ = hit->gameObject();
    hit->gameObject().sendPointer(true);
}

void MapPressRelay::OnPointerUp() {
    engine::Ref<engine::GameObject> pressed = pressed_;
    pressed_.reset();
    if (engine::GameObject* object = pressed.get()) object->sendPointer(false);
}

void MapPressRelay::OnDisable() {
    pressed_.reset();
}

}  // namespace glimmer
