/*
 * Scales a circle's radius and offset into the Shape that Collider2D builds. A new radius is
 * stored before shapeChanged runs, since reshaping reads it through shapeFor.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

CircleCollider2D::CircleCollider2D(float radius, Vec2 offset)
    : Collider2D(offset), radius_(std::isfinite(radius) ? radius : 0.5f) {}

void CircleCollider2D::setRadius(float radius) {
    if (!std::isfinite(radius)) {
        logWarning("CircleCollider2D on \"" + gameObject().name() + "\": ignored a non-finite radius");
        return;
    }
    radius_ = radius;
    shapeChanged();
}

Collider2D::Shape CircleCollider2D::shapeFor(Vec2 scale) const {
    Shape s;
    s.circle = true;
    s.center = {offset().x * scale.x, offset().y * scale.y};
    // Radius 0.5 at scale (2, -3) gives 1.5; signs are dropped, so mirroring keeps the size.
    s.radius = extent(std::abs(radius_) * std::max(std::abs(scale.x), std::abs(scale.y)));
    return s;
}

}  // namespace engine
