#pragma once
// DrawOp: one SDL call of a frame, recorded so a frame can be compared with the last one before it is
// drawn. Plain bytes, zeroed first, so two ops compare with memcmp up to their place in the frame's
// vertex lists (which shifts whenever an earlier shape comes or goes, and says nothing of the pixels).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

struct DrawOp {
    enum Kind : std::uint8_t { Clear, Fill, Geometry, Copy, CopyF, CopyEx, CopyExF } kind;
    std::uint8_t r, g, b, a;
    std::uint8_t blendNone, flip, clipped;
    SDL_Texture* texture;
    const void* owner;  // what drew it (a sprite renderer, a canvas element): ops pair up by it across frames
    SDL_Rect src, rect;
    SDL_Rect clip;  // screen pixels, when `clipped`
    SDL_FRect frect;
    double angle;
    std::uint32_t part;  // the n-th op of its owner since the owner last began drawing
    int vertexCount, indexCount;
    int firstVertex, firstIndex;  // not compared: see the top

    static DrawOp of(Kind kind) {
        DrawOp op;
        std::memset(&op, 0, sizeof op);
        op.kind = kind;
        return op;
    }
    /// The same call with the same pixels (shapes compare their vertices too).
    bool sameAs(const DrawOp& other, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                const std::vector<SDL_Vertex>& otherVertices, const std::vector<int>& otherIndices) const;
};

// The compared fields' sizes summed, so the check holds for 32-bit pointers (the browser build) too.
static_assert(offsetof(DrawOp, firstVertex) == 8 + 2 * sizeof(void*) + 3 * sizeof(SDL_Rect) +
                                                   sizeof(SDL_FRect) + sizeof(double) +
                                                   sizeof(std::uint32_t) + 2 * sizeof(int),
              "no padding before the compared fields' end");

/// The pixels `op` may touch, with a pixel to spare for filtering (a turned copy by its turning circle),
/// within its clip. Empty when it touches none.
SDL_Rect opBounds(const DrawOp& op, const std::vector<SDL_Vertex>& vertices);

}  // namespace engine
