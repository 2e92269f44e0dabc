#pragma once
// StartPlayWithoutClock: lets touches in as soon as the level's play state has been reset. The level
// runs without a clock until the level controller, whose start step does this, is part of the scene;
// then this component and its one line in the level builder go.
#include "platform/Component.h"

namespace glimmer {

class StartPlayWithoutClock : public engine::Component {
public:
    void Start() override;
};

}  // namespace glimmer
