/*
 * Draws a texture over the whole screen, moving its opacity one step with each overlay pass.
 * BeginFade and a scene load only set the direction. The opacity goes on from its present value,
 * so a fade can turn round midway without a jump.
 */
#include "menus/sceneflow/Fading.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/GUI.h"
#include "platform/render/Screen.h"

namespace glimmer {

float nextFadeAlpha(float alpha, int direction, float speed, float seconds) {
    // At speed 0.5, a step of 0.1 s in direction 1 takes 0.2 to 0.25; the clamp stops the movement
    // at either end.
    return std::clamp(alpha + static_cast<float>(direction) * speed * seconds, 0.0f, 1.0f);
}

void Fading::OnGUI() {
    alpha = nextFadeAlpha(alpha, fadeDir, fadeSpeed, engine::Time::deltaTime());
    engine::Color c = engine::GUI::color;
    c.a = alpha;
    engine::GUI::color = c;
    engine::GUI::depth = drawDept;
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    engine::GUI::DrawTexture(screen, fadeOutTexture);
}

float Fading::BeginFade(int direction) {
    fadeDir = direction;
    return fadeSpeed;
}

// A fader that survives the load covered clears again from here.
void Fading::OnSceneLoaded() {
    fadeDir = -1;
}

}  // namespace glimmer
