/*
 * Scales a box's size and offset into the Shape that Collider2D builds; a non-finite size becomes
 * 1 by 1.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 offset)
    : Collider2D(offset), size_(std::isfinite(size.x) && std::isfinite(size.y) ? size : Vec2{1, 1}) {}

Collider2D::Shape BoxCollider2D::shapeFor(Vec2 scale) const {
    Shape s;
    s.circle = false;
    s.center = {offset().x * scale.x, offset().y * scale.y};
    // Size 2 at scale -3 gives half size 3.
    s.halfSize = {extent(std::abs(size_.x * scale.x) / 2), extent(std::abs(size_.y * scale.y) / 2)};
    return s;
}

}  // namespace engine
