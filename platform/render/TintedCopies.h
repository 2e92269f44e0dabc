#pragma once
// TintedCopies: a picture's pixels with a tint already multiplied in, one texture per steady tint. SDL's
// software renderer blends a tinted or faded copy through its slow generic blitter, several times the
// cost of a plain blended copy; a label or a bar that keeps its colour is drawn from a copy made once.
// A tint is copied only after it held for a frame, so a fade or a flash keeps modulating as before.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

/// Destroys a texture the renderer's caches made, and counts it: a frame recorded after a texture went
/// cannot be compared with the last one by pointers (a new texture may take the old one's address).
void dropTexture(SDL_Texture* texture);
std::uint64_t droppedTextures();
/// The textures dropped since droppedTextures() read `since`, sorted, into `out`; false when so many went
/// that the record no longer holds them all.
bool texturesDroppedSince(std::uint64_t since, std::vector<SDL_Texture*>& out);

class TintedCopies {
public:
    TintedCopies() = default;
    ~TintedCopies() { clear(); }
    TintedCopies(const TintedCopies&) = delete;
    TintedCopies& operator=(const TintedCopies&) = delete;

    /// True when `color` changes nothing (white, fully opaque): draw the picture itself.
    static bool identity(Color color);
    /// The copy of the picture tinted `color`, or nullptr while that tint has not held (modulate instead).
    /// `pixels` gives the picture's surface when a copy has to be made; it may return nullptr.
    template <class PixelSource>
    SDL_Texture* get(SDL_Renderer* renderer, Color color, std::uint64_t frame, PixelSource&& pixels);
    void clear();
    /// Lets go of the copies' textures, keeping the tints they were for: each is made again, on the
    /// renderer get() is given, the next time its tint is drawn (the renderer is being replaced).
    void dropTextures();
    std::size_t size() const { return copies_.size(); }

    /// A new surface: `source` with each channel multiplied as SDL's colour and alpha modulation does.
    static SDL_Surface* tint(const SDL_Surface* source, Color color);

private:
    struct Copy {
        std::uint32_t rgba;
        SDL_Texture* texture;  // nullptr: seen once, not made yet
        std::uint64_t lastUsed;
    };
    SDL_Texture* make(SDL_Renderer* renderer, const SDL_Surface* source, Color color);
    static constexpr std::size_t kMaxCopies = 4;
    std::vector<Copy> copies_;
};

template <class PixelSource>
SDL_Texture* TintedCopies::get(SDL_Renderer* renderer, Color color, std::uint64_t frame,
                               PixelSource&& pixels) {
    const std::uint32_t rgba = static_cast<std::uint32_t>(color.r8()) << 24 |
                               static_cast<std::uint32_t>(color.g8()) << 16 |
                               static_cast<std::uint32_t>(color.b8()) << 8 | color.a8();
    for (Copy& c : copies_) {
        if (c.rgba != rgba) continue;
        const bool held = c.lastUsed + 1 >= frame;
        c.lastUsed = frame;
        if (!c.texture && held) {
            SDL_Surface* owned = nullptr;
            const SDL_Surface* source = pixels(owned);
            if (source) c.texture = make(renderer, source, color);
            if (owned) SDL_FreeSurface(owned);
        }
        return c.texture;
    }
    if (copies_.size() >= kMaxCopies) {
        auto oldest = copies_.begin();
        for (auto it = copies_.begin(); it != copies_.end(); ++it)
            if (it->lastUsed < oldest->lastUsed) oldest = it;
        // A copy drawn this frame is still to be played from the frame's record: keep it, modulate.
        if (oldest->lastUsed >= frame) return nullptr;
        if (oldest->texture) dropTexture(oldest->texture);
        copies_.erase(oldest);
    }
    copies_.push_back({rgba, nullptr, frame});
    return nullptr;
}

}  // namespace engine
