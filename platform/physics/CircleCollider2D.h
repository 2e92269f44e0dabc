#pragma once
// CircleCollider2D: a circle of `radius` local units around the offset; the radius grows with the
// larger of the object's world x and y scale.
#include "platform/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f, Vec2 offset = {});

    float radius() const { return radius_; }
    /// Non-finite values are ignored; the simulated radius is at least 0.005 world units.
    void setRadius(float radius);

protected:
    Shape shapeFor(Vec2 scale) const override;

private:
    float radius_;
};

}  // namespace engine
