/*
 * Picks a sprite once at Start; without a renderer only `id` is set.
 */
#include "menus/decorations/Backgrounds.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace glimmer {

void Backgrounds::Start() {
    thisBackground = gameObject().get<engine::SpriteRenderer>();
    id = engine::Random::range(0, 4);
    // A draw outside the four sprites falls back to the first.
    if (id < 0 || id > 3) id = 0;
    if (engine::SpriteRenderer* renderer = thisBackground.get())
        renderer->sprite = backgroundSprites[static_cast<std::size_t>(id)];
}

}  // namespace glimmer
