#include "platform/render/FrameMove.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

bool within(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The whole-pixel rectangle SDL's software renderer turns a copy in (its corner and size cut toward zero, as
// for a plain copy), for the turned kinds.
bool turnedRect(const DrawOp& op, SDL_Rect& out) {
    if (op.kind == DrawOp::CopyEx) {
        out = op.rect;
        return true;
    }
    if (op.kind != DrawOp::CopyExF) return false;
    out = {static_cast<int>(op.frect.x), static_cast<int>(op.frect.y), static_cast<int>(op.frect.w),
           static_cast<int>(op.frect.h)};
    return true;
}

// Where a copy turned about the middle of `r` can land: its turning circle, with pixels to spare for the
// rounding of the turned picture's corner.
SDL_Rect turningBounds(const SDL_Rect& r) {
    const double radius = std::sqrt(static_cast<double>(r.w) * r.w + static_cast<double>(r.h) * r.h) / 2;
    const int reach = static_cast<int>(std::ceil(radius)) + 2;
    const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    return {cx - reach, cy - reach, 2 * reach, 2 * reach};
}

bool turned(const DrawOp& op) {
    return op.kind == DrawOp::CopyEx || op.kind == DrawOp::CopyExF;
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
    const bool turns = turned(now);
    if (now.kind != was.kind ||
        !(turns ? turnedRect(now, a) && turnedRect(was, b) : drawnRect(now, a) && drawnRect(was, b)))
        return false;
    if (a.x != b.x + by.x || a.y != b.y + by.y || a.w != b.w || a.h != b.h) return false;
    // Everything but the place the same: the last op put where this one is, its clip moved along.
    DrawOp moved = was;
    moved.rect = now.rect;
    moved.frect = now.frect;
    if (was.clipped) moved.clip = {was.clip.x + by.x, was.clip.y + by.y, was.clip.w, was.clip.h};
    if (std::memcmp(&moved, &now, offsetof(DrawOp, firstVertex)) != 0) return false;
    if (now.kind == DrawOp::Fill || (!turns && a.w == now.src.w && a.h == now.src.h)) return true;
    if (turns) a = turningBounds(a), b = turningBounds(b);
    return within(a, screen) && within(b, screen) && (!now.clipped || within(a, now.clip)) &&
           (!was.clipped || within(b, was.clip));
}

namespace {

// Whether row `y` of a `width` pixels wide frame lies in a rectangle of `rects` that spans it.
bool spannedRow(const std::vector<SDL_Rect>& rects, int y, int width) {
    for (const SDL_Rect& r : rects)
        if (r.x <= 0 && r.x + r.w >= width && y >= r.y && y < r.y + r.h) return true;
    return false;
}

}  // namespace

void moveFramePixels(SDL_Surface& frame, SDL_Point by, const std::vector<SDL_Rect>& repainted) {
    const int w = frame.w - std::abs(by.x), h = frame.h - std::abs(by.y);
    if (w <= 0 || h <= 0) return;
    const int bytes = frame.format->BytesPerPixel;
    auto* pixels = static_cast<Uint8*>(frame.pixels);
    const int fromX = std::max(0, -by.x), toX = std::max(0, by.x);
    auto at = [&](int y, int x) { return pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch + x * bytes; };
    // `n` rows from `to` on, in the order rows are taken: without a sideways move they lie one after the
    // other (their pitch's padding with them), and one copy of the block is quicker than one a row.
    auto moveRows = [&](int to, int n) {
        if (by.x == 0) {
            const int top = by.y > 0 ? to - n + 1 : to;
            std::memmove(at(top, 0), at(top - by.y, 0), static_cast<std::size_t>(n) * frame.pitch);
            return;
        }
        const int step = by.y > 0 ? -1 : 1;
        for (int k = 0; k < n; ++k, to += step)
            std::memmove(at(to, toX), at(to - by.y, fromX), static_cast<std::size_t>(w) * bytes);
    };
    // Rows are taken in the order that reads each before it is written over; a row left out is only not
    // written, so it is still there to be read.
    int runFrom = 0, runRows = 0;
    for (int i = 0; i < h; ++i) {
        const int to = by.y > 0 ? frame.h - 1 - i : i;
        if (spannedRow(repainted, to, frame.w)) {
            if (runRows > 0) moveRows(runFrom, runRows);
            runRows = 0;
            continue;
        }
        if (runRows++ == 0) runFrom = to;
    }
    if (runRows > 0) moveRows(runFrom, runRows);
}

}  // namespace engine
