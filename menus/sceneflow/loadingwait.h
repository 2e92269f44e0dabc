#pragma once
// The splash timer: after 3.6 s it darkens the screen through the fader of "ScaleScreen" and then
// loads the main menu.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace glimmer {

class loadingwait : public engine::Component {
public:
    float splashSeconds = 3.6f;

    void Start() override;
    engine::Routine LoadLevelByFade();
};

}  // namespace glimmer
