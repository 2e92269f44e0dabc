#pragma once
// Builders for the menu scenes' pieces, in the look of the level screens: nodes placed in reference
// units, modal windows with a title ribbon, candy buttons with labels, round icon buttons, dimming
// layers that take every press, and a click sound source.
#include <functional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace glimmer::menukit {

inline constexpr engine::Color kInk = engine::Color::hex(0x4a2a7a);
inline constexpr engine::Color kInkSoft = engine::Color::hex(0x7a5aa8);
inline constexpr engine::Color kTitleOutline = engine::Color::hex(0x3a1670);

engine::GameObject& node(engine::GameObject& parent, std::string name, engine::Vec2 anchor, engine::Vec2 position,
                         engine::Vec2 size);
engine::GameObject& stretched(engine::GameObject& parent, std::string name);
/// A full-screen dimming layer that takes every press, so nothing under a panel can be touched.
engine::Image& blocker(engine::GameObject& parent, std::string name, float dim);
/// A modal window with a ribbon title; returns the window's object (its page is inside it).
engine::GameObject& window(engine::GameObject& parent, std::string name, std::string title, engine::Vec2 size,
                           float y = 0);
/// A wide candy button ("green", "blue", "orange", "red") with a label.
engine::Button& wideButton(engine::GameObject& parent, std::string name, std::string colour, std::string text,
                           engine::Vec2 position, std::function<void()> onClick, float width = 540);
/// A round icon button (ui/icon-<icon>.svg).
engine::Button& iconButton(engine::GameObject& parent, std::string name, std::string icon, engine::Vec2 position,
                           float size, std::function<void()> onClick, engine::Vec2 anchor = {0.5f, 0.5f});
/// A dark violet label for a window's cream page.
engine::Text& inkLabel(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 position,
                       engine::Vec2 size, float fontSize, engine::Color colour = kInk);
/// A white label with the title outline, for art backgrounds.
engine::Text& brightLabel(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 anchor,
                          engine::Vec2 position, engine::Vec2 size, float fontSize);
/// An audio source on `object` with the click sound.
engine::AudioSource& clickSource(engine::GameObject& object);

/// A listener that calls `method` on `target` while it exists.
template <class T>
std::function<void()> call(engine::Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.get()) (t->*method)();
    };
}

}  // namespace glimmer::menukit
