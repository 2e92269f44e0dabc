/*
 * Owns a Box2D world with gravity along negative y, stepped with 8 velocity and 3 position
 * iterations.
 */
#include "platform/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float seconds) { world_->Step(seconds, 8, 3); }

}  // namespace engine
