#pragma once
// Keeps the level's corner buttons with the game column, and the whole board in view, when the window
// changes shape during a level. The scene places them for the window it starts in; a resize changes the
// canvas scale and the world's visible width, so both are worked out again from one rule, which gives
// the builder's own placement for the starting window.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

namespace glimmer {

/// Where the level's view and corner buttons go on a screen of `screen` pixels.
struct HudCorners {
    float cameraSize;       // the camera's orthographic size: the base size, more when the board needs it
    float soundX;           // the sound button's x from the canvas's top centre, reference units
    engine::Vec2 pause;     // the pause button's world position
    float refToWorld;       // world units per canvas reference unit
    float backgroundCover;  // the uniform scale at which 10.8 x 19.2 units of background cover the view
};

/// The placement rule: the game column is at most 1080 reference units wide; the corner buttons stand
/// 105 units in from its corners; the camera shows at least `boardWidth` world units across.
HudCorners hudCorners(engine::Vec2 screen, float baseCameraSize, float boardWidth);

class HudColumnFit : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::UIRect> soundOn, soundOff;
    engine::Ref<engine::GameObject> pause;
    engine::Ref<engine::GameObject> background;  // 10.8 x 19.2 world units of art, cover-fitted
    float baseCameraSize = 9.6f;
    float boardWidth = 0;       // world units the view must hold across: the board frame and a margin
    float builtRefToWorld = 1;  // the pause button's art was made at this scale

    void Update() override;

private:
    int width_ = 0, height_ = 0;  // the screen last placed for
};

}  // namespace glimmer
