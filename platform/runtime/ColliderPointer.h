#pragma once
// Routes the primary pointer to the world: when it goes down over a collider (and not over the UI),
// the components of that collider's object get OnPointerDown; when it comes up, the object that was
// pressed gets OnPointerUp, wherever the pointer is then.
namespace engine {

class Engine;

class ColliderPointer {
public:
    /// Hooks the router into the engine; call after the UI's router so the UI can claim the pointer first.
    static void install(Engine& engine);

private:
    static void route(Engine& engine);
};

}  // namespace engine
