#pragma once
// The spin wheel's pointer and its one clip: a peg of the wheel pushes the pointer aside as it passes
// and lets it snap back, once per slice. The wheel samples the clip at a time from 0 to 1 each frame
// (playback speed 0: the clip never runs by itself), so the pointer follows the wheel exactly, at any
// speed and in either direction.
#include "platform/core/Component.h"

namespace glimmer {

/// The pointer's turn in degrees at clip time `t` (0 to 1): it leans out over 85 % of the clip and
/// snaps back over the rest, 0 at both ends, so a wrap from 1 to 0 shows no jump.
float pointerLean(float t, float maxDegrees);

class WheelPointer : public engine::Component {
public:
    float maxDegrees = 22.0f;
    float playbackSpeed = 1.0f;  // the wheel sets it to 0 and samples the clip itself

    /// Shows the clip at time `t`, now.
    void sample(float t);
    float clipTime() const { return time_; }

private:
    float time_ = 1.0f;
};

}  // namespace glimmer
