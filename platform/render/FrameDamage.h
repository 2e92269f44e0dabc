#pragma once
// FrameDamage: what of the frame on screen a new frame changes, by the objects that drew it. Each op is
// paired with the last frame's op of the same owner and part, so a piece cleared or a chain segment added
// damages only its own rectangle, however much the list around it shifted. A pixel outside the damage
// is touched by the same ops, unchanged and in the same order, in both frames, so it is already right.
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/render/DrawOp.h"

namespace engine {

struct RecordedFrame {
    const std::vector<DrawOp>& ops;
    const std::vector<SDL_Vertex>& vertices;
    const std::vector<int>& indices;
};

class FrameDamage {
public:
    /// At most this many rectangles are kept apart; more are merged, the pair that grows least first.
    static constexpr std::size_t kMaxRects = 12;

    /// Finds what differs between `was` (on screen) and `now` within `screen`. `dropped`: textures
    /// destroyed since `was` was drawn, sorted (a new one may have taken its address). Afterwards full()
    /// or rects() tell what to repaint; neither: nothing changed. With `moved`, the differences from `was`
    /// with its pixels moved by that much (FrameMove.h): the uncovered strips are among them.
    void compare(const RecordedFrame& now, const RecordedFrame& was, const std::vector<SDL_Texture*>& dropped,
                 SDL_Rect screen, SDL_Point moved = {0, 0});
    /// The whole-pixel move most of the copies of `was` made to `now` (the same pictures, partnered by
    /// owner as in compare()), when at least kLeastMovedCopies and a third of those partnered made it;
    /// else none ({0, 0}).
    SDL_Point commonMove(const RecordedFrame& now, const RecordedFrame& was);
    static constexpr int kLeastMovedCopies = 4;

    bool full() const { return full_; }
    bool changed() const { return full_ || !rects_.empty(); }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    /// Pixels the rectangles cover (the whole screen when full).
    long long area() const;

private:
    void add(SDL_Rect rect);
    void mergeOverlaps();

    struct Slot {
        const void* owner;
        std::uint32_t part;
        std::uint32_t index;
        bool operator<(const Slot& o) const {
            if (owner != o.owner) return std::less<const void*>()(owner, o.owner);
            return part != o.part ? part < o.part : index < o.index;
        }
    };
    /// slots_ and paired_ for the ops of `was` from `first` on.
    void index(const RecordedFrame& was, std::size_t first);
    /// The first unpaired op of the last frame with the owner and part of `op`, or slots_.end().
    std::vector<Slot>::iterator partnerOf(const DrawOp& op);

    std::vector<Slot> slots_;   // the last frame's ops by owner and part
    std::vector<bool> paired_;  // by the last frame's op index
    std::vector<SDL_Rect> rects_;
    std::vector<std::pair<int, int>> spans_;  // scratch for the cover of a moved frame's backdrop
    SDL_Rect screen_{};
    bool full_ = false;
};

}  // namespace engine
