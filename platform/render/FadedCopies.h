#pragma once
// FadedCopies: SDL's software renderer blends a copy whose colour or opacity is modulated (a burst fading
// out, a tinted score popup) through its generic per-pixel blitter, about 4.5 ns a pixel here: a power
// cascade's fading effects alone cost 3-4 ms a frame at 540 x 960. This draws such copies onto an
// ARGB8888 software target itself, with the very integer arithmetic of SDL's blitter (modulate the
// colour, then the alpha, premultiply, blend; each step divided by 255 and rounded down), but skipping
// what it leaves alone and without its per-pixel bookkeeping: the same pixels, several times faster. The
// tests hold it to SDL's own blitter over every alpha and colour.
//
// Textures keep no pixels of their own, so a source is read back once, when first drawn faded, by
// copying it unblended into a target texture; the copies of dropped textures are forgotten.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/DrawOp.h"

namespace engine {

/// `count` pixels of `src` (ARGB8888) modulated by `r`, `g`, `b` and `a` and blended onto `dst`, as SDL's
/// blitter does it for a blended copy with colour and alpha modulation.
void blendModulated(const Uint32* src, Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b, Uint32 a);

class FadedCopies {
public:
    FadedCopies() = default;
    ~FadedCopies();
    FadedCopies(const FadedCopies&) = delete;
    FadedCopies& operator=(const FadedCopies&) = delete;

    /// `op` is a whole-pixel, unturned, blended copy with its colour or alpha modulated: one for draw().
    static bool suits(const DrawOp& op);
    /// Makes sure the pixels of `texture` are at hand for draw(), reading them back through `renderer`
    /// when new (this changes its render target for a moment); false when they cannot be (another pixel
    /// format, no render targets).
    bool fetch(SDL_Renderer* renderer, SDL_Texture* texture);
    /// Draws `op` (suits() and fetched) onto `target` within `clip` (target pixels). The renderer's queue
    /// must have been flushed, so that what it drew before is there to blend onto.
    void draw(const DrawOp& op, SDL_Surface* target, const SDL_Rect& clip) const;
    /// Forgets the pixels of the textures dropped since the last call (dropTexture()).
    void forgetDropped();
    /// The pixels of `texture` are at hand.
    bool holds(SDL_Texture* texture) const { return find(texture) != nullptr; }
    /// Textures whose pixels are held.
    std::size_t size() const { return sources_.size(); }

private:
    struct Source {
        SDL_Texture* texture;
        SDL_Surface* pixels;
    };
    const Source* find(SDL_Texture* texture) const;
    void clear();

    std::vector<Source> sources_;  // sorted by texture
    std::vector<SDL_Texture*> dropped_;
    std::uint64_t droppedAt_ = 0;
};

}  // namespace engine
