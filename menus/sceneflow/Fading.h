#pragma once
// The screen fader: a texture drawn over the whole screen from the overlay pass, its opacity moving
// towards clear (fadeDir -1) or covered (+1) at fadeSpeed per second of scaled time.
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace glimmer {

class Fading : public engine::Component {
public:
    engine::Sprite fadeOutTexture;  // configured in the scene
    float fadeSpeed = 0.5f;
    int drawDept = -1000;  // lower is in front
    float alpha = 1.0f;
    int fadeDir = -1;

    void OnGUI() override;
    /// Starts fading in (-1) or out (+1); returns the fade speed, which the splash waits in seconds.
    float BeginFade(int direction);
    void OnSceneLoaded() override;
};

/// The next opacity of a fader: moved by direction × speed × seconds, kept within 0..1.
float nextFadeAlpha(float alpha, int direction, float speed, float seconds);

}  // namespace glimmer
