#pragma once
// A background that shows one of four sprites, drawn at random when its scene starts.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace glimmer {

class Backgrounds : public engine::Component {
public:
    std::array<engine::Sprite, 4> backgroundSprites;
    engine::Ref<engine::SpriteRenderer> thisBackground;  // taken when it starts
    int id = 0;

    void Start() override;
};

}  // namespace glimmer
