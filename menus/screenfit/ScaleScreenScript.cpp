/*
 * Scales a background sprite to the camera's view and does so again when the window size differs
 * from the one last fitted. Each pass sets the camera's aspect, then its size, and last the
 * sprite's scale, which is worked out from that size. The camera's first size is remembered, so
 * passes do not build on each other.
 */
#include "menus/screenfit/ScaleScreenScript.h"

#include <string>

#include "menus/screenfit/ScreenFitRules.h"
#include "platform/core/Log.h"
#include "platform/render/AdStrip.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace glimmer {

void ScaleScreenScript::Update() {
    if (engine::Screen::width() != width_ || engine::Screen::height() != height_) scaleBGFitScreen();
}

void ScaleScreenScript::scaleBGFitScreen() {
    // Stored before the early returns, so that a missing camera or sprite does not make Update
    // repeat the whole pass every frame.
    width_ = engine::Screen::width();
    height_ = engine::Screen::height();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float aspect = h > 0 ? w / h : 1;
    engine::logDebug("Screen: " + std::to_string(static_cast<int>(w)) + " x " +
                     std::to_string(static_cast<int>(h)));
    engine::logDebug("Screen Aspect: " + std::to_string(aspect));
    engine::Camera* cam = mainCam.get();
    engine::GameObject* background = backgroundImage.get();
    if (!cam || !background) return;
    cam->setAspect(aspect);
    // Taken once, before the size is changed: starting from an already grown size would keep the
    // camera from shrinking back on a later pass.
    if (baseSize_ <= 0) baseSize_ = cam->orthographicSize;
    if (keepAboveStrip > 0)
        cam->orthographicSize = sizeAboveStrip(baseSize_, keepAboveStrip, h,
                                               engine::adStripPixels({w, h}, engine::Screen::density()));
    const auto* renderer = background->get<engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite) return;
    // The sprite's rectangle in pixels at 100 pixels per world unit, whatever its own import size.
    const float toHundred = 100 / renderer->sprite.pixelsPerUnit();
    // A sprite 2048 pixels wide at 200 pixels per unit spans 10.24 world units and so counts as
    // 1024 here.
    background->transform().setLocalScale(
        backgroundFitScale({w, h}, cam->orthographicSize,
                           {renderer->sprite.width() * toHundred, renderer->sprite.height() * toHundred}));
}

}  // namespace glimmer
