#pragma once
// Small builders the scene files share: a camera, a UI canvas, images and labels placed in reference
// units (1080 x 1920, y up from the bottom-left).
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace glimmer::kit {

/// World height shown by the game's cameras: 19.2 units, one reference screen of 1920 sprite pixels.
inline constexpr float kCameraSize = 9.6f;

engine::Camera& camera(engine::Scene& scene, engine::Color background);
engine::Canvas& canvas(engine::Scene& scene, std::string name, int sortingOrder = 0);

/// An image filling its parent.
engine::Image& fullImage(engine::GameObject& parent, std::string name, std::string_view sprite);
/// A background filling its parent at its art's own proportions, cropped where the shapes differ.
engine::Image& backgroundImage(engine::GameObject& parent, std::string name, std::string_view sprite);
/// An image of `size` reference units whose centre sits at `position` from the anchor point `anchor`.
engine::Image& image(engine::GameObject& parent, std::string name, std::string_view sprite,
                     engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
/// A label in a box of `size` centred at `position` from `anchor`.
engine::Text& label(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, float fontSize, bool bold = true);

}  // namespace glimmer::kit
