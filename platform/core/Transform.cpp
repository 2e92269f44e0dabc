/*
 * Composes local position, z rotation and scale along the parent chain to give world values, and
 * solves the other way when world values are set. World values are not cached: reads walk up
 * through the owners' parents, while a change calls touch, which walks down and stamps the
 * subtree.
 */
#include "platform/core/Transform.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {
namespace {

// Scale, then rotate, then translate. With scale 2, angle 90 and position (10, 0), the point (1,
// 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 applyLocal(const Transform& t, Vec3 p) {
    const Vec3 s = t.localScale();
    const float a = t.localEulerAngles().z * kDegToRad;
    const float c = std::cos(a), sn = std::sin(a);
    const float x = p.x * s.x, y = p.y * s.y;
    const Vec3 lp = t.localPosition();
    return {lp.x + c * x - sn * y, lp.y + sn * x + c * y, lp.z + p.z * s.z};
}

// Undoes applyLocal in reverse order: (10, 2) becomes (0, 2), then (2, 0), then (1, 0). A zero
// scale has no inverse, so that axis yields 0.
Vec3 invertLocal(const Transform& t, Vec3 p) {
    const Vec3 s = t.localScale();
    const float a = -t.localEulerAngles().z * kDegToRad;
    const float c = std::cos(a), sn = std::sin(a);
    const Vec3 lp = t.localPosition();
    const float x = p.x - lp.x, y = p.y - lp.y;
    const float rx = c * x - sn * y, ry = sn * x + c * y;
    auto safeDiv = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
    return {safeDiv(rx, s.x), safeDiv(ry, s.y), safeDiv(p.z - lp.z, s.z)};
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = applyLocal(*this, local);
    for (const Transform* t = parent(); t; t = t->parent()) p = applyLocal(*t, p);
    return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = world;
    // The outermost parent has to be undone first, hence the recursion before this object's own
    // step.
    if (Transform* pt = parent()) p = pt->inverseTransformPoint(p);
    return invertLocal(*this, p);
}

Vec3 Transform::position() const {
    Transform* pt = parent();
    return pt ? pt->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    Transform* pt = parent();
    localPosition_ = pt ? pt->inverseTransformPoint(p) : p;
    touch();
}

void Transform::touch() {
    // One new number serves the whole subtree.
    stampSubtree(++lastStamp_);
}

void Transform::stampSubtree(std::uint64_t stamp) {
    stamp_ = stamp;
    for (GameObject* child : owner_.children()) child->transform().stampSubtree(stamp);
}

float Transform::rotationZ() const {
    float a = localEuler_.z;
    for (const Transform* t = parent(); t; t = t->parent()) a += t->localEuler_.z;
    return a;
}

void Transform::setRotationZ(float degrees) {
    Transform* pt = parent();
    // World 90 under a parent at 30 stores 60.
    localEuler_.z = degrees - (pt ? pt->rotationZ() : 0.0f);
    touch();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent()) {
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    }
    return s;
}

}  // namespace engine
