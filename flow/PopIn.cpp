/*
 * Drives an entrance animation by age: OnEnable restarts it, Update advances it, and apply turns
 * the age into scale and spin.
 */
#include "flow/PopIn.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace glimmer {

float popInScale(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // At t = 0.3 the scale is 0.6, and both branches meet at 1.2 when t is 0.6.
    if (t < 0.6f) return 1.2f * (t / 0.6f);
    return 1.2f - 0.2f * ((t - 0.6f) / 0.4f);
}

void PopIn::OnEnable() {
    age_ = 0;
    apply();
}

void PopIn::Update() {
    // Tested before the age advances, so the last step reaches or passes the end and the clamps
    // settle it.
    if (age_ >= delay + duration) return;
    age_ += engine::Time::deltaTime();
    apply();
}

void PopIn::apply() {
    const float t = duration > 0 ? (age_ - delay) / duration : 1.0f;
    const float s = age_ < delay ? 0.0f : popInScale(t);
    transform().setLocalScale({s, s, 1});
    transform().setLocalEulerAngles({0, 0, spinDegrees * (1.0f - std::clamp(t, 0.0f, 1.0f))});
}

}  // namespace glimmer
