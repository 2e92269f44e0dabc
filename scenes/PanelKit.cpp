/*
 * Builds the shared widgets of the menu and level-flow screens as children of a parent the caller
 * passes in. The builders rest on two helpers that create an object with a UIRect, one placed and
 * one stretched, or on the SceneKit label and image functions, and then add the look and the click
 * handler. Nothing is kept between calls: each call makes new objects or components and returns a
 * reference for further set-up.
 */
#include "scenes/PanelKit.h"

#include "flow/PopIn.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIRect.h"
#include "scenes/SceneKit.h"

namespace glimmer::panelkit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Matching is exact and case-sensitive; an unlisted name, the empty one included, gets the last
// colour.
Color buttonOutline(std::string_view colour) {
    if (colour == "green") return Color::hex(0x175208);
    if (colour == "blue") return Color::hex(0x0c3478);
    if (colour == "red") return Color::hex(0x5e0812);
    return Color::hex(0x7e3400);
}

GameObject& node(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& object = parent.scene().create(std::move(name), &parent);
    object.add<engine::UIRect>().place(anchor, position, size);
    return object;
}

GameObject& stretched(GameObject& parent, std::string name) {
    GameObject& object = parent.scene().create(std::move(name), &parent);
    object.add<engine::UIRect>().stretch();
    return object;
}

// A full-screen dimming layer that also takes every press, so nothing under a panel can be touched.
engine::Image& blocker(GameObject& parent, std::string name, float dim) {
    GameObject& object = stretched(parent, std::move(name));
    engine::Image& image = object.add<engine::Image>();
    // Only the alpha varies: at a `dim` of 0 the layer is invisible but still a raycast target.
    image.color = {0.05f, 0.02f, 0.12f, dim};
    image.raycastTarget = true;
    return image;
}

engine::Text& inkLabel(GameObject& parent, std::string name, std::string text, Vec2 position, Vec2 size,
                       float fontSize, Color colour) {
    engine::Text& t =
        kit::label(parent, std::move(name), std::move(text), {0.5f, 0.5f}, position, size, fontSize);
    t.color = colour;
    return t;
}

// A modal window: the panel art with a ribbon across its top edge carrying the title.
GameObject& window(GameObject& parent, std::string name, std::string title, Vec2 size, float y, bool popIn) {
    // `name` is copied here, not moved, because the panel, ribbon and title names are built from
    // it below.
    GameObject& root = node(parent, name, {0.5f, 0.5f}, {0, y}, size);
    kit::fullImage(root, name + "Panel", "ui/panel.svg").preserveAspect = false;
    const float ribbonWidth = size.x * 0.96f;
    // Multiplying before dividing keeps this in floats; (220 / 900) on its own would be integer
    // division and give 0. A 900-wide window gets a ribbon 864 wide and 211.2 high, whatever the
    // window's height.
    const Vec2 ribbonSize{ribbonWidth, ribbonWidth * 220 / 900};
    kit::image(root, name + "Ribbon", "ui/ribbon.svg", {0.5f, 1.0f}, {0, -ribbonSize.y * 0.22f}, ribbonSize);
    // The title repeats the ribbon's offset and adds 16/220 of its height, so the two must change
    // together. For the 900-wide window that is -46.5 + 15.4, about -31, in a box of about 614 x
    // 111.
    engine::Text& t = kit::label(root, name + "Title", std::move(title), {0.5f, 1.0f},
                                 {0, -ribbonSize.y * 0.22f + ribbonSize.y * 16 / 220},
                                 {ribbonWidth * 640 / 900, ribbonSize.y * 116 / 220}, 56);
    t.outlineWidth = 5;
    t.outlineColor = Color::hex(0x5a0e3a);
    t.shadow = true;
    if (popIn) root.add<PopIn>().duration = 0.3f;
    return root;
}

engine::Button& wideButton(GameObject& parent, std::string name, std::string colour, std::string text,
                           Vec2 position, std::function<void()> onClick, float width) {
    const Vec2 size{width, width / 3};
    GameObject& object = node(parent, name, {0.5f, 0.5f}, position, size);
    // `colour` picks both the face file and the label's outline; the outline has a fallback, the
    // file name has none.
    engine::Image& face = object.add<engine::Image>(engine::Sprite::load("ui/button-" + colour + ".svg"));
    engine::Button& button = object.add<engine::Button>();
    button.targetGraphic = face;
    button.addListener(std::move(onClick));
    // The label sits on the centre of the face, a little above the middle of the art (its depth is below).
    engine::Text& label = kit::label(object, name + "Label", std::move(text), {0.5f, 0.5f},
                                     {0, size.y * 8 / 160}, {size.x * 0.86f, size.y * 0.6f}, width * 0.11f);
    // At the default width of 540 the face is 180 high, and the label is 9 units up at font size
    // 59.4.
    label.outlineWidth = 4;
    label.outlineColor = buttonOutline(colour);
    return button;
}

engine::Button& iconButton(GameObject& parent, std::string name, std::string icon, Vec2 position, float size,
                           std::function<void()> onClick, Vec2 anchor) {
    // The square node is also the face's rect; with the aspect preserved, art that isn't square
    // keeps its proportions inside it.
    GameObject& object = node(parent, std::move(name), anchor, position, {size, size});
    engine::Image& face = object.add<engine::Image>(engine::Sprite::load("ui/icon-" + icon + ".svg"));
    face.preserveAspect = true;
    engine::Button& button = object.add<engine::Button>();
    button.targetGraphic = face;
    button.addListener(std::move(onClick));
    return button;
}

engine::Text& brightLabel(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 position,
                          Vec2 size, float fontSize) {
    engine::Text& t = kit::label(parent, std::move(name), std::move(text), anchor, position, size, fontSize);
    // The outline grows with the text: size 50 gets a width of 4.
    t.outlineWidth = fontSize * 0.08f;
    t.outlineColor = kTitleOutline;
    t.shadow = true;
    return t;
}

// Each call adds another source, so call it once per object and keep the reference; it only sets
// the clip, and playing it is left to the caller.
engine::AudioSource& clickSource(GameObject& object) {
    auto& source = object.add<engine::AudioSource>();
    source.setClip(engine::SoundBank::game().clip("click"));
    return source;
}

}  // namespace glimmer::panelkit
