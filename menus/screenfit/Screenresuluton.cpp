/*
 * Corrects an object's scale once, at start, for a screen whose proportion is away from 16:9.
 */
#include "menus/screenfit/Screenresuluton.h"

#include <cmath>
#include <string>

#include "menus/screenfit/ScreenFitRules.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace glimmer {

void Screenresuluton::Start() {
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    if (w > 0) engine::logDebug("s is " + std::to_string(std::fabs(h / w - 1.77f)));
    const std::optional<float> d = ratioFitCorrection(w, h);
    if (!d) return;
    engine::logDebug("s is " + std::to_string(std::fabs(*d)));
    if (engine::GameObject* object = cube.get()) {
        const engine::Vec3 s = object->transform().localScale();
        // The correction is subtracted from the current scale, so running this twice would apply
        // it twice. With d at 0.139 a scale of 1 becomes 0.861; a negative d, from a wider screen,
        // enlarges the object.
        object->transform().setLocalScale({s.x - *d, s.y - *d, s.z});
    }
}

}  // namespace glimmer
