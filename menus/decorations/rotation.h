#pragma once
// Turns its object about its own z axis at 1 degree a second (a slow turn of a decoration).
#include "platform/core/Component.h"

namespace glimmer {

class rotation : public engine::Component {
public:
    float degreesPerSecond = 1;

    void Update() override;
};

}  // namespace glimmer
