#pragma once
// One Box2D world per scene. 1 world unit = 100 sprite pixels; gravity -9.81 down.
#include <memory>

#include "platform/Math.h"

class b2World;

namespace engine {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();

    /// Advances the world by one fixed step of `seconds`, then reports the contacts it began.
    void step(float seconds);
    b2World& world() { return *world_; }

private:
    Scene& scene_;
    std::unique_ptr<b2World> world_;
};

}  // namespace engine
