/*
 * Keeps one process-wide list of renderers, joined in OnEnable and left in OnDisable, and works
 * out a sprite's size in world units.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/GameObject.h"

namespace engine {
namespace {

std::vector<SpriteRenderer*>& registry() {
    static std::vector<SpriteRenderer*> renderers;
    return renderers;
}
std::uint64_t nextOrder = 0;

}  // namespace

SpriteRenderer::SpriteRenderer() : order_(nextOrder++) {}

Vec2 SpriteRenderer::worldSize() const {
    const Vec3 scale = transform().lossyScale();
    // Without a positive density a sprite counts as 100 pixels per unit: 200 pixels at scale 2
    // give 4 units.
    const float ppu = sprite.pixelsPerUnit() > 0 ? sprite.pixelsPerUnit() : 100.0f;
    return {sprite.width() / ppu * scale.x, sprite.height() / ppu * scale.y};
}

void SpriteRenderer::OnEnable() {
    registry().push_back(this);
}

void SpriteRenderer::OnDisable() {
    std::erase(registry(), this);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::enabledRenderers() {
    return registry();
}

}  // namespace engine
