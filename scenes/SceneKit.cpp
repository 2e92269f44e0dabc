/*
 * Creates scene objects with their usual components and hands back a reference to the main one, so
 * that a caller can adjust what the builder has set. UI objects get their UIRect first, either
 * stretched over the parent or placed from an anchor, and then the component that draws.
 */
#include "scenes/SceneKit.h"

#include "platform/render/Sprite.h"

namespace glimmer::kit {

// The camera stands at z -10, back from content at z 0. Callers may override the size afterwards,
// as the welcome scene does for its closer view.
engine::Camera& camera(engine::Scene& scene, engine::Color background) {
    engine::GameObject& object = scene.create("Main Camera");
    object.transform().setLocalPosition({0, 0, -10});
    engine::Camera& cam = object.add<engine::Camera>();
    cam.orthographicSize = kCameraSize;
    cam.backgroundColor = background;
    cam.isMain = true;
    return cam;
}

engine::Canvas& canvas(engine::Scene& scene, std::string name, int sortingOrder) {
    engine::GameObject& object = scene.create(std::move(name));
    object.add<engine::UIRect>().stretch();
    engine::Canvas& c = object.add<engine::Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

engine::Image& fullImage(engine::GameObject& parent, std::string name, std::string_view sprite) {
    engine::GameObject& object = parent.scene().create(std::move(name), &parent);
    object.add<engine::UIRect>().stretch();
    engine::Image& img = object.add<engine::Image>(engine::Sprite::load(sprite));
    // Decorative images opt out of touch hits, so a picture covering the screen does not take
    // presses meant for controls.
    img.raycastTarget = false;
    return img;
}

engine::Image& backgroundImage(engine::GameObject& parent, std::string name, std::string_view sprite) {
    engine::Image& img = fullImage(parent, std::move(name), sprite);
    img.coverAspect = true;
    return img;
}

engine::Image& image(engine::GameObject& parent, std::string name, std::string_view sprite,
                     engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& object = parent.scene().create(std::move(name), &parent);
    object.add<engine::UIRect>().place(anchor, position, size);
    engine::Image& img = object.add<engine::Image>(engine::Sprite::load(sprite));
    img.preserveAspect = true;
    img.raycastTarget = false;
    return img;
}

// Outline, shadow and wrapping are left to the caller. With anchor {0.5, 0.5} and position {0,
// -240}, the box is centred 240 units below the parent's middle.
engine::Text& label(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, float fontSize, bool bold) {
    engine::GameObject& object = parent.scene().create(std::move(name), &parent);
    object.add<engine::UIRect>().place(anchor, position, size);
    engine::Text& t = object.add<engine::Text>(std::move(text));
    t.fontSize = fontSize;
    t.bold = bold;
    return t;
}

}  // namespace glimmer::kit
