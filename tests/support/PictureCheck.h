#pragma once
// Looks at a saved screenshot: a blank frame has one colour, a drawn scene many.
#include <SDL.h>
#include <SDL_image.h>

#include <set>
#include <string>

namespace testsupport {

/// Distinct colours (to 4 bits a channel) in a grid of samples 8 pixels apart; 0 when unreadable.
inline std::size_t distinctColours(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return 0;
    std::set<Uint32> colours;
    const auto* pixels = static_cast<const Uint32*>(rgba->pixels);
    for (int y = 0; y < rgba->h; y += 8)
        for (int x = 0; x < rgba->w; x += 8)
            colours.insert(pixels[y * (rgba->pitch / 4) + x] >> 4 & 0x0F0F0F0F);
    SDL_FreeSurface(rgba);
    return colours.size();
}

}  // namespace testsupport
