#pragma once
// Canvas: the root of a screen-space UI tree. The tree is laid out against a reference resolution and
// scaled to the screen; canvases are drawn after the world, lower sorting orders first. A Canvas below
// another canvas's object is laid out and drawn as part of that outer tree.
//
// Scaling: by default the whole reference rectangle fits the screen (scale = the smaller of the width
// and height ratios) and the canvas grows along the other axis. Portrait phones run from 3:4 tablets to
// 9:20 and taller; fitting keeps every element designed for 1080 x 1920 on screen on all of them, where
// matching the height alone would cut the sides off tall phones and matching the width would push the
// bottom off tablets. Anchored elements still reach the real screen edges.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class CanvasScaling { Fit, MatchWidthOrHeight };

/// Reference units to screen pixels. MatchWidthOrHeight blends the width ratio (match 0) and the height
/// ratio (match 1) geometrically.
float canvasScale(Vec2 screen, Vec2 reference, CanvasScaling scaling, float matchWidthOrHeight);

class Canvas final : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    CanvasScaling scaling = CanvasScaling::Fit;
    float matchWidthOrHeight = 1;  // used by MatchWidthOrHeight

    Canvas();

    /// Reference units to pixels on the current screen.
    float scaleFactor() const;
    /// The canvas rectangle in reference units: the screen divided by the scale.
    Vec2 size() const;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Canvas*>& enabledCanvases();
    std::uint64_t creationOrder() const { return order_; }

private:
    std::uint64_t order_;
};

}  // namespace engine
