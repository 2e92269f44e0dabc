#pragma once
// Routes the primary pointer to the world: when it goes down over a collider (and not over the UI),
// the components of that collider's object get OnPointerDown; when it comes up, the object that was
// pressed gets OnPointerUp, wherever the pointer is then.
#include "platform/core/Math.h"

namespace engine {

class Collider2D;
class Engine;

class ColliderPointer {
public:
    /// The collider under a screen point (pixels from the top-left) as the main camera shows the world:
    /// the one the press there would reach; nullptr without a main camera, physics or a collider there.
    static Collider2D* colliderAt(Vec2 screenPoint);
    /// Installs the world's pointer module; after the UI's, so the UI can claim the pointer first.
    static void install(Engine& engine);

private:
    friend class ColliderPointerModule;  // the frame's pointer hook that calls route
    static void route(Engine& engine);
};

}  // namespace engine
