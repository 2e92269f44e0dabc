#pragma once
// The ratio fitter: when its scene starts, shrinks or grows one object by how far the screen's
// proportion is from 16:9 (see ratioFitCorrection).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace glimmer {

class Screenresuluton : public engine::Component {
public:
    engine::Ref<engine::GameObject> cube;

    void Start() override;
};

}  // namespace glimmer
