#pragma once
// BoxCollider2D: a rectangle of `size` local units centred on the offset, aligned with the object.
#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}, Vec2 offset = {});

    Vec2 size() const { return size_; }

protected:
    Shape shapeFor(Vec2 scale) const override;

private:
    Vec2 size_;
};

}  // namespace engine
