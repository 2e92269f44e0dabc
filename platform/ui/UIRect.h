#pragma once
// UIRect: the place of a screen-space UI element within its parent's rectangle, in reference units of
// its canvas (1080 x 1920 by default, y up, origin at the canvas's bottom-left). The anchors are
// fractions of the parent rectangle; equal anchors pin a point, different ones stretch. The object's
// transform adds its z rotation and scale about the pivot when the element is drawn and hit-tested;
// its transform position is not used.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine {

/// A rectangle in canvas reference units, y up.
struct UIBox {
    Vec2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    constexpr bool operator==(const UIBox&) const = default;
};

/// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This map followed by `outer`.
    Affine then(const Affine& outer) const;
    /// The inverse map; false when there is none (a zero scale).
    bool inverse(Affine& out) const;
    /// Turn by `degrees` and scale by `scale` about `pivot`.
    static Affine about(Vec2 pivot, float degrees, Vec2 scale);
};

/// Axis-aligned screen bounds of a box mapped by `m`.
Rect boundsOf(const UIBox& box, const Affine& m);

/// Where a UI object sits: its box, the map from reference units to screen pixels, and the canvas scale.
struct UIPlacement {
    UIBox box;
    Affine toScreen;
    float scale = 1;
};
/// Resolves an object's placement through its parents up to its canvas (an object outside any canvas is
/// placed as if under a default canvas).
UIPlacement placementOf(const GameObject& object);

class UIRect final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};    // 0..1 of the own rectangle; rotation and scale turn about it
    Vec2 anchoredPosition;     // pivot offset from the anchors' reference point
    Vec2 sizeDelta{100, 100};  // size added to the anchors' span

    /// Fills the parent: anchors 0..1, no offset, no size added.
    UIRect& stretch();
    UIRect& setAnchors(Vec2 min, Vec2 max);
    /// Pins the element at one anchor point with a fixed size.
    UIRect& place(Vec2 anchor, Vec2 position, Vec2 size);

    /// This element's box inside a parent box.
    UIBox layoutIn(const UIBox& parent) const;
    /// The box in canvas reference units, through every parent (transform rotation and scale ignored).
    UIBox box() const;
    /// Axis-aligned bounds in screen pixels of the element as drawn (rotation and scale included).
    Rect screenRect() const;
};

}  // namespace engine
