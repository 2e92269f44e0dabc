#pragma once
// StillLayer: the part of a frame that holds still (the clear, a scene's backdrop, a board's frame, the
// plates under the HUD's numbers) composed once into one opaque texture, so that a repaint of any part
// of the frame is one plain copy from it and then only the draws that move.
//
// What is still is said by the scene, object by object (SpriteRenderer::still, Graphic::still), because
// only the scene knows what will not move. The layer guesses nothing and trusts no mark blindly:
// - it holds the frame's marked draws in their order, and is keyed by them: when they differ (a resize
//   moves them, a theme change swaps their pictures, a texture of theirs was dropped) it is made again,
//   once the new ones have held for a frame, so a fade or a window dragged to a new size is drawn as
//   before until it settles; a layer already made is replaced only by ops that held for
//   kReplaceAfterFrames (a shake's last frames hold its pixels for a frame or two, then the old ones are
//   back: composing them would cost two compositions for nothing);
// - it starts with the frame's clear or an opaque copy over the whole frame, so every pixel is defined;
// - a marked draw that an unmarked one drawn before it overlaps (a burst passing under a HUD plate) is
//   "displaced": the layer has it under that draw, not over it, so its rectangle is drawn as before,
//   every op in order. Everywhere else each marked draw that touches a pixel comes before every unmarked
//   one that does, so the layer and then the unmarked ops give the very pixels of the whole list.
// The layer is drawn by the same renderer into a texture of the target's pixel format, so a frame drawn
// over it is the frame drawn without it, pixel for pixel. Where the frame is a software surface of our
// own, the layer is composed on the frame itself and kept as a copy of its pixels instead (keepPixelsOf()):
// no texture, no read-back, and a repaint copies its rows straight into the frame.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/FrameDamage.h"

namespace engine {

class StillLayer {
public:
    /// Frames in a row new marked ops must be drawn before they replace a layer already made.
    static constexpr int kReplaceAfterFrames = 4;

    StillLayer() = default;
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    /// Looks at `frame` (a `screen`-sized frame) with `still` marking its ops (one flag an op). True when
    /// the layer stands for the marked ops: already composed (needsComposing() false) or to be composed
    /// now; false when the frame is to be drawn without it.
    bool select(const RecordedFrame& frame, const std::vector<std::uint8_t>& still, SDL_Rect screen);
    /// After a select() that returned true: the picture is out of date and must be drawn anew, into
    /// target(), from the ops inLayer() names; then composed().
    bool needsComposing() const { return needsComposing_; }
    /// The op at `index` of the selected frame is drawn by the layer.
    bool inLayer(std::size_t index) const { return index < members_.size() && members_[index] != 0; }
    /// The rectangles of the selected frame's displaced ops (see the top): drawn without the layer.
    const std::vector<SDL_Rect>& displaced() const { return displaced_; }
    /// The texture to compose into, made (or made again at another size) for `renderer`; nullptr when
    /// the renderer cannot draw into textures, and then no layer is used.
    SDL_Texture* target(SDL_Renderer* renderer);
    /// Records that the selected frame's layer ops are now in the texture.
    void composed(const RecordedFrame& frame);
    /// The composed picture, for copying; nullptr when none, or when it is held as pixels().
    SDL_Texture* texture() const { return hasPicture_ && !pixels_ ? texture_ : nullptr; }
    /// After composed(), the layer's ops having been drawn on `frame` (a 32-bit surface the size of the
    /// screen): keeps a copy of its pixels as the picture, and frees the texture if there was one.
    void keepPixelsOf(const SDL_Surface& frame);
    /// The composed picture held as pixels; nullptr when none, or when it is held as a texture().
    const SDL_Surface* pixels() const { return hasPicture_ ? pixels_ : nullptr; }
    /// Forgets the picture and frees its texture (a new scene: nothing of the old one is still).
    void release();
    /// Times the layer was composed since it was made, for the benchmarks and tests.
    std::uint64_t compositions() const { return compositions_; }

private:
    // The layer's ops with copies of their vertices, and the frame size they were drawn for.
    struct Recorded {
        std::vector<DrawOp> ops;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_Rect screen{};
        void assign(const RecordedFrame& frame, const std::vector<std::uint8_t>& members, SDL_Rect size);
        bool sameAs(const RecordedFrame& frame, const std::vector<std::uint8_t>& members,
                    SDL_Rect size) const;
    };
    bool pictureDropped();
    void findDisplaced(const RecordedFrame& frame);

    std::vector<std::uint8_t> members_;  // by op index of the selected frame
    std::vector<SDL_Rect> displaced_;
    std::vector<SDL_Rect> bounds_;  // of the ops outside the layer, while looking for displaced ones
    std::vector<SDL_Texture*> dropped_;
    Recorded layer_;      // what the texture holds
    Recorded candidate_;  // what the last frame would have put in it
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* pixels_ = nullptr;
    SDL_Rect screen_{};            // the selected frame's
    std::uint64_t droppedAt_ = 0;  // droppedTextures() when composed
    std::uint64_t compositions_ = 0;
    int candidateHeld_ = 0;  // frames in a row the candidate was drawn
    bool hasPicture_ = false;
    bool needsComposing_ = false;
};

}  // namespace engine
