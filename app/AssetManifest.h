#pragma once
// The files the game ships in its asset folder, listed by the build from assets/: a folder without one
// of them is an incomplete installation, reported at start rather than drawn as blank sprites.
#include <span>
#include <string_view>

namespace glimmer {

/// Every shipped asset, relative to the asset folder ("ui/emblem.svg"), sorted.
std::span<const std::string_view> shippedAssets();

}  // namespace glimmer
