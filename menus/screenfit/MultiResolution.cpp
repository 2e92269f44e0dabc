/*
 * Applies one row of the height table to its own object and to the level map's camera.
 */
#include "menus/screenfit/MultiResolution.h"

#include "levels/map/CameraMovement.h"
#include "menus/screenfit/ScreenFitRules.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace glimmer {

void MultiResolution::setScale() {
    const std::optional<HeightFit> fit = heightFit(static_cast<float>(engine::Screen::height()));
    // Without a row, both the object and the camera keep their values.
    if (!fit) return;
    // The travel is set before CameraPosUpdate is called; with no camera the object is still
    // fitted.
    if (CameraMovement* camera = CameraMovement::mcamera.get()) {
        camera->distance = fit->cameraDistance;
        camera->CameraPosUpdate();
    }
    transform().setLocalScale({fit->scale, fit->scale, 1});
    transform().setPosition({0, fit->y, 0});
}

}  // namespace glimmer
