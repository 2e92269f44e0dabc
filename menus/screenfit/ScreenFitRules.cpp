/*
 * Works out fitting values from plain numbers, with a fallback for sizes that cannot be divided
 * by.
 */
#include "menus/screenfit/ScreenFitRules.h"

#include <algorithm>
#include <cmath>

namespace glimmer {

std::optional<float> ratioFitCorrection(float width, float height) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes.
    if (!(width > 0) || !(height > 0)) return std::nullopt;
    float d = height / width - 1.77f;
    const float s = std::fabs(d);
    // The bands are tested from the narrowest outward. For 1080 x 2340, d is about 0.397, which
    // falls in the 0.8 band and becomes about 0.139.
    if (s <= 0.1f) return std::nullopt;
    if (s <= 0.23f)
        d *= 0.43f;
    else if (s <= 0.8f)
        d *= 0.35f;
    return d;
}

// The first matching row wins, so the order must stay rising: 1280 takes the second row, 1281 the
// third.
std::optional<HeightFit> heightFit(float h) {
    if (h <= 800) return HeightFit{89, 1, 0};
    if (h <= 1280) return HeightFit{84, 0.94f, 0.15f};
    if (h <= 1560) return HeightFit{78.5f, 0.85f, 0.3f};
    if (h <= 1920) return HeightFit{84, 0.94f, 0.15f};
    if (h <= 2160) return HeightFit{76, 0.84f, 0.45f};
    if (h <= 2560) return HeightFit{84, 0.94f, 0.15f};
    if (h <= 2960) return HeightFit{76.5f, 0.84f, 0.45f};
    return std::nullopt;
}

engine::Vec3 backgroundFitScale(engine::Vec2 screen, float orthographicSize, engine::Vec2 spritePixels) {
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0;
    const float viewHeight = orthographicSize * 100 * 2;
    if (!(spritePixels.x > 0) || !(spritePixels.y > 0)) return {1, 1, 1};
    // At size 5 on 1080 x 1920 the view is 562.5 x 1000; a 750 x 1250 sprite needs 0.75 across and
    // 0.8 down, so 0.8 covers both.
    const float cover = std::max(aspect * viewHeight / spritePixels.x, viewHeight / spritePixels.y);
    return {cover, cover, 1};
}

float sizeAboveStrip(float baseSize, float lowest, float screenHeight, float stripPixels) {
    // The last test keeps the divisor below positive: a strip of half the screen or more cannot be
    // cleared by any size.
    if (!(lowest > 0) || !(stripPixels > 0) || !(screenHeight > 2 * stripPixels)) return baseSize;
    // The view is 2 x size high: `lowest` clears the strip when (size - lowest) x H / (2 x size) >= strip.
    const float needed = lowest * screenHeight / (screenHeight - 2 * stripPixels);
    // With lowest 4.5, a height of 2000 and a strip of 200, needed is 5.625, so a base of 5 grows
    // and a base of 6 stays.
    return needed > baseSize * 1.0001f ? needed : baseSize;  // rounding alone changes nothing
}

}  // namespace glimmer
