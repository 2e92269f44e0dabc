#pragma once
// Prefabs shared by several scenes.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace glimmer::prefabs {

/// The music player "SoundEff": a muted, looping music source and the player component with the menu
/// and level music.
engine::GameObject& musicPlayer(engine::Scene& scene);

}  // namespace glimmer::prefabs
