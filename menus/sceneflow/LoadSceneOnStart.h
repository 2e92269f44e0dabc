#pragma once
// Loads a scene by build index as soon as its own scene starts. The first scene uses it to pass
// straight on to the splash while the consent question is not part of the game yet.
#include "platform/core/Component.h"

namespace glimmer {

class LoadSceneOnStart : public engine::Component {
public:
    int buildIndex = 1;
    void Start() override;
};

}  // namespace glimmer
