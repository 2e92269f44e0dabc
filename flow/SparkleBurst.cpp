/*
 * Flies each spark outward along its direction while it shrinks and fades, all from one shared
 * age; Start has already scheduled the object's destruction after lifetime seconds.
 */
#include "flow/SparkleBurst.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace glimmer {

void SparkleBurst::Start() {
    engine::Destroy(gameObject(), lifetime);
}

void SparkleBurst::Update() {
    age_ += engine::Time::deltaTime();
    const float t = std::clamp(age_ / lifetime, 0.0f, 1.0f);
    // At t = 0.5 a spark has covered 0.75 of the distance.
    const float travel = distance * (1.0f - (1.0f - t) * (1.0f - t));  // fast out, slowing down
    for (Spark& s : sparks) {
        if (!s.rect) continue;
        s.rect->anchoredPosition = s.direction * travel;
        const float size = s.size * (1.0f - kShrink * t);
        s.rect->sizeDelta = {size, size};
        if (s.image) s.image->color.a = 1.0f - t * t;
    }
}

}  // namespace glimmer
