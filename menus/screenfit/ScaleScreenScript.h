#pragma once
// Stretches a background sprite over exactly the camera's view when its scene starts (proportions are
// not kept), after setting the camera's aspect to the screen's.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace glimmer {

class ScaleScreenScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> backgroundImage;  // carries a SpriteRenderer
    engine::Ref<engine::Camera> mainCam;

    void Start() override { scaleBGFitScreen(); }
    void scaleBGFitScreen();
};

}  // namespace glimmer
