/*
 * Draws a line of text over a world point by projecting it through the main camera on each OnGUI
 * call. The shadow goes first so that the text covers it, and both fade together.
 */
#include "board/PopupLabel.h"

#include "board/FxAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GUI.h"
#include "platform/render/Screen.h"

namespace glimmer {

void PopupLabel::OnGUI() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || text.empty()) return;
    const engine::Vec3 at = transform().position();
    const engine::Vec2 centre = camera->worldToScreen({at.x + offset.x, at.y + offset.y, at.z});
    // Size scales with screen height only: 56 on a 960-high screen becomes 28 pixels.
    const float px = size * static_cast<float>(engine::Screen::height()) / 1920.0f;
    float alpha = 1;
    // An object without an FxAnimation keeps alpha 1.
    if (const auto* animation = gameObject().get<FxAnimation>()) alpha = animation->alpha();
    // DejaVu Sans digits and capitals are about 0.62 of the size wide; close enough to centre a label.
    const float width = px * 0.62f * static_cast<float>(text.size());
    const engine::Rect box{centre.x - width * 0.5f, centre.y - px * 0.6f, width, px * 1.2f};
    const float drop = px * 0.06f + 1;
    engine::GUI::color = {shadow.r, shadow.g, shadow.b, shadow.a * alpha};
    engine::GUI::Label({box.x + drop, box.y + drop, box.w, box.h}, text, px);
    engine::GUI::color = {color.r, color.g, color.b, color.a * alpha};
    engine::GUI::Label(box, text, px);
    // The GUI colour is shared, so leaving it tinted would colour whatever is drawn next.
    engine::GUI::color = engine::Color::white();
}

}  // namespace glimmer
