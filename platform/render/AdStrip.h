#pragma once
// Where an ad banner goes: the ad networks' standard banner is 320 x 50 points, drawn at the display's
// density (points to pixels), never stretched to the window. On a wide window a banner scaled by width
// would be huge and blurry and cover the game; at its own size it stays a strip at the bottom of the
// game column, and the game lays its controls out above that strip.
#include "platform/core/Math.h"

namespace engine {

/// The standard banner, in density-independent points.
inline constexpr Vec2 kBannerPoints{320, 50};

/// Pixels per point for a window whose drawable has `pixelsPerWindowUnit` pixels per window coordinate
/// (2 on a HiDPI window) on a display of `dotsPerInch` (0: unknown). Ordinary desktops are 96 dpi; only
/// a clearly denser display (144 dpi and up) scales further, in quarter steps. Never below 1.
float densityFor(float pixelsPerWindowUnit, float dotsPerInch);

/// The banner's size in pixels on a screen of `screen` pixels and `density`: the standard size at the
/// density, shrunk (keeping its proportions) only where the screen is narrower than that.
Vec2 bannerPixels(Vec2 screen, float density);

/// The height in pixels kept clear of the game's controls at the bottom of the screen.
float adStripPixels(Vec2 screen, float density);

}  // namespace engine
