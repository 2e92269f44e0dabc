#pragma once
// The main menu's stand-in until the menu itself is built: it starts the menu music, as the menu will.
#include "platform/core/Component.h"

namespace glimmer {

class ComingSoonMenu : public engine::Component {
public:
    void Start() override;
};

}  // namespace glimmer
