#pragma once
// SpriteRenderer: shows a sprite at its object's world position, z rotation and scale, through the main
// camera. Lower sorting orders are drawn first; equal orders in the order the renderers were made.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/SizeSteps.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public Component {
public:
    Sprite sprite;
    Color color = Color::white();  // tint and opacity
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    /// When set, only the part inside this rectangle (world units, x and y of its lower-left corner)
    /// is drawn: a board shows its pieces inside its frame only.
    std::optional<Rect> clip;
    /// Set by the scene on what holds still while it plays (a backdrop, a board's frame): drawn once into
    /// the renderer's still layer and copied from there (StillLayer.h). A change to it is still shown.
    bool still = false;

    SpriteRenderer();
    explicit SpriteRenderer(Sprite s) : SpriteRenderer() { sprite = std::move(s); }

    /// Size of the drawn sprite in world units, scale included.
    Vec2 worldSize() const;

    void OnEnable() override;
    void OnDisable() override;

    /// The renderers that are enabled on active objects, in no particular order.
    static const std::vector<SpriteRenderer*>& enabledRenderers();
    /// Creation order, for ties of the sorting order.
    std::uint64_t creationOrder() const { return order_; }
    /// The renderer's record of the size it last drew this at (SizeSteps.h).
    mutable DrawnSize drawnSize;

private:
    std::uint64_t order_;
};

}  // namespace engine
