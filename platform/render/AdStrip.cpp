/*
 * Works out how large a 320 x 50 point banner is in pixels: densityFor gives the scale,
 * bannerPixels applies it, and adStripPixels passes on the resulting height.
 */
#include "platform/render/AdStrip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float densityFor(float pixelsPerWindowUnit, float dotsPerInch) {
    float density = std::isfinite(pixelsPerWindowUnit) && pixelsPerWindowUnit > 0 ? pixelsPerWindowUnit : 1;
    // At 160 dpi, 160 / 96 * 4 is 6.67, which rounds to 7 and gives a factor of 1.75.
    if (std::isfinite(dotsPerInch) && dotsPerInch >= 144) density *= std::round(dotsPerInch / 96 * 4) / 4;
    return std::max(1.0f, density);
}

Vec2 bannerPixels(Vec2 screen, float density) {
    const float d = std::isfinite(density) && density > 0 ? density : 1;
    Vec2 size{kBannerPoints.x * d, kBannerPoints.y * d};
    // A 240 pixel wide screen at density 1 gives 240 x 37.5, rounded to 240 x 38.
    if (screen.x > 0 && size.x > screen.x) size = {screen.x, screen.x * kBannerPoints.y / kBannerPoints.x};
    return {std::round(size.x), std::round(size.y)};
}

float adStripPixels(Vec2 screen, float density) {
    return bannerPixels(screen, density).y;
}

}  // namespace engine
