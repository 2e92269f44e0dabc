#pragma once
// The text tutorial panel: five text elements with the long tutorial texts. Opening and closing it
// pauses and resumes the level like the in-level tutorial; without a level controller it only sets
// and clears the pause flag.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace glimmer {

class TutorialText : public engine::Component {
public:
    std::array<engine::Ref<engine::Text>, 5> tutorialText;  // configured in the scene

    void Awake() override;  // the first showing fills the texts
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace glimmer
