/*
 * Maps between world units and screen pixels for an orthographic view, and picks the camera in
 * charge. The conversions share pixelsPerUnit, which depends on the current screen size and
 * aspect. Cameras enter a shared list when enabled and leave it when disabled, and main() searches
 * that list.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace engine {
namespace {

std::vector<Camera*>& activeCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
// Counts constructions, so disabling and enabling a camera again doesn't change its rank in
// main().
std::uint64_t nextCameraOrder = 0;

}  // namespace

Camera::Camera() : order_(nextCameraOrder++) {}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    const int h = Screen::height();
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

Vec2 Camera::pixelsPerUnit() const {
    // Written as a negation so that NaN is refused too.
    if (!(orthographicSize > 0)) return {};
    const float h = static_cast<float>(Screen::height());
    // With the screen's own aspect both axes agree: 800 x 600 at size 5 gives 800 / (10 * 1.333) =
    // 60 across and 600 / 10 = 60 up.
    return {static_cast<float>(Screen::width()) / (2 * orthographicSize * aspect()),
            h / (2 * orthographicSize)};
}

Vec3 Camera::snappedToPixels(Vec3 world) const {
    const Vec2 ppu = pixelsPerUnit();
    if (ppu.x <= 0 || ppu.y <= 0) return world;
    return {std::round(world.x * ppu.x) / ppu.x, std::round(world.y * ppu.y) / ppu.y, world.z};
}

Vec3 Camera::screenToWorld(Vec2 pixels) const {
    const Vec3 eye = transform().position();
    const Vec2 ppu = pixelsPerUnit();
    if (ppu.x <= 0 || ppu.y <= 0) return eye;
    return {eye.x + (pixels.x - static_cast<float>(Screen::width()) * 0.5f) / ppu.x,
            eye.y - (pixels.y - static_cast<float>(Screen::height()) * 0.5f) / ppu.y, eye.z};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    const Vec3 eye = transform().position();
    const Vec2 ppu = pixelsPerUnit();
    return {static_cast<float>(Screen::width()) * 0.5f + (world.x - eye.x) * ppu.x,
            static_cast<float>(Screen::height()) * 0.5f - (world.y - eye.y) * ppu.y};
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : activeCameras()) {
        // The flag outranks age; order_ decides only between cameras whose flags are equal.
        if (!best || (c->isMain && !best->isMain) || (c->isMain == best->isMain && c->order_ < best->order_))
            best = c;
    }
    return best;
}

void Camera::OnEnable() {
    activeCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(activeCameras(), this);
}

}  // namespace engine
