#include "platform/runtime/ColliderPointer.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

namespace engine {
namespace {

Ref<GameObject> pressed;  // the object that took the current press

}  // namespace

// The world's part of the frame, after the UI's: presses that the UI did not take go to colliders.
class ColliderPointerModule final : public EngineModule {
public:
    void routePointer(Engine& engine) override { ColliderPointer::route(engine); }
};

Collider2D* ColliderPointer::colliderAt(Vec2 screenPoint) {
    Camera* camera = Camera::main();
    return camera ? Physics2D::OverlapPoint(camera->screenToWorld(screenPoint).xy()) : nullptr;
}

void ColliderPointer::install(Engine& engine) {
    pressed.reset();
    engine.install(std::make_unique<ColliderPointerModule>());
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
