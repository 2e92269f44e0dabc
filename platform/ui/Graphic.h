#pragma once
// Graphic: a drawn UI element (Image, Text). The front-most graphic with raycastTarget under the
// pointer takes the press; its colour is multiplied by the tint of a button that targets it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    /// Set by the scene on what holds still while it plays (a plate under a label): drawn once into the
    /// renderer's still layer and copied from there (StillLayer.h). A change to it is still shown.
    bool still = false;

    /// The colour as drawn: colour times the tint.
    Color drawnColor() const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    }
    /// Set by the button that targets this graphic, from its pressed/disabled state.
    void setTint(Color tint) { tint_ = tint; }

private:
    Color tint_ = Color::white();
};

}  // namespace engine
