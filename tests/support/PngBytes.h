#pragma once
// A small PNG of one colour, made in memory, for servers in tests.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <vector>

namespace testsupport {

inline std::vector<std::uint8_t> pngBytes(int w, int h, std::uint32_t rgb = 0xc82a5a) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 255));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace testsupport
