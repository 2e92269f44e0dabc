#include "levels/map/MapPressRelay.h"

#include "platform/core/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/runtime/ColliderPointer.h"
#include "platform/ui/ScrollRect.h"

namespace glimmer {

void MapPressRelay::OnPointerDown() {
    pressed_.reset();
    // A finger on a gliding map stops it, so a tap is a tap and not a scroll.
    if (auto* scroll = gameObject().get<engine::ScrollRect>()) scroll->stopMovement();
    engine::Collider2D* hit = engine::ColliderPointer::colliderAt(engine::Input::pointerPosition());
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
