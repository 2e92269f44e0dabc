#pragma once
// The screen-fitting rules: how far a screen's proportion is from 16:9 and what that does to a fitted
// object's scale, the table of screen heights that picks the level map's scale, offset and camera
// travel, and the scale that makes a background sprite cover exactly an orthographic camera's view.
// Plain functions over plain values; the components of menus/ read the screen and apply them.
#include <optional>

#include "platform/core/Math.h"

namespace glimmer {

/// The ratio fitter's correction d for a screen `width` x `height` (pixels): the object's scale loses
/// (d, d, 0). d starts as height / width - 1.77; within 0.1 of it there is no correction (nullopt),
/// within 0.23 d is scaled by 0.43, within 0.8 by 0.35, and beyond it is left as it is. A screen taller
/// than 16:9 gives d > 0 (the object shrinks). No correction for a screen without area.
std::optional<float> ratioFitCorrection(float width, float height);

/// One row of the height table.
struct HeightFit {
    float cameraDistance;  // the level map camera's travel over the whole scroll range
    float scale;           // the fitted object's x and y scale (z stays 1)
    float y;               // the fitted object's world y (x and z are 0)
};

/// The row for a screen `height` pixels high: rows end at 800, 1280, 1560, 1920, 2160, 2560 and 2960
/// pixels, each including its end; above 2960 nothing changes (nullopt).
std::optional<HeightFit> heightFit(float height);

/// The scale at which a sprite of `spritePixels` covers the view of an orthographic camera of
/// `orthographicSize` on a `screen` of pixels, at 100 sprite pixels per world unit: the larger of
/// aspect x H / w and H / h in both directions, with H = size x 200. Its proportions are kept, so on a
/// screen of another shape than the art the overflow is cropped rather than the art stretched. Zero
/// parts stay 1.
engine::Vec3 backgroundFitScale(engine::Vec2 screen, float orthographicSize, engine::Vec2 spritePixels);

/// The orthographic size at which a camera of `baseSize`, centred on its scene, keeps what lies down to
/// `lowest` world units below its centre (the bottom of the lowest control) above a strip of
/// `stripPixels` at the bottom of a screen `screenHeight` pixels high: `baseSize` where that holds, else
/// the size that puts `lowest` on the strip's top edge (the whole view a little smaller on screen).
float sizeAboveStrip(float baseSize, float lowest, float screenHeight, float stripPixels);

}  // namespace glimmer
