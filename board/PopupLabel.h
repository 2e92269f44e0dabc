#pragma once
// PopupLabel: the words or number of a world-space popup ("+10", "Great!"), drawn in the screen overlay
// over the popup's place with a soft shadow, fading with the popup's animation.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace glimmer {

class PopupLabel : public engine::Component {
public:
    std::string text;
    float size = 56;  // pixels on the 1920-high reference screen
    engine::Color color = engine::Color::white();
    engine::Color shadow{0.1f, 0.05f, 0.2f, 0.75f};
    engine::Vec2 offset;  // world units from the object

    void OnGUI() override;
};

}  // namespace glimmer
