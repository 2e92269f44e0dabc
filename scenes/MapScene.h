#pragma once
// The paged level map "MapScene" (six pages of level buttons, next, previous and back, the page
// indicator) and the small "HomeScene" that holds the scene buttons.
namespace engine {
class Scene;
}

namespace glimmer {

void buildMapScene(engine::Scene& scene);
void buildHomeScene(engine::Scene& scene);

}  // namespace glimmer
