#include "platform/render/FrameMove.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

bool within(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

bool drawnRect(const DrawOp& op, SDL_Rect& out) {
    switch (op.kind) {
        case DrawOp::Copy:
            out = op.rect;
            return true;
        case DrawOp::CopyF:
            out = {static_cast<int>(op.frect.x), static_cast<int>(op.frect.y), static_cast<int>(op.frect.w),
                   static_cast<int>(op.frect.h)};
            return true;
        case DrawOp::Fill:
            out = {static_cast<int>(op.frect.x), static_cast<int>(op.frect.y),
                   std::max(static_cast<int>(op.frect.w), 1), std::max(static_cast<int>(op.frect.h), 1)};
            return true;
        default:
            return false;
    }
}

bool movedCopyOf(const DrawOp& now, const DrawOp& was, SDL_Point by, SDL_Rect screen) {
    SDL_Rect a, b;
    if (now.kind != was.kind || !drawnRect(now, a) || !drawnRect(was, b)) return false;
    if (a.x != b.x + by.x || a.y != b.y + by.y || a.w != b.w || a.h != b.h) return false;
    // Everything but the place the same: the last op put where this one is, its clip moved along.
    DrawOp moved = was;
    moved.rect = now.rect;
    moved.frect = now.frect;
    if (was.clipped) moved.clip = {was.clip.x + by.x, was.clip.y + by.y, was.clip.w, was.clip.h};
    if (std::memcmp(&moved, &now, offsetof(DrawOp, firstVertex)) != 0) return false;
    if (now.kind == DrawOp::Fill || (a.w == now.src.w && a.h == now.src.h)) return true;
    return within(a, screen) && within(b, screen) && (!now.clipped || within(a, now.clip)) &&
           (!was.clipped || within(b, was.clip));
}

void moveFramePixels(SDL_Surface& frame, SDL_Point by) {
    const int w = frame.w - std::abs(by.x), h = frame.h - std::abs(by.y);
    if (w <= 0 || h <= 0) return;
    const int bytes = frame.format->BytesPerPixel;
    auto* pixels = static_cast<Uint8*>(frame.pixels);
    const int fromX = std::max(0, -by.x), toX = std::max(0, by.x);
    // Rows are taken in the order that reads each before it is written over.
    for (int i = 0; i < h; ++i) {
        const int to = by.y > 0 ? frame.h - 1 - i : i;
        const int from = to - by.y;
        std::memmove(pixels + static_cast<std::ptrdiff_t>(to) * frame.pitch + toX * bytes,
                     pixels + static_cast<std::ptrdiff_t>(from) * frame.pitch + fromX * bytes,
                     static_cast<std::size_t>(w) * bytes);
    }
}

}  // namespace engine
