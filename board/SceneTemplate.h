#pragma once
// SceneTemplate: a template object of the scene (a popup, a marker, a sound object, the link line).
// The factory builds a fresh copy; the colour and the clip are the template's own values, which game
// code may change before copying (the score popups take the colour of the piece, the chain sound object
// the clip of the chain's length), and every copy carries them.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace glimmer {

struct SceneTemplate {
    // Shared by every copy of the template: each piece carries eleven copies, and copying the factory
    // with the pictures it holds would take the heap each time.
    std::shared_ptr<const engine::Prefab> build;    // empty: the slot is not configured
    engine::Color color = engine::Color::white();   // sprite colour of the copy's root
    std::shared_ptr<const engine::AudioClip> clip;  // clip of the copy's audio source, when set

    explicit operator bool() const { return build && *build; }

    /// A copy at `position` (world units), a child of `parent` when given, keeping that world place.
    /// The copy's Awake runs before this returns. Returns nullptr when the slot is not configured.
    engine::GameObject* instantiate(engine::Vec3 position, engine::GameObject* parent = nullptr) const;
    /// A copy where the factory puts it (a popup over the board, a sound object).
    engine::GameObject* instantiate() const;

private:
    engine::GameObject* make(const engine::Vec3* position, engine::GameObject* parent) const;
};

}  // namespace glimmer
