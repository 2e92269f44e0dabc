/*
 * Assembles canvas pieces for menu screens out of UIRect nodes, SceneKit images and labels, and
 * Button components. node and stretched are the base: the first places an object by anchor, offset
 * and size, the second makes it follow its parent, and the other builders put graphics and
 * listeners on top. Sizes inside a window or wide button are fractions of its outer size, so the
 * parts keep their proportions when a caller changes the width.
 */
#include "scenes/MenuKit.h"

#include <string_view>

#include "flow/PopIn.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIRect.h"
#include "scenes/SceneKit.h"

namespace glimmer::menukit {
namespace {

// "orange" has no branch of its own: it takes the last colour, as does any unknown name. The
// button's sprite has no such fallback, because its path is built from the name.
engine::Color buttonOutline(std::string_view colour) {
    if (colour == "green") return engine::Color::hex(0x175208);
    if (colour == "blue") return engine::Color::hex(0x0c3478);
    if (colour == "red") return engine::Color::hex(0x5e0812);
    return engine::Color::hex(0x7e3400);
}

}  // namespace

engine::GameObject& node(engine::GameObject& parent, std::string name, engine::Vec2 anchor, engine::Vec2 position,
                         engine::Vec2 size) {
    engine::GameObject& object = parent.scene().create(std::move(name), &parent);
    object.add<engine::UIRect>().place(anchor, position, size);
    return object;
}

engine::GameObject& stretched(engine::GameObject& parent, std::string name) {
    engine::GameObject& object = parent.scene().create(std::move(name), &parent);
    object.add<engine::UIRect>().stretch();
    return object;
}

// dim is the alpha of the tint, from 0 for clear to 1 for opaque. raycastTarget is what makes the
// layer take presses, so it blocks even at a dim of 0.
engine::Image& blocker(engine::GameObject& parent, std::string name, float dim) {
    engine::GameObject& object = stretched(parent, std::move(name));
    engine::Image& image = object.add<engine::Image>();
    image.color = {0.05f, 0.02f, 0.12f, dim};
    image.raycastTarget = true;
    return image;
}

// Returns the root, not the panel image, so a caller's content is placed relative to the whole
// window. name is copied, not moved, because the panel, ribbon and title names are built from it
// afterwards.
engine::GameObject& window(engine::GameObject& parent, std::string name, std::string title, engine::Vec2 size,
                           float y) {
    engine::GameObject& root = node(parent, name, {0.5f, 0.5f}, {0, y}, size);
    kit::fullImage(root, name + "Panel", "ui/panel.svg").preserveAspect = false;
    // Everything on the ribbon scales from the window's width. A width of 900 gives a ribbon of
    // 864 by 211.2, set 46.5 below the top anchor; the title goes 15.4 higher than that, in a box
    // of about 614 by 111. The title's font size stays at 56, so a narrow window needs a short
    // title.
    const float ribbonWidth = size.x * 0.96f;
    const engine::Vec2 ribbonSize{ribbonWidth, ribbonWidth * 220 / 900};
    kit::image(root, name + "Ribbon", "ui/ribbon.svg", {0.5f, 1.0f}, {0, -ribbonSize.y * 0.22f}, ribbonSize);
    engine::Text& t = kit::label(root, name + "Title", std::move(title), {0.5f, 1.0f},
                                 {0, -ribbonSize.y * 0.22f + ribbonSize.y * 16 / 220},
                                 {ribbonWidth * 640 / 900, ribbonSize.y * 116 / 220}, 56);
    t.outlineWidth = 5;
    t.outlineColor = engine::Color::hex(0x5a0e3a);
    t.shadow = true;
    // PopIn sits on the root, so it acts on the window as a whole and not on the panel alone.
    root.add<PopIn>().duration = 0.3f;
    return root;
}

// The height is a third of the width and the label follows: the default width of 540 gives a
// button 180 high, with a label box of 464 by 108, raised by 9, and a font size of 59.4.
engine::Button& wideButton(engine::GameObject& parent, std::string name, std::string colour, std::string text,
                           engine::Vec2 position, std::function<void()> onClick, float width) {
    const engine::Vec2 size{width, width / 3};
    engine::GameObject& object = node(parent, name, {0.5f, 0.5f}, position, size);
    engine::Image& face = object.add<engine::Image>(engine::Sprite::load("ui/button-" + colour + ".svg"));
    engine::Button& button = object.add<engine::Button>();
    button.targetGraphic = face;
    button.addListener(std::move(onClick));
    engine::Text& label = kit::label(object, name + "Label", std::move(text), {0.5f, 0.5f}, {0, size.y * 8 / 160},
                                     {size.x * 0.86f, size.y * 0.6f}, width * 0.11f);
    label.outlineWidth = 4;
    label.outlineColor = buttonOutline(colour);
    return button;
}

// Unlike wideButton there is no label, so name can be moved into the node. The face keeps its
// aspect, so an icon that isn't square fits inside the square instead of being stretched.
engine::Button& iconButton(engine::GameObject& parent, std::string name, std::string icon, engine::Vec2 position,
                           float size, std::function<void()> onClick, engine::Vec2 anchor) {
    engine::GameObject& object = node(parent, std::move(name), anchor, position, {size, size});
    engine::Image& face = object.add<engine::Image>(engine::Sprite::load("ui/icon-" + icon + ".svg"));
    face.preserveAspect = true;
    engine::Button& button = object.add<engine::Button>();
    button.targetGraphic = face;
    button.addListener(std::move(onClick));
    return button;
}

engine::Text& inkLabel(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 position,
                       engine::Vec2 size, float fontSize, engine::Color colour) {
    engine::Text& t = kit::label(parent, std::move(name), std::move(text), {0.5f, 0.5f}, position, size, fontSize);
    t.color = colour;
    return t;
}

engine::Text& brightLabel(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 anchor,
                          engine::Vec2 position, engine::Vec2 size, float fontSize) {
    engine::Text& t = kit::label(parent, std::move(name), std::move(text), anchor, position, size, fontSize);
    // The outline grows with the text: a font size of 100 gets a width of 8.
    t.outlineWidth = fontSize * 0.08f;
    t.outlineColor = kTitleOutline;
    t.shadow = true;
    return t;
}

// Only attaches the clip and plays nothing; starting the sound is left to whoever uses the source.
engine::AudioSource& clickSource(engine::GameObject& object) {
    auto& source = object.add<engine::AudioSource>();
    source.setClip(engine::SoundBank::game().clip("click"));
    return source;
}

}  // namespace glimmer::menukit
