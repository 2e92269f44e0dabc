#pragma once
// SceneExtension: per-scene state of a library above core (the physics world is one), kept by the
// scene so that it dies with it, without the scene knowing its type.
//
//   PhysicsWorld& world = scene.extension<PhysicsWorld>();   // made on first use: PhysicsWorld(scene)
//   if (PhysicsWorld* w = scene.findExtension<PhysicsWorld>()) w->step(dt);
//
// The engine calls fixedStep on every extension of a scene in each fixed step, after that scene's
// FixedUpdate hooks (see Engine.h). Extensions are destroyed when the scene is unloaded, after its
// objects have been removed.
namespace engine {

class SceneExtension {
public:
    virtual ~SceneExtension() = default;
    /// One fixed step of `seconds` of scaled time.
    virtual void fixedStep(float seconds) {}
};

}  // namespace engine
