/*
 * Converts between a canvas's reference units and screen pixels, and keeps the list of enabled
 * canvases. The scale is worked out from the current screen on each call, so a resize needs no
 * notification. Enabling and disabling add and remove a raw pointer in the shared list.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Screen.h"

namespace engine {
namespace {

std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
std::uint64_t nextOrder = 0;

}  // namespace

float canvasScale(Vec2 screen, Vec2 reference, CanvasScaling scaling, float match) {
    // Written as negated comparisons so that NaN also lands here; a scale of 1 keeps size() from
    // dividing by zero.
    if (!(reference.x > 0) || !(reference.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1;
    const float wr = screen.x / reference.x, hr = screen.y / reference.y;
    if (scaling == CanvasScaling::Fit) return std::min(wr, hr);
    const float t = clamp01(match);
    // Ratios 1 and 4 at match 0.5 blend to 2, not 2.5.
    return std::exp2(std::log2(wr) * (1 - t) + std::log2(hr) * t);
}

Canvas::Canvas() : order_(nextOrder++) {}

float Canvas::scaleFactor() const {
    return canvasScale({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                       referenceResolution, scaling, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::OnEnable() {
    registry().push_back(this);
}
void Canvas::OnDisable() {
    std::erase(registry(), this);
}
const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return registry();
}

}  // namespace engine
