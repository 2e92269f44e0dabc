#pragma once
// The panels of the main-menu scene "welcome", one file each; WelcomeScene puts them together. Each
// builds its objects under the menu canvas and hands the menu (or the map camera) what it shows.
#include <string>

#include "platform/core/GameObject.h"

namespace engine {
class Scene;
}

namespace glimmer {
class CameraMovement;
class WelcomeUI;
}  // namespace glimmer

namespace glimmer::welcome {

/// The title art of the menu and the loading panel.
void titleArt(engine::GameObject& root, float emblemY, float emblemSize);
/// A spinner: the turning icon and a line of text under it; returns the icon.
engine::GameObject& spinnerIcon(engine::GameObject& parent, std::string name, std::string text, float y);

void buildLoadingScreen(engine::GameObject& canvas, WelcomeUI& menu);
void buildMainMenu(engine::GameObject& canvas, WelcomeUI& menu);
/// The theme list; the spinner that leads to it (buildThemePreLoading) needs it and the main menu built.
void buildThemeList(engine::GameObject& canvas, WelcomeUI& menu);
void buildThemePreLoading(engine::GameObject& canvas, WelcomeUI& menu);
void buildPopup(engine::GameObject& canvas, CameraMovement& camera);
void buildLevelSelection(engine::GameObject& canvas, WelcomeUI& menu, engine::GameObject& mapParent);
void buildQuitWindow(engine::GameObject& canvas, WelcomeUI& menu);
/// The level map: world scenery and buttons under the returned parent, the scroll view that drives the
/// camera, and the layer with the numbers. Hidden until the level view opens; the loader builds the
/// buttons then.
engine::GameObject& buildLevelMap(engine::Scene& scene, WelcomeUI& menu, CameraMovement& camera);

}  // namespace glimmer::welcome
