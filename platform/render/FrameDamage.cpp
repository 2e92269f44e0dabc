#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/FrameMove.h"

namespace engine {
namespace {

SDL_Rect enclosing(float x0, float y0, float x1, float y1) {
    const int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    return {ix0, iy0, static_cast<int>(std::ceil(x1)) + 1 - ix0, static_cast<int>(std::ceil(y1)) + 1 - iy0};
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

long long areaOf(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect unclippedBounds(const DrawOp& op, const std::vector<SDL_Vertex>& vertices) {
    switch (op.kind) {
        case DrawOp::Fill:
            return enclosing(op.frect.x, op.frect.y, op.frect.x + op.frect.w, op.frect.y + op.frect.h);
        case DrawOp::Geometry: {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int i = 0; i < op.vertexCount; ++i) {
                const SDL_FPoint p = vertices[static_cast<std::size_t>(op.firstVertex + i)].position;
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                y1 = std::max(y1, p.y);
            }
            return op.vertexCount > 0 ? enclosing(x0, y0, x1, y1) : SDL_Rect{0, 0, 0, 0};
        }
        case DrawOp::Copy:
        case DrawOp::CopyF:
        case DrawOp::CopyEx:
        case DrawOp::CopyExF: {
            const bool whole = op.kind == DrawOp::Copy || op.kind == DrawOp::CopyEx;
            const float x = whole ? static_cast<float>(op.rect.x) : op.frect.x;
            const float y = whole ? static_cast<float>(op.rect.y) : op.frect.y;
            const float w = whole ? static_cast<float>(op.rect.w) : op.frect.w;
            const float h = whole ? static_cast<float>(op.rect.h) : op.frect.h;
            if (op.angle == 0) return enclosing(x, y, x + w, y + h);
            const float cx = x + w / 2, cy = y + h / 2, radius = std::sqrt(w * w + h * h) / 2;
            return enclosing(cx - radius, cy - radius, cx + radius, cy + radius);
        }
        case DrawOp::Clear:
            break;
    }
    return {0, 0, 0, 0};
}

// The ops after `index` overwrite every pixel of `bounds` (within `screen`): opaque copies and fills that
// each span it from side to side, within their clips, one below the other. Then nothing the op at `index`
// draws there shows. Only such spans are counted: it may miss a cover, never see one that is not there.
bool coveredLater(const std::vector<DrawOp>& ops, std::size_t index, SDL_Rect bounds, SDL_Rect screen,
                  std::vector<std::pair<int, int>>& spans) {
    if (!SDL_IntersectRect(&bounds, &screen, &bounds)) return true;
    spans.clear();
    for (std::size_t i = index + 1; i < ops.size(); ++i) {
        const DrawOp& op = ops[i];
        SDL_Rect drawn;
        const bool overwrites = (op.kind == DrawOp::Fill && op.a == 255) || op.blendNone;
        if (!overwrites || !drawnRect(op, drawn) ||
            (op.clipped && !SDL_IntersectRect(&drawn, &op.clip, &drawn)))
            continue;
        if (drawn.x <= bounds.x && drawn.x + drawn.w >= bounds.x + bounds.w)
            spans.emplace_back(drawn.y, drawn.y + drawn.h);
    }
    std::sort(spans.begin(), spans.end());
    int reached = bounds.y;
    for (const auto& [top, bottom] : spans) {
        if (top > reached) break;
        reached = std::max(reached, bottom);
    }
    return reached >= bounds.y + bounds.h;
}

bool droppedTexture(const DrawOp& op, const std::vector<SDL_Texture*>& dropped) {
    return op.texture &&
           std::binary_search(dropped.begin(), dropped.end(), op.texture, std::less<SDL_Texture*>());
}

}  // namespace

bool DrawOp::sameAs(const DrawOp& other, const std::vector<SDL_Vertex>& vertices,
                    const std::vector<int>& indices, const std::vector<SDL_Vertex>& otherVertices,
                    const std::vector<int>& otherIndices) const {
    if (std::memcmp(this, &other, offsetof(DrawOp, firstVertex)) != 0) return false;
    if (kind != Geometry) return true;
    return std::memcmp(vertices.data() + firstVertex, otherVertices.data() + other.firstVertex,
                       static_cast<std::size_t>(vertexCount) * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(indices.data() + firstIndex, otherIndices.data() + other.firstIndex,
                       static_cast<std::size_t>(indexCount) * sizeof(int)) == 0;
}

SDL_Rect opBounds(const DrawOp& op, const std::vector<SDL_Vertex>& vertices) {
    SDL_Rect bounds = unclippedBounds(op, vertices);
    if (!op.clipped || empty(bounds)) return bounds;
    SDL_Rect within;
    return SDL_IntersectRect(&bounds, &op.clip, &within) ? within : SDL_Rect{0, 0, 0, 0};
}

long long FrameDamage::area() const {
    if (full_) return areaOf(screen_);
    long long sum = 0;
    for (const SDL_Rect& r : rects_) sum += areaOf(r);
    return sum;
}

void FrameDamage::index(const RecordedFrame& was, std::size_t first) {
    slots_.clear();
    for (std::size_t i = first; i < was.ops.size(); ++i)
        slots_.push_back({was.ops[i].owner, was.ops[i].part, static_cast<std::uint32_t>(i)});
    std::sort(slots_.begin(), slots_.end());
    paired_.assign(was.ops.size(), false);
}

std::vector<FrameDamage::Slot>::iterator FrameDamage::partnerOf(const DrawOp& op) {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), Slot{op.owner, op.part, 0});
    while (it != slots_.end() && it->owner == op.owner && it->part == op.part && paired_[it->index]) ++it;
    if (it == slots_.end() || it->owner != op.owner || it->part != op.part) return slots_.end();
    return it;
}

SDL_Point FrameDamage::commonMove(const RecordedFrame& now, const RecordedFrame& was) {
    index(was, 0);
    struct Vote {
        SDL_Point by;
        int count;
    };
    std::vector<Vote> votes;
    int partnered = 0;
    for (const DrawOp& op : now.ops) {
        SDL_Rect a, b;
        if (op.kind == DrawOp::Fill || !drawnRect(op, a)) continue;
        const auto it = partnerOf(op);
        if (it == slots_.end()) continue;
        paired_[it->index] = true;
        const DrawOp& partner = was.ops[it->index];
        if (partner.texture != op.texture || !drawnRect(partner, b) || a.w != b.w || a.h != b.h) continue;
        ++partnered;
        const SDL_Point by{a.x - b.x, a.y - b.y};
        if (by.x == 0 && by.y == 0) continue;
        auto vote = std::find_if(votes.begin(), votes.end(),
                                 [&](const Vote& v) { return v.by.x == by.x && v.by.y == by.y; });
        if (vote == votes.end())
            votes.push_back({by, 1});
        else
            ++vote->count;
    }
    const auto best = std::max_element(votes.begin(), votes.end(),
                                       [](const Vote& x, const Vote& y) { return x.count < y.count; });
    if (best == votes.end() || best->count < kLeastMovedCopies || best->count * 3 < partnered) return {0, 0};
    return best->by;
}

void FrameDamage::compare(const RecordedFrame& now, const RecordedFrame& was,
                          const std::vector<SDL_Texture*>& dropped, SDL_Rect screen, SDL_Point moved) {
    screen_ = screen;
    full_ = false;
    rects_.clear();
    // The clear paints everything under the ops; a different one (or one there and not here) changes all.
    const bool clearsNow = !now.ops.empty() && now.ops.front().kind == DrawOp::Clear;
    const bool clearedThen = !was.ops.empty() && was.ops.front().kind == DrawOp::Clear;
    if (clearsNow != clearedThen ||
        (clearsNow && std::memcmp(&now.ops.front(), &was.ops.front(), offsetof(DrawOp, firstVertex)) != 0)) {
        full_ = true;
        return;
    }
    index(was, clearedThen ? 1 : 0);
    const bool moves = moved.x != 0 || moved.y != 0;
    // What an op of this frame changes, and where the pixels of one of the last frame go once moved. In a
    // moved frame, the background the moved pictures hide (the map's scenery over the menu's backdrop)
    // stays where it is, yet nothing of it shows in either frame.
    auto changedBy = [&](std::size_t i) {
        const SDL_Rect r = opBounds(now.ops[i], now.vertices);
        if (!moves || !coveredLater(now.ops, i, r, screen, spans_)) add(r);
    };
    auto changedByLast = [&](std::size_t i) {
        SDL_Rect r = opBounds(was.ops[i], was.vertices);
        if (moves &&
            coveredLater(was.ops, i, r, {screen.x - moved.x, screen.y - moved.y, screen.w, screen.h}, spans_))
            return;
        r.x += moved.x;
        r.y += moved.y;
        add(r);
    };
    if (moves) {
        // The strips the move uncovered hold nothing of the last frame.
        if (moved.y > 0) add({screen.x, screen.y, screen.w, moved.y});
        if (moved.y < 0) add({screen.x, screen.y + screen.h + moved.y, screen.w, -moved.y});
        if (moved.x > 0) add({screen.x, screen.y, moved.x, screen.h});
        if (moved.x < 0) add({screen.x + screen.w + moved.x, screen.y, -moved.x, screen.h});
    }
    // Ops paired in the same order as before keep their pixels; one that moved ahead of an earlier partner
    // is drawn in another order over its neighbours, so it counts as gone and come back.
    std::size_t latestPartner = 0;
    bool anyPartner = false;
    for (std::size_t i = clearsNow ? 1 : 0; i < now.ops.size(); ++i) {
        const DrawOp& op = now.ops[i];
        const auto it = partnerOf(op);
        if (it == slots_.end()) {
            changedBy(i);
            continue;
        }
        const DrawOp& partner = was.ops[it->index];
        paired_[it->index] = true;
        const bool inOrder = !anyPartner || it->index > latestPartner;
        if (inOrder) latestPartner = it->index, anyPartner = true;
        const bool same = moves ? movedCopyOf(op, partner, moved, screen)
                                : op.sameAs(partner, now.vertices, now.indices, was.vertices, was.indices);
        if (!inOrder || droppedTexture(op, dropped) || !same) {
            changedBy(i);
            changedByLast(it->index);
        }
    }
    for (std::size_t i = clearedThen ? 1 : 0; i < was.ops.size(); ++i)
        if (!paired_[i]) changedByLast(i);
    mergeOverlaps();
    // Past about half the frame, one pass over it all costs less than many over parts of it.
    if (area() * 2 > areaOf(screen_)) {
        full_ = true;
        rects_.clear();
    }
}

void FrameDamage::add(SDL_Rect rect) {
    SDL_Rect within;
    if (empty(rect) || !SDL_IntersectRect(&rect, &screen_, &within)) return;
    for (SDL_Rect& r : rects_) {
        if (SDL_HasIntersection(&r, &within)) {
            r = unite(r, within);
            return;
        }
    }
    if (rects_.size() < kMaxRects) {
        rects_.push_back(within);
        return;
    }
    // Full: it joins the rectangle it adds least to.
    std::size_t best = 0;
    long long growth = -1;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const long long g = areaOf(unite(rects_[i], within)) - areaOf(rects_[i]);
        if (growth < 0 || g < growth) best = i, growth = g;
    }
    rects_[best] = unite(rects_[best], within);
}

void FrameDamage::mergeOverlaps() {
    // A rectangle that grew may now overlap another: repaint shared pixels once.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects_.size(); ++j)
                if (SDL_HasIntersection(&rects_[i], &rects_[j])) {
                    rects_[i] = unite(rects_[i], rects_[j]);
                    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
}

}  // namespace engine
