#pragma once
// FadedCopies: SDL's software renderer blends a copy whose colour or opacity is modulated (a burst fading
// out, a tinted score popup) through its generic per-pixel blitter, about 4.5 ns a pixel here: a power
// cascade's fading effects alone cost 3-4 ms a frame at 540 x 960; and a plain blended copy (a resting
// piece, a label) through a blitter that still takes one pixel at a time with a branch each, the most of
// a full repaint. This draws such copies onto an ARGB8888 software target itself, with the very integer
// arithmetic of SDL's blitters (PixelBlend.h), four pixels at a time and skipping what they leave alone:
// the same pixels, several times faster; onto an RGB888 target (a window's surface) too. The tests hold it to
// SDL's own blitters over every alpha and colour.
//
// Textures keep no pixels of their own, so a source is read back once, when first drawn, by copying it
// unblended into a target texture; the copies of dropped textures are forgotten. What is held is kept
// within kMaxHeldBytes (the pieces, effects and labels of a screen take a few megabytes): to make room,
// the copies no frame has drawn from since the one before go first (another screen's), oldest first; a
// picture that still does not fit, a screen-sized one on a 4K tablet, is left to SDL rather than held
// twice.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/DrawOp.h"
#include "platform/render/PixelBlend.h"

namespace engine {

class FadedCopies {
public:
    FadedCopies() = default;
    ~FadedCopies();
    FadedCopies(const FadedCopies&) = delete;
    FadedCopies& operator=(const FadedCopies&) = delete;

    /// Bytes of source pixels held at most.
    static constexpr std::size_t kMaxHeldBytes = 24u << 20;

    /// `op` is a whole-pixel, unturned, blended copy, its colour or alpha modulated or not: one for draw().
    static bool suits(const DrawOp& op);
    /// Makes sure the pixels of `texture` are at hand for draw(), reading them back through `renderer`
    /// when new (this changes its render target for a moment); false when they cannot be (another pixel
    /// format, no render targets, more than kMaxHeldBytes held with them).
    bool fetch(SDL_Renderer* renderer, SDL_Texture* texture);
    /// Draws `op` (suits() and fetched) onto `target` (ARGB8888 or RGB888) within `clip` (target pixels). The
    /// renderer's queue must have been flushed, so that what it drew before is there to blend onto.
    void draw(const DrawOp& op, SDL_Surface* target, const SDL_Rect& clip) const;
    /// A new frame begins: what is fetched from now on counts as drawn in it.
    void nextFrame() { ++frame_; }
    /// Forgets the pixels of the textures dropped since the last call (dropTexture()).
    void forgetDropped();
    /// Forgets the pixels of every texture.
    void clear();
    /// The pixels of `texture` are at hand.
    bool holds(SDL_Texture* texture) const { return find(texture) != nullptr; }
    /// Textures whose pixels are held, and their bytes.
    std::size_t size() const { return sources_.size(); }
    std::size_t heldBytes() const { return heldBytes_; }

private:
    struct Source {
        SDL_Texture* texture;
        SDL_Surface* pixels;
        std::uint64_t used;  // the frame that last fetched it
    };
    const Source* find(SDL_Texture* texture) const;
    /// Lets go of copies neither this frame nor the last has fetched, oldest first, until `bytes` more fit.
    void makeRoom(std::size_t bytes);

    std::vector<Source> sources_;  // sorted by texture
    std::vector<SDL_Texture*> dropped_;
    std::uint64_t droppedAt_ = 0;
    std::size_t heldBytes_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
