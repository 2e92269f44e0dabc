#pragma once
// The game's scenes in build order: 0 consent, 1 splash, 2 "welcome", 3 "Play", then "MapScene" and
// "HomeScene".
namespace engine {
class Engine;
}

namespace glimmer {

void registerScenes(engine::Engine& engine);

}  // namespace glimmer
