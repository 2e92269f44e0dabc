#pragma once
// Surfaces in tests that draw without an engine: a software renderer of its own over a small surface,
// and a byte-for-byte comparison of two 32-bit surfaces.
#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace testsupport {

/// A software renderer of its own, for a cache alone.
struct SoftTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SoftTarget() = default;
    SoftTarget(const SoftTarget&) = delete;
    SoftTarget& operator=(const SoftTarget&) = delete;
    ~SoftTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

/// The same size, format and pixels (rows compared without their padding).
inline bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                        static_cast<const char*>(b->pixels) + y * b->pitch,
                        static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

/// What `renderer` shows, `w` x `h` ARGB8888 pixels read back row after row.
inline std::vector<Uint32> shownPixels(SDL_Renderer* renderer, int w, int h) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return pixels;
}

}  // namespace testsupport
