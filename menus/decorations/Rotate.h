#pragma once
// Turns its object about the vertical axis at 100 degrees a second (a coin-like spin of a decoration).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace glimmer {

class Rotate : public engine::Component {
public:
    engine::Vec3 angle;  // the own rotation angles, taken when it starts

    void Start() override;
    void Update() override;
};

}  // namespace glimmer
