#include "menus/screenfit/ScaleScreenScript.h"

#include <string>

#include "menus/screenfit/ScreenFitRules.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace glimmer {

void ScaleScreenScript::scaleBGFitScreen() {
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    const float aspect = h > 0 ? w / h : 1;
    engine::logDebug("Screen: " + std::to_string(static_cast<int>(w)) + " x " +
                     std::to_string(static_cast<int>(h)));
    engine::logDebug("Screen Aspect: " + std::to_string(aspect));
    engine::Camera* cam = mainCam.get();
    engine::GameObject* background = backgroundImage.get();
    if (!cam || !background) return;
    cam->setAspect(aspect);
    const auto* renderer = background->get<engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite) return;
    // The sprite's rectangle in pixels at 100 pixels per world unit, whatever its own import size.
    const float toHundred = 100 / renderer->sprite.pixelsPerUnit();
    background->transform().setLocalScale(
        backgroundFitScale({w, h}, cam->orthographicSize,
                           {renderer->sprite.width() * toHundred, renderer->sprite.height() * toHundred}));
}

}  // namespace glimmer
