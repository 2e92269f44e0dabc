#include "platform/runtime/ColliderPointer.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

namespace engine {
namespace {

Ref<GameObject> pressed;  // the object that took the current press

}  // namespace

Collider2D* ColliderPointer::colliderAt(Vec2 screenPoint) {
    Camera* camera = Camera::main();
    return camera ? Physics2D::OverlapPoint(camera->screenToWorld(screenPoint).xy()) : nullptr;
}

void ColliderPointer::install(Engine& engine) {
    pressed.reset();
    engine.addPointerRouter(&ColliderPointer::route);
}

void ColliderPointer::route(Engine& engine) {
    const InputState& input = engine.input();
    if (input.down && !UI::pointerOverUI() && input.inside) {
        Collider2D* hit = colliderAt(input.position);
        pressed = hit ? Ref<GameObject>(hit->gameObject()) : Ref<GameObject>();
        if (GameObject* object = pressed.get()) object->sendPointer(true);
    }
    if (input.up) {
        if (GameObject* object = pressed.get()) object->sendPointer(false);
        pressed.reset();
    }
}

}  // namespace engine
