#include "platform/ui/Button.h"

#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

Graphic* Button::target() const {
    if (targetGraphic) return targetGraphic.get();
    return gameObject().get<Graphic>();
}

Color Button::currentTint() const {
    if (!interactable) return colors.disabled;
    return pressed_ ? colors.pressed : colors.normal;
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // A listener may add listeners or destroy this button; run the ones present now, from a copy.
    const std::vector<std::function<void()>> listeners = onClick;
    const std::string name = gameObject().name();
    for (const auto& listener : listeners) {
        if (!listener) continue;
        try {
            listener();
        } catch (const std::exception& e) {
            logError("Button.onClick on \"" + name + "\" failed: " + e.what());
        }
    }
    return true;
}

}  // namespace engine
