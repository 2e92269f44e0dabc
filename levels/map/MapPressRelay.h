#pragma once
// Hands presses on the level map's scroll view to the level button under the finger. The map's buttons
// are world objects behind a screen-space scroll view; the view takes every press (it has to, to
// scroll), so the engine's world routing never sees them. This relay, on the view, finds the button's
// collider under the press through the camera and gives it the press and, wherever the finger is then,
// the release, as a world press would. A press also stops a gliding map.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace glimmer {

class MapPressRelay : public engine::Component {
public:
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnDisable() override;

private:
    engine::Ref<engine::GameObject> pressed_;
};

}  // namespace glimmer
