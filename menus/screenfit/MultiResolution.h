#pragma once
// The height fitter: when its scene starts, picks its own object's scale and height and the level map
// camera's travel from the table of screen heights (see heightFit).
#include "platform/core/Component.h"

namespace glimmer {

class MultiResolution : public engine::Component {
public:
    void Start() override { setScale(); }
    void setScale();
};

}  // namespace glimmer
