#pragma once
// Camera: the orthographic view through which world sprites are drawn. It looks down the z axis from
// its object's position; it does not turn. World y points up, screen y points down from the top-left.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Camera final : public Component {
public:
    float orthographicSize = 5;  // half the view height in world units
    Color backgroundColor = Color::black();
    bool isMain = false;  // preferred by main() over cameras without the flag

    Camera();

    /// Width over height of the view: the screen's unless set.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void resetAspect() { aspect_ = 0; }

    /// The world point (z = the camera's z) shown at a screen pixel.
    Vec3 screenToWorld(Vec2 pixels) const;
    /// The screen pixel where a world point is shown (z ignored).
    Vec2 worldToScreen(Vec3 world) const;
    /// Screen pixels per world unit across and up; they differ only when the aspect was set apart from
    /// the screen's. Zero when the size is not positive.
    Vec2 pixelsPerUnit() const;
    /// `world` moved to the nearest point the camera can stand on to show every picture at the same
    /// sub-pixel offset as at any other such point: across and up a whole number of screen pixels. A
    /// camera that scrolls stands there, so a scrolled frame is the last one moved by whole pixels.
    Vec3 snappedToPixels(Vec3 world) const;

    /// The active camera flagged main, else the first active one made; nullptr when there is none.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspect_ = 0;  // 0: follow the screen
    std::uint64_t order_;
};

}  // namespace engine
