/*
 * Turns a clip time into an angle and applies it about z at once.
 */
#include "rewards/WheelPointer.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace glimmer {

float pointerLean(float t, float maxDegrees) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kLean = 0.85f;
    // With 22 degrees, t 0.425 and 0.925 both give 11.
    return t < kLean ? maxDegrees * t / kLean : maxDegrees * (1.0f - (t - kLean) / (1.0f - kLean));
}

void WheelPointer::sample(float t) {
    time_ = t;
    transform().setLocalEulerAngles({0, 0, pointerLean(t, maxDegrees)});
}

}  // namespace glimmer
