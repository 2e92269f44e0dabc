/*
 * Reads the angles afresh each frame and advances only z, so turns about x and y made elsewhere
 * are kept.
 */
#include "menus/decorations/rotation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace glimmer {

void rotation::Update() {
    engine::Vec3 a = transform().localEulerAngles();
    a.z = std::fmod(a.z + engine::Time::deltaTime() * degreesPerSecond, 360.0f);
    transform().setLocalEulerAngles(a);
}

}  // namespace glimmer
