#pragma once
// The look the menus and the level flow's screens share: modal windows with a ribbon title, wide
// coloured buttons, round icon buttons, dark ink and bright title labels, the dimming layer that takes
// every press. Reference units
// (1080 x 1920, y up), as in SceneKit.
#include <functional>
#include <string>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace glimmer::panelkit {

inline constexpr engine::Vec2 kWindow{900, 1100};
inline constexpr engine::Color kInk = engine::Color::hex(0x4a2a7a);
inline constexpr engine::Color kInkSoft = engine::Color::hex(0x7a5aa8);
inline constexpr engine::Color kTitleOutline = engine::Color::hex(0x3a1670);

/// The outline of a button label on the face of that colour ("green", "blue", "red", else orange).
engine::Color buttonOutline(std::string_view colour);

/// An empty UI node of `size` whose centre sits at `position` from `anchor`.
engine::GameObject& node(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size);
/// An empty UI node filling its parent.
engine::GameObject& stretched(engine::GameObject& parent, std::string name);
/// A full-screen dimming layer of opacity `dim` that also takes every press, so nothing under a panel
/// can be touched.
engine::Image& blocker(engine::GameObject& parent, std::string name, float dim);
/// A centred label in the windows' ink.
engine::Text& inkLabel(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 position,
                       engine::Vec2 size, float fontSize, engine::Color colour = kInk);
/// A modal window: the panel art with a ribbon across its top edge carrying the title; pops in unless
/// `popIn` is false.
engine::GameObject& window(engine::GameObject& parent, std::string name, std::string title,
                           engine::Vec2 size = kWindow, float y = 0, bool popIn = true);
/// A wide button of the given face colour with a label, 1/3 as high as wide.
engine::Button& wideButton(engine::GameObject& parent, std::string name, std::string colour, std::string text,
                           engine::Vec2 position, std::function<void()> onClick, float width = 540);
/// A round icon button showing ui/icon-ICON.svg, its centre at `position` from `anchor`.
engine::Button& iconButton(engine::GameObject& parent, std::string name, std::string icon,
                           engine::Vec2 position, float size, std::function<void()> onClick,
                           engine::Vec2 anchor = {0.5f, 0.5f});
/// A white label with the title outline and a shadow, for art backgrounds.
engine::Text& brightLabel(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 anchor,
                          engine::Vec2 position, engine::Vec2 size, float fontSize);
/// An audio source on `object` with the click clip.
engine::AudioSource& clickSource(engine::GameObject& object);

/// A click listener calling `method` on `target` while it still exists.
template <class T>
std::function<void()> call(engine::Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.get()) (t->*method)();
    };
}

}  // namespace glimmer::panelkit
