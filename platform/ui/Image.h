#pragma once
// Image: a sprite (or a plain colour when it has none) stretched over its UIRect. Filled images show
// only a fraction of themselves, cut horizontally, vertically or as a sweep around the centre.
#include <vector>

#include "platform/render/SizeSteps.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
public:
    Sprite sprite;
    bool preserveAspect = false;  // fit the sprite's proportions inside the rect, centred
    // Cover the rect with the sprite at its own proportions, centred, cropping what overflows (a
    // background on a screen of any shape). Unfilled images only; preserveAspect wins when both are set.
    bool coverAspect = false;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1 of the image shown when filled
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360 only

    Image() = default;
    explicit Image(Sprite s) : sprite(std::move(s)) {}
    /// Sizes the own UIRect to the sprite's natural pixel size.
    void setNativeSize();
    /// The canvas renderer's record of the size it last drew this at (SizeSteps.h).
    mutable DrawnSize drawnSize;
};

/// The visible part of a filled image as a convex-or-fan polygon in 0..1 coordinates of the image (y up),
/// written to `out` (cleared first). Horizontal/Vertical give a quad; Radial360 gives the centre followed
/// by the boundary points of the sweep, to be drawn as a fan from out[0]. Empty when nothing shows.
void fillShape(FillMethod method, int origin, bool clockwise, float amount, std::vector<Vec2>& out);

}  // namespace engine
