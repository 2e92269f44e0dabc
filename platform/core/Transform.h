#pragma once
// Transform: where a scene object sits relative to its parent. Rotation is kept as Euler degrees as the
// scene values are written; the world is 2D, so only the z angle turns things on screen.
#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 degrees) {
        localEuler_ = degrees;
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }

    /// Position in world units, through every parent's position, z rotation and scale.
    Vec3 position() const;
    /// Moves the object so that its world position is `p`; its parent stays where it is.
    void setPosition(Vec3 p);
    /// World z rotation in degrees.
    float rotationZ() const;
    void setRotationZ(float degrees);
    /// World scale (product of the scales up the chain).
    Vec3 lossyScale() const;

    /// Maps a point from this object's local space to world space.
    Vec3 transformPoint(Vec3 local) const;
    /// Maps a world point into this object's local space.
    Vec3 inverseTransformPoint(Vec3 world) const;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    /// Grows whenever this transform or one above it changes (or it is re-parented): a cheap test of
    /// whether world values may differ from when the stamp was last read. 0 until then.
    std::uint64_t chainStamp() const { return stamp_; }
    /// Marks this transform and every one below it as changed.
    void touch();
    /// The newest stamp of any transform: while it stays the same, nothing anywhere has moved, so a
    /// system that looked at every transform then need not look again.
    static std::uint64_t latestStamp() { return lastStamp_; }

private:
    void stampSubtree(std::uint64_t stamp);

    GameObject& owner_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    // Pushed down to the children on every change, so that reading it never walks up: the physics reads
    // it for every body each step, and a board's pieces move far more often than the board under them.
    std::uint64_t stamp_ = 0;
    static inline std::uint64_t lastStamp_ = 0;  // one counter for all, so a newer change is always larger
};

}  // namespace engine
