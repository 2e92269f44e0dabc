#pragma once
// A small entrance animation for UI elements: each time its object is shown it grows from nothing to
// a little over its size and settles, optionally after a delay and with a quarter turn of spin. Used
// by the stars of the score bar and of the win screen and by the panels as they open.
#include "platform/core/Component.h"

namespace glimmer {

/// Scale of a pop-in at `t` from 0 (start) to 1 (end): 0 at the start, about 1.2 at 60 %, 1 at the end.
float popInScale(float t);

class PopIn : public engine::Component {
public:
    float duration = 0.35f;  // scaled seconds
    float delay = 0.0f;
    float spinDegrees = 0.0f;  // turned back to 0 as it grows

    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0;
    void apply();
};

}  // namespace glimmer
