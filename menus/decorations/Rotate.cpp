/*
 * Takes the angles once at Start; Update then advances the kept y and writes all three back.
 */
#include "menus/decorations/Rotate.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace glimmer {

void Rotate::Start() {
    angle = transform().localEulerAngles();
}

void Rotate::Update() {
    angle.y = std::fmod(angle.y + engine::Time::deltaTime() * 100, 360.0f);
    transform().setLocalEulerAngles(angle);
}

}  // namespace glimmer
