#pragma once
// Marks its own scene object to survive scene loads.
#include "platform/core/Component.h"

namespace glimmer {

class DoNotDestroyOnLoad : public engine::Component {
public:
    void Awake() override;
};

}  // namespace glimmer
