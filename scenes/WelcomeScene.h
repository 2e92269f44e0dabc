#pragma once
// The main-menu scene "welcome": the loading bar, the main menu, the theme list, the level selection
// (level map, level grid, popup), the gift panel and the quit window. Every value that these take
// "from the scene" is set here.
namespace engine {
class Scene;
}

namespace glimmer {

/// Where the level map's buttons go, in the map's world units (the map camera shows 9.6 units high).
inline constexpr float kMapCameraSize = 4.8f;
inline constexpr float kMapMinViewWidth = 5.2f;  // the view is made taller on phones narrower than this
inline constexpr float kMapStartX = -1.875f, kMapStartY = 2.5f;
inline constexpr float kMapPaddingX = 1.25f, kMapPaddingY = -1.2f;
inline constexpr int kMapSegments = 11;  // scenery pictures down the map, 9.6 units each

void buildWelcomeScene(engine::Scene& scene);

}  // namespace glimmer
