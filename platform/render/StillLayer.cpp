/*
 * Decides frame by frame whether the marked draws can come from one stored picture, held as a
 * texture or as a surface. select() compares the frame's marked ops with layer_, the ops in the
 * picture, and with candidate_, the arrangement waiting to replace it. When needsComposing() is
 * then true, the caller draws those ops and calls composed(), which records them using the
 * members_ and screen_ that select() left, so no other select() may come between.
 */
#include "platform/render/StillLayer.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/render/TintedCopies.h"

namespace engine {
namespace {

// The layer is worth its copy only when it stands for more than the clear.
constexpr std::size_t kLeastMembers = 2;

// On an 800 by 600 screen a copy at x -5 of width 810 reaches across, since -5 + 810 = 805. A
// blended or clipped copy is refused because older pixels could show through or beside it.
bool coversScreen(const DrawOp& op, SDL_Rect screen) {
    if (op.kind == DrawOp::Clear) return true;
    return op.kind == DrawOp::Copy && op.blendNone && !op.clipped && op.rect.x <= 0 && op.rect.y <= 0 &&
           op.rect.x + op.rect.w >= screen.w && op.rect.y + op.rect.h >= screen.h;
}

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

}  // namespace

StillLayer::~StillLayer() {
    release();
}

void StillLayer::release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (pixels_) SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
    hasPicture_ = false;
    needsComposing_ = false;
    // Empty op lists match no frame that select() accepts, as it asks for at least two members, so
    // the next arrangement starts from its first frame.
    candidate_.ops.clear();
    layer_.ops.clear();
}

bool StillLayer::select(const RecordedFrame& frame, const std::vector<std::uint8_t>& still, SDL_Rect screen) {
    needsComposing_ = false;
    displaced_.clear();
    screen_ = screen;
    members_.assign(still.begin(), still.end());
    const auto count = static_cast<std::size_t>(std::count(members_.begin(), members_.end(), 1));
    // The count is tested first, so an empty frame never gets as far as ops[0]. Clearing members_
    // makes inLayer() false for each op, so a refused frame is drawn whole.
    if (count < kLeastMembers || !members_[0] || !coversScreen(frame.ops[0], screen)) {
        members_.clear();
        return false;
    }
    const bool rearranged = hasPicture_ && !layer_.sameAs(frame, members_, screen);
    if (!hasPicture_ || rearranged || pictureDropped()) {
        // Without a picture, an arrangement is noted on its first frame and composed on its
        // second; one that would replace a picture waits for its fourth.
        if (!candidate_.sameAs(frame, members_, screen)) {
            candidate_.assign(frame, members_, screen);
            candidateHeld_ = 1;
            members_.clear();
            return false;
        }
        ++candidateHeld_;
        // A layer already made gives way only to an arrangement that lasts: the last frames of a shake
        // hold one for a frame or two and then the old one is back.
        if (rearranged && candidateHeld_ < kReplaceAfterFrames) {
            members_.clear();
            return false;
        }
        needsComposing_ = true;
    } else {
        candidateHeld_ = 0;  // a frame of the layer's own: the next arrangement counts from its first frame
    }
    findDisplaced(frame);
    return true;
}

void StillLayer::findDisplaced(const RecordedFrame& frame) {
    bounds_.clear();
    SDL_Rect anyLive{0, 0, 0, 0};
    for (std::size_t i = 0; i < frame.ops.size(); ++i) {
        const DrawOp& op = frame.ops[i];
        if (op.kind == DrawOp::Clear) continue;  // only ever first
        const SDL_Rect bounds = opBounds(op, frame.vertices);
        if (empty(bounds)) continue;
        // bounds_ holds only the live ops met so far, so a live op drawn after a marked one does
        // not displace it.
        if (!members_[i]) {
            bounds_.push_back(bounds);
            SDL_UnionRect(&anyLive, &bounds, &anyLive);
            continue;
        }
        // The union is a quick first test that can err only towards yes: live boxes at x 0 to 10
        // and 90 to 100 join into 0 to 100, which a marked box at 40 to 50 meets without touching
        // either. The loop below settles it.
        if (!SDL_HasIntersection(&bounds, &anyLive)) continue;
        for (const SDL_Rect& live : bounds_)
            if (SDL_HasIntersection(&bounds, &live)) {
                displaced_.push_back(bounds);
                break;
            }
    }
}

