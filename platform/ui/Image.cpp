/*
 * Computes which part of an image a fill leaves visible, as points in the image's own 0..1 square,
 * and can size an image's rect to its sprite. A radial fill starts at the centre, follows the
 * square's edge from the origin through the corners it passes, and ends where the sweep stops.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/UIRect.h"

namespace engine {

void Image::setNativeSize() {
    UIRect* rect = gameObject().get<UIRect>();
    if (!rect || !sprite.loaded()) return;
    rect->anchorMax = rect->anchorMin;
    rect->sizeDelta = sprite.size();
}

namespace {

// The point where a ray from the centre meets the unit square. Dividing by the larger component
// stretches the ray to the nearest side: 45 degrees gives (1, 1). The clamp removes rounding
// spill.
Vec2 boundaryAt(float degrees) {
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {std::clamp(0.5f + t * c, 0.0f, 1.0f), std::clamp(0.5f + t * s, 0.0f, 1.0f)};
}

// Points 0 and 2 must stay the low and high corners; the canvas renderer reads the rectangle from
// them.
void quad(std::vector<Vec2>& out, float x0, float y0, float x1, float y1) {
    out.push_back({x0, y0});
    out.push_back({x1, y0});
    out.push_back({x1, y1});
    out.push_back({x0, y1});
}

}  // namespace

void fillShape(FillMethod method, int origin, bool clockwise, float amount, std::vector<Vec2>& out) {
    out.clear();
    // A NaN amount counts as empty, since clamping alone need not remove it.
    const float a = method == FillMethod::None ? 1.0f : clamp01(std::isnan(amount) ? 0.0f : amount);
    if (a <= 0) return;
    switch (method) {
        case FillMethod::None:
            quad(out, 0, 0, 1, 1);
            return;
        case FillMethod::Horizontal:
            if (origin == 1)
                quad(out, 1 - a, 0, 1, 1);
            else
                quad(out, 0, 0, a, 1);
            return;
        case FillMethod::Vertical:
            if (origin == 1)
                quad(out, 0, 1 - a, 1, 1);
            else
                quad(out, 0, 0, 1, a);
            return;
        case FillMethod::Radial360:
            break;
    }
    // Angles in degrees, y up: 0 points right. Origins: bottom, right, top, left.
    static constexpr float kOriginAngle[4] = {270, 0, 90, 180};
    const float start = kOriginAngle[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = a * 360.0f;
    out.push_back({0.5f, 0.5f});
    out.push_back(boundaryAt(start));
    // The corners passed by the sweep, in the order it meets them.
    float cornerT[4];
    int corners = 0;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Distance travelled from the start to this corner, in the fill's direction. Half a
        // clockwise fill from the bottom (start 270, sweep 180) meets 225 at 45 and 135 at 135;
        // the other two lie at 225 and 315, beyond the sweep.
        float t = std::fmod(dir * (corner - start), 360.0f);
        if (t < 0) t += 360.0f;
        // Strict at both ends, because the start and end points are added separately and would
        // otherwise be doubled.
        if (!(t > 0 && t < sweep)) continue;
        int at = corners++;
        for (; at > 0 && cornerT[at - 1] > t; --at)
            cornerT[at] = cornerT[at - 1];  // keep them in sweep order
        cornerT[at] = t;
    }
    for (int i = 0; i < corners; ++i) out.push_back(boundaryAt(start + dir * cornerT[i]));
    out.push_back(boundaryAt(start + dir * sweep));
}

}  // namespace engine
