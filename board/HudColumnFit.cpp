/*
 * Fits the level's view to the window's shape. hudCorners is a pure calculation from screen size
 * to placement, and Update runs it only when the pixel size differs from the last one placed for.
 * That stored size starts at 0 x 0, so the first Update on a real window also places everything.
 * Each reference is checked on its own, so an absent object does not hold up the others.
 */
#include "board/HudColumnFit.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace glimmer {

namespace {
constexpr float kColumnWidth = 1080;  // reference units
constexpr float kCornerInset = 105;   // reference units from the column's side to a button's centre
constexpr float kPauseDrop = 100;     // reference units from the top to the pause button's centre
}  // namespace

HudCorners hudCorners(engine::Vec2 screen, float baseCameraSize, float boardWidth) {
    HudCorners c{};
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    // Orthographic size is half the visible height, so holding boardWidth across takes boardWidth
    // / (2 * aspect). A board 10.8 wide at aspect 0.5 needs 10.8, which beats a base of 9.6.
    c.cameraSize = std::max(baseCameraSize, aspect > 0 ? boardWidth / (2 * aspect) : baseCameraSize);
    const float canvasScale = engine::canvasScale(screen, {1080, 1920}, engine::CanvasScaling::Fit, 1);
    // Pixels per reference unit over pixels per world unit: canvas scale 1 on a 1920-high screen
    // at camera size 9.6 gives 1 / 100 = 0.01.
    c.refToWorld = canvasScale / (screen.y / (2 * c.cameraSize));
    const float columnHalf = std::min(screen.x / canvasScale, kColumnWidth) / 2;
    c.soundX = columnHalf - kCornerInset;
    c.pause = {(-columnHalf + kCornerInset) * c.refToWorld, c.cameraSize - kPauseDrop * c.refToWorld};
    c.backgroundCover = std::max(2 * c.cameraSize * aspect / 10.8f, 2 * c.cameraSize / 19.2f);
    return c;
}

void HudColumnFit::Update() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    const HudCorners c =
        hudCorners({static_cast<float>(w), static_cast<float>(h)}, baseCameraSize, boardWidth);
    if (engine::Camera* cam = camera.get()) cam->orthographicSize = c.cameraSize;
    for (engine::UIRect* r : {soundOn.get(), soundOff.get()})
        if (r) r->anchoredPosition.x = c.soundX;
    if (engine::GameObject* b = background.get())
        b->transform().setLocalScale({c.backgroundCover, c.backgroundCover, 1});
    if (engine::GameObject* p = pause.get()) {
        const engine::Vec3 at = p->transform().localPosition();
        p->transform().setLocalPosition({c.pause.x, c.pause.y, at.z});
        // The art already has builtRefToWorld in it, so only the change since then is applied as
        // scale.
        const float grow = builtRefToWorld > 0 ? c.refToWorld / builtRefToWorld : 1;
        p->transform().setLocalScale({grow, grow, 1});
    }
}

}  // namespace glimmer
