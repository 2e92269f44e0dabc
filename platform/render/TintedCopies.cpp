/*
 * Multiplies a tint into a copy of a picture's pixels and makes a texture of it, and records which
 * textures were destroyed. The header's get() calls make(), which has tint() do the pixels.
 * Whatever the copies let go of passes through dropTexture(), so one running count and one ring,
 * shared by all callers, cover it. Both are plain globals without a lock: drop and read them on
 * one thread.
 */
#include "platform/render/TintedCopies.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace engine {
namespace {
std::uint64_t dropped = 0;
// The latest drops, by their count: a renderer compares its frames across the ones since its last.
constexpr std::size_t kRecentDrops = 1024;
SDL_Texture* recentDrops[kRecentDrops];
}  // namespace

void dropTexture(SDL_Texture* texture) {
    SDL_DestroyTexture(texture);
    recentDrops[dropped % kRecentDrops] = texture;
    ++dropped;
}

std::uint64_t droppedTextures() {
    return dropped;
}

bool texturesDroppedSince(std::uint64_t since, std::vector<SDL_Texture*>& out) {
    out.clear();
    // With 1030 drops, `since` 6 still has all 1024 in the ring; `since` 5 does not, as drop 1029
    // took slot 5. On false, `out` is left empty.
    if (since > dropped || dropped - since > kRecentDrops) return false;
    for (std::uint64_t i = since; i < dropped; ++i) out.push_back(recentDrops[i % kRecentDrops]);
    // std::less orders unrelated pointers, which a bare < does not promise.
    std::sort(out.begin(), out.end(), std::less<SDL_Texture*>());
    return true;
}

bool TintedCopies::identity(Color color) {
    return color.r8() == 255 && color.g8() == 255 && color.b8() == 255 && color.a8() == 255;
}

void TintedCopies::clear() {
    for (Copy& c : copies_)
        if (c.texture) dropTexture(c.texture);
    copies_.clear();
}

void TintedCopies::dropTextures() {
    // The null tells get() to make the copy again, and keeps clear() from destroying it twice.
    for (Copy& c : copies_)
        if (c.texture) dropTexture(std::exchange(c.texture, nullptr));
}

SDL_Surface* TintedCopies::tint(const SDL_Surface* source, Color color) {
    SDL_Surface* out =
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(source), SDL_PIXELFORMAT_ARGB8888, 0);
    if (!out) return nullptr;
    const Uint32 mr = color.r8(), mg = color.g8(), mb = color.b8(), ma = color.a8();
    for (int y = 0; y < out->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            const Uint32 p = row[x];
            // The same integer rounding as SDL's modulating blitters, so the pixels come out the same.
            const Uint32 a = (p >> 24) * ma / 255, r = ((p >> 16) & 0xFF) * mr / 255,
                         g = ((p >> 8) & 0xFF) * mg / 255, b = (p & 0xFF) * mb / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return out;
}

SDL_Texture* TintedCopies::make(SDL_Renderer* renderer, const SDL_Surface* source, Color color) {
    SDL_Surface* tinted = tint(source, color);
    if (!tinted) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, tinted);
    SDL_FreeSurface(tinted);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace engine
