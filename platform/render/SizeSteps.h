#pragma once
// SizeSteps: how a picture whose size animates (a popup swelling, a burst, a star granted) is drawn. While
// its size moves it is shown at the nearest of a few stepped sizes, from a raster made at exactly that
// size and copied pixel for pixel: a pop through a hundred sizes makes a couple of dozen small rasters
// once, not one each frame, and never goes through the scaling blitter, the slowest path of a software
// renderer. Once its size holds for a frame it is shown at its exact size again.
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

/// The stepped side nearest `pixels`: in steps of 2 up to 32 pixels, then about a sixteenth of the size.
inline float steppedSide(float pixels) {
    if (!(pixels > 1)) return 1;  // also catches NaN
    float step = 2;
    while (step * 16 < pixels) step *= 2;
    return std::max(step, std::round(pixels / step) * step);
}

/// What an object last drew at: kept by the object, read and written by the layer that draws it.
struct DrawnSize {
    Vec2 size;
    std::uint64_t changedAt = 0;  // the frame its size last changed in
    bool seen = false;

    /// Records `now` as drawn in `frame`; true while the size moves (it changed this frame or the last).
    bool moving(Vec2 now, std::uint64_t frame) {
        if (!seen || std::fabs(now.x - size.x) > 0.01f || std::fabs(now.y - size.y) > 0.01f) {
            changedAt = seen ? frame : 0;
            size = now;
            seen = true;
        }
        return changedAt != 0 && frame - changedAt <= 1;
    }
};

/// The corners of a picture shown at `corners` (bottom-left, bottom-right, top-left), resized about the
/// point `pivot` (0..1 of the picture) so its sides are `width` x `height` pixels.
inline void resizeAbout(Vec2 (&corners)[3], Vec2 pivot, float width, float height) {
    const Vec2 ax = corners[1] - corners[0], ay = corners[2] - corners[0];
    const float w = ax.length(), h = ay.length();
    if (w < 1e-3f || h < 1e-3f) return;
    const Vec2 anchor = corners[0] + ax * pivot.x + ay * pivot.y;
    const Vec2 nx = ax * (width / w), ny = ay * (height / h);
    corners[0] = anchor - nx * pivot.x - ny * pivot.y;
    corners[1] = corners[0] + nx;
    corners[2] = corners[0] + ny;
}

}  // namespace engine
