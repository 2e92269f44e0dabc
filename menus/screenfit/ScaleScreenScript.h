#pragma once
// Fits a background sprite to cover the camera's view (its proportions kept, the overflow cropped) when its
// scene starts and again whenever the window changes size, after setting the camera's aspect to the
// screen's. With keepAboveStrip, the camera first grows as much as it must for the world's lowest
// control to stay above the strip kept for the ad banner.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace glimmer {

class ScaleScreenScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> backgroundImage;  // carries a SpriteRenderer
    engine::Ref<engine::Camera> mainCam;
    float keepAboveStrip = 0;  // world units below the camera's centre that must clear the strip; 0: none

    void Start() override { scaleBGFitScreen(); }
    void Update() override;
    void scaleBGFitScreen();

private:
    float baseSize_ = 0;          // the camera's size as the scene set it
    int width_ = 0, height_ = 0;  // the screen last fitted for
};

}  // namespace glimmer