// On true, droppedAt_ stays where it was, so later frames keep asking for a new picture until
// composed() moves it on.
bool StillLayer::pictureDropped() {
    const std::uint64_t now = droppedTextures();
    if (now == droppedAt_) return false;
    if (!texturesDroppedSince(droppedAt_, dropped_)) return true;  // too many to tell
    for (const DrawOp& op : layer_.ops)
        if (op.texture &&
            std::binary_search(dropped_.begin(), dropped_.end(), op.texture, std::less<SDL_Texture*>()))
            return true;
    droppedAt_ = now;  // none of the layer's: no need to look at these again
    return false;
}

SDL_Texture* StillLayer::target(SDL_Renderer* renderer) {
    const SDL_Rect& size = screen_;
    if (pixels_) {  // about to be drawn anew: what it holds is out of date
        SDL_FreeSurface(pixels_);
        pixels_ = nullptr;
        hasPicture_ = false;
    }
    if (texture_) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
        if (w == size.w && h == size.h) return texture_;
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        hasPicture_ = false;
    }
    if (!SDL_RenderTargetSupported(renderer)) return nullptr;
    // The target's own format, so that blending into the layer rounds as blending into the target does.
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 format =
        window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, size.w, size.h);
    if (!texture_) return nullptr;
    // Copying the layer replaces the frame's pixels instead of blending with them.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return texture_;
}

// Must follow composed(), which sets hasPicture_: when the surface cannot be made, the flag has to
// end up false.
void StillLayer::keepPixelsOf(const SDL_Surface& frame) {
    if (pixels_ &&
        (pixels_->w != frame.w || pixels_->h != frame.h || pixels_->format->format != frame.format->format)) {
        SDL_FreeSurface(pixels_);
        pixels_ = nullptr;
    }
    if (!pixels_) pixels_ = SDL_CreateRGBSurfaceWithFormat(0, frame.w, frame.h, 32, frame.format->format);
    if (!pixels_) {
        hasPicture_ = false;  // nothing to copy from: the next frame composes again
        return;
    }
    const auto bytes = static_cast<std::size_t>(frame.w) * 4;
    // Copied row by row because the two pitches may differ; a row of 1920 pixels is 7680 bytes,
    // without any padding.
    for (int y = 0; y < frame.h; ++y)
        std::memcpy(static_cast<Uint8*>(pixels_->pixels) + static_cast<std::ptrdiff_t>(y) * pixels_->pitch,
                    static_cast<const Uint8*>(frame.pixels) + static_cast<std::ptrdiff_t>(y) * frame.pitch,
                    bytes);
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

void StillLayer::composed(const RecordedFrame& frame) {
    layer_.assign(frame, members_, screen_);
    droppedAt_ = droppedTextures();
    hasPicture_ = true;
    needsComposing_ = false;
    ++compositions_;
}

void StillLayer::Recorded::assign(const RecordedFrame& frame, const std::vector<std::uint8_t>& members,
                                  SDL_Rect size) {
    ops.clear();
    vertices.clear();
    indices.clear();
    screen = size;
    for (std::size_t i = 0; i < frame.ops.size(); ++i) {
        if (!members[i]) continue;
        DrawOp op = frame.ops[i];
        if (op.kind == DrawOp::Geometry) {
            const auto v = frame.vertices.begin() + op.firstVertex;
            const auto x = frame.indices.begin() + op.firstIndex;
            // The op is a copy, so its offsets can be turned to this record's own arrays: the
            // first geometry kept gets firstVertex 0 even if it had 12 in the frame. The index
            // values are copied unchanged.
            op.firstVertex = static_cast<int>(vertices.size());
            op.firstIndex = static_cast<int>(indices.size());
            vertices.insert(vertices.end(), v, v + op.vertexCount);
            indices.insert(indices.end(), x, x + op.indexCount);
        }
        ops.push_back(op);
    }
}

bool StillLayer::Recorded::sameAs(const RecordedFrame& frame, const std::vector<std::uint8_t>& members,
                                  SDL_Rect size) const {
    if (!SDL_RectEquals(&screen, &size)) return false;
    std::size_t next = 0;
    for (std::size_t i = 0; i < frame.ops.size(); ++i) {
        if (!members[i]) continue;
        if (next == ops.size() ||
            !frame.ops[i].sameAs(ops[next], frame.vertices, frame.indices, vertices, indices))
            return false;
        ++next;
    }
    // Extra members fail inside the loop; this catches a frame with fewer members than were
    // recorded.
    return next == ops.size();
}

}  // namespace engine
