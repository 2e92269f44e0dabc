#pragma once
// The level scene "Play": the board, its pieces and touch input, and the heads-up display.
namespace engine {
class Scene;
}

namespace glimmer {

/// Scale of the board parent for a screen of that width over height: the board frame fills about
/// the reference width, and narrower on tall phones so that it stays whole on screen.
float boardScaleFor(float aspect);

void buildPlayScene(engine::Scene& scene);

}  // namespace glimmer
