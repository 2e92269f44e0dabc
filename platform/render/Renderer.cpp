#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/DrawOp.h"
#include "platform/render/FadedCopies.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/FrameMove.h"
#include "platform/render/GUI.h"
#include "platform/render/PixelBlend.h"
#include "platform/render/SizeSteps.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StillLayer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TintedCopies.h"

namespace engine {
namespace {

// What the caches keep of what is not on screen. Everything the current scene has shown stays while it
// fits the scene's cap, so a screen that comes back (the map scrolled back up, the next cascade) is drawn
// from what it made before; what earlier scenes left is kept within the small budgets and goes first.
// Rasters of earlier scenes and text pictures no label holds are dropped once unused for kKeepFrames;
// the sweep runs every kSweepEvery frames.
constexpr std::uint64_t kKeepFrames = 600;
constexpr std::uint64_t kSweepEvery = 120;
constexpr std::size_t kUnusedTextBytes = 2u << 20;
constexpr std::size_t kUnusedRasterBytes = 4u << 20;
constexpr std::size_t kSceneTextBytes = 16u << 20;
constexpr std::size_t kSceneRasterBytes = 128u << 20;  // the whole level map at 4K

std::size_t budget(std::size_t sceneUses, std::size_t least, std::size_t cap) {
    return std::max(least, std::min(sceneUses, cap));
}

SDL_Color toSDL(Color c) {
    return {c.r8(), c.g8(), c.b8(), c.a8()};
}

bool offScreen(const Vec2 (&c)[3], float w, float h) {
    // The fourth corner completes the parallelogram.
    const Vec2 d = c[1] + c[2] - c[0];
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, d.x}), x1 = std::max({c[0].x, c[1].x, c[2].x, d.x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, d.y}), y1 = std::max({c[0].y, c[1].y, c[2].y, d.y});
    return x1 < 0 || y1 < 0 || x0 > w || y0 > h;
}

// The whole-pixel rectangle where a `tw` x `th` picture lands when the quad `c` shows it 1:1: the quad is
// upright and within a pixel of that size. Its top-left corner is rounded down, as SDL's renderers do.
bool pixelRect(const Vec2 (&c)[3], int tw, int th, SDL_Rect& out) {
    const Vec2 ax = c[1] - c[0], ay = c[2] - c[0];
    if (std::fabs(ax.y) > 1e-3f || std::fabs(ay.x) > 1e-3f) return false;
    const float w = std::fabs(ax.x), h = std::fabs(ay.y);
    if (std::fabs(w - static_cast<float>(tw)) >= 1 || std::fabs(h - static_cast<float>(th)) >= 1)
        return false;
    const Vec2 centre = c[0] + ax * 0.5f + ay * 0.5f;
    out = {static_cast<int>(std::floor(centre.x - w / 2 + 1e-3f)),
           static_cast<int>(std::floor(centre.y - h / 2 + 1e-3f)), tw, th};
    return true;
}

Uint32* pixelRow(const SDL_Surface& s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s.pitch) +
           x;
}

// `area` of `from` onto the same place of `to`, two surfaces of one 32-bit format, within both.
void copyRows(const SDL_Surface& from, SDL_Surface& to, const SDL_Rect& area) {
    const SDL_Rect a{0, 0, from.w, from.h}, b{0, 0, to.w, to.h};
    SDL_Rect both, part;
    if (!SDL_IntersectRect(&a, &b, &both) || !SDL_IntersectRect(&both, &area, &part)) return;
    const auto bytes = static_cast<std::size_t>(part.w) * 4;
    for (int y = part.y; y < part.y + part.h; ++y)
        std::memcpy(pixelRow(to, part.x, y), pixelRow(from, part.x, y), bytes);
}

// A blended fill of `rect` (within the surface) in the colour of `op`.
void fillRows(SDL_Surface& target, const SDL_Rect& rect, const DrawOp& op) {
    const bool targetAlpha = target.format->format != SDL_PIXELFORMAT_RGB888;
    for (int y = rect.y; y < rect.y + rect.h; ++y)
        blendFill(pixelRow(target, rect.x, y), rect.w, op.r, op.g, op.b, op.a, targetAlpha);
}

}  // namespace

struct Renderer::Caches {
    explicit Caches(SDL_Renderer* r) : textures(r) {}
    TextureCache textures;
    TextCache texts;
    std::vector<SpriteRenderer*> sprites;
    struct WorldDraw {
        const SpriteRenderer* sprite;
        Vec2 corners[3];
        const Raster* raster;
    };
    std::vector<WorldDraw> world;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Vec2> shape;
    // This frame's drawing, and the last frame put on screen: an unchanged frame is not drawn again.
    std::vector<DrawOp> ops, shownOps;
    std::vector<std::uint8_t> still;  // by op: its owner holds still (drawn into the layer)
    StillLayer layer;
    FadedCopies faded;
    std::vector<SDL_Vertex> shownVertices;
    std::vector<int> shownIndices;
    std::uint64_t shownDropped = 0;
    std::vector<SDL_Texture*> dropped;  // since the frame on screen
    FrameDamage damage;
    int shownWidth = 0, shownHeight = 0;
    bool shown = false;
};

Renderer::Renderer(Display& display)
    : display_(display), caches_(std::make_unique<Caches>(display.renderer())) {}

Renderer::~Renderer() = default;

const std::vector<SDL_Rect>& Renderer::lastPaintedRects() const {
    return caches_->damage.rects();
}

Renderer::Stats Renderer::stats() const {
    return {caches_->textures.created() + caches_->texts.created(),
            caches_->textures.size(),
            caches_->texts.size(),
            drawCalls_,
            framesPainted_,
            lastPaintedArea_,
            caches_->layer.compositions(),
            paintedOverLayer_,
            fadedCopiesDrawn_,
            framesMoved_};
}

void Renderer::drawFan(SDL_Texture* texture, const std::vector<Vec2>& shape, const Vec2 (&corners)[3],
                       Color color, bool flipX, bool flipY) {
    if (shape.size() < 3 || color.a <= 0) return;
    clearUnlessCovered(nullptr);
    const Vec2 ax = corners[1] - corners[0], ay = corners[2] - corners[0];
    const SDL_Color tint = toSDL(color);
    auto& v = caches_->vertices;
    auto& idx = caches_->indices;
    DrawOp op = DrawOp::of(DrawOp::Geometry);
    op.texture = texture;
    op.firstVertex = static_cast<int>(v.size());
    op.firstIndex = static_cast<int>(idx.size());
    for (const Vec2& p : shape) {
        const Vec2 at = corners[0] + ax * p.x + ay * p.y;
        const float u = flipX ? 1 - p.x : p.x, tv = flipY ? p.y : 1 - p.y;  // texture rows run down
        v.push_back({{at.x, at.y}, tint, {u, tv}});
    }
    for (int i = 1; i + 1 < static_cast<int>(shape.size()); ++i) {
        idx.push_back(0);  // relative to the fan's first vertex
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    op.vertexCount = static_cast<int>(v.size()) - op.firstVertex;
    op.indexCount = static_cast<int>(idx.size()) - op.firstIndex;
    record(op);
    ++drawCalls_;
}

void Renderer::drawQuad(SDL_Texture* texture, const Vec2 (&corners)[3], Vec2 uvMin, Vec2 uvMax, Color color,
                        bool flipX, bool flipY, bool opaque) {
    if (color.a <= 0) return;
    const Vec2 ax = corners[1] - corners[0], ay = corners[2] - corners[0];
    const float w = ax.length(), h = ay.length();
    if (w < 1e-3f || h < 1e-3f) return;
    // A rotated or mirrored rectangle goes through the copy calls, which every SDL renderer does well;
    // only a skewed one (non-uniform scale under a turned parent) needs triangles.
    if (std::fabs(ax.x * ay.x + ax.y * ay.y) > 1e-3f * w * h) {
        auto& shape = caches_->shape;
        shape.assign({uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}});
        // Shape points are in picture coordinates; map the part's corners back onto the whole picture.
        const Vec2 du = ax * (1 / (uvMax.x - uvMin.x)), dv = ay * (1 / (uvMax.y - uvMin.y));
        const Vec2 origin = corners[0] - du * uvMin.x - dv * uvMin.y;
        const Vec2 whole[3] = {origin, origin + du, origin + dv};
        drawFan(texture, shape, whole, color, flipX, flipY);
        return;
    }
    // Screen y runs down, so an unmirrored picture has its up axis turning clockwise from its x axis.
    const bool mirrored = ax.x * ay.y - ax.y * ay.x > 0;
    const Vec2 centre = corners[0] + ax * 0.5f + ay * 0.5f;
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    const double angle = std::atan2(ax.y, ax.x) / kDegToRad;
    ++drawCalls_;
    if (!texture) {
        clearUnlessCovered(nullptr);
        if (std::fabs(angle) < 1e-3 || std::fabs(std::fabs(angle) - 180) < 1e-3) {
            DrawOp op = DrawOp::of(DrawOp::Fill);
            op.r = color.r8(), op.g = color.g8(), op.b = color.b8(), op.a = color.a8();
            op.frect = dst;
            record(op);
            return;
        }
        --drawCalls_;
        caches_->shape.assign({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        const Vec2 whole[3] = {corners[0], corners[1], corners[2]};
        drawFan(nullptr, caches_->shape, whole, color);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (flipX) uvMin.x = 1 - uvMin.x, uvMax.x = 1 - uvMax.x, std::swap(uvMin.x, uvMax.x);
    const bool flipV = flipY != mirrored;
    if (flipY) uvMin.y = 1 - uvMin.y, uvMax.y = 1 - uvMax.y, std::swap(uvMin.y, uvMax.y);
    const SDL_Rect src{
        static_cast<int>(std::lround(uvMin.x * static_cast<float>(tw))),
        static_cast<int>(std::lround((1 - uvMax.y) * static_cast<float>(th))),
        std::max(1, static_cast<int>(std::lround((uvMax.x - uvMin.x) * static_cast<float>(tw)))),
        std::max(1, static_cast<int>(std::lround((uvMax.y - uvMin.y) * static_cast<float>(th))))};
    const bool cover = opaque && color.a8() == 255;
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    // A picture made at the size it is shown is copied pixel for pixel, at whole pixels: no scaling.
    SDL_Rect whole;
    const bool exact = pixelRect(corners, src.w, src.h, whole);
    // An opaque picture over the whole frame (a menu's backdrop over the world) hides all drawn so far.
    if (exact && cover && !clipped_ && whole.x <= 0 && whole.y <= 0 &&
        whole.x + whole.w >= display_.width() && whole.y + whole.h >= display_.height()) {
        caches_->ops.clear();
        caches_->still.clear();
        drawCalls_ = 1;
        clearPending_ = false;
    }
    clearUnlessCovered(exact && cover && !clipped_ ? &whole : nullptr);
    // The plain copy has the fastest software path.
    const bool plain = flip == 0 && std::fabs(angle) < 1e-3;
    DrawOp op = DrawOp::of(plain ? (exact ? DrawOp::Copy : DrawOp::CopyF)
                                 : (exact ? DrawOp::CopyEx : DrawOp::CopyExF));
    op.r = color.r8(), op.g = color.g8(), op.b = color.b8(), op.a = color.a8();
    op.blendNone = cover;
    op.flip = static_cast<std::uint8_t>(flip);
    op.texture = texture;
    op.src = src;
    if (exact)
        op.rect = whole;
    else
        op.frect = dst;
    op.angle = plain ? 0 : angle;
    record(op);
}

void Renderer::setClip(const Rect& clip) {
    const bool full = clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= static_cast<float>(display_.width()) &&
                      clip.y + clip.h >= static_cast<float>(display_.height());
    clipped_ = !full;
    if (!clipped_) return;
    const int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    clip_ = {static_cast<float>(x0), static_cast<float>(y0),
             std::ceil(clip.x + clip.w) - static_cast<float>(x0),
             std::ceil(clip.y + clip.h) - static_cast<float>(y0)};
}

void Renderer::setOwner(const void* owner, bool still) {
    owner_ = owner;
    ownerPart_ = 0;
    ownerStill_ = still;
}

void Renderer::record(DrawOp& op) {
    op.owner = owner_;
    op.part = ownerPart_++;
    if (clipped_ && op.kind != DrawOp::Clear) {
        op.clipped = 1;
        op.clip = {static_cast<int>(clip_.x), static_cast<int>(clip_.y), static_cast<int>(clip_.w),
                   static_cast<int>(clip_.h)};
    }
    caches_->ops.push_back(op);
    caches_->still.push_back(op.kind == DrawOp::Clear || ownerStill_);
}

void Renderer::clearUnlessCovered(const SDL_Rect* opaqueCopy) {
    if (!clearPending_) return;
    clearPending_ = false;
    if (opaqueCopy && opaqueCopy->x <= 0 && opaqueCopy->y <= 0 &&
        opaqueCopy->x + opaqueCopy->w >= display_.width() &&
        opaqueCopy->y + opaqueCopy->h >= display_.height())
        return;
    DrawOp op = DrawOp::of(DrawOp::Clear);
    op.r = clearColor_.r8(), op.g = clearColor_.g8(), op.b = clearColor_.b8(), op.a = 255;
    record(op);
}

void Renderer::invalidate() {
    caches_->shown = false;
}

bool Renderer::replaceRenderer() {
    Caches& c = *caches_;
    c.layer.release();
    c.faded.clear();
    c.textures.dropTextures();
    c.texts.dropTextures();
    c.shownOps.clear();  // a frame between two others: nothing is recorded yet
    const bool replaced = display_.replaceRenderer();
    c.textures.useRenderer(display_.renderer());
    c.texts.makeTextures(display_.renderer());
    invalidate();
    return replaced;
}

bool Renderer::finishFrame(bool force, bool visible) {
    Caches& c = *caches_;
    const std::uint64_t dropped = droppedTextures();
    const SDL_Rect screen{0, 0, display_.width(), display_.height()};
    // What changed since the frame on screen, by the objects that drew it (FrameDamage). On a target that
    // keeps its pixels only that part is repainted; any doubt (too many textures dropped to tell, another
    // size) repaints it all, as does any change on a target that does not keep them.
    const bool mustRepaint = !c.shown || force || c.shownWidth != screen.w || c.shownHeight != screen.h ||
                             !texturesDroppedSince(c.shownDropped, c.dropped);
    bool full = mustRepaint;
    if (!full) {
        c.damage.compare({c.ops, c.vertices, c.indices}, {c.shownOps, c.shownVertices, c.shownIndices},
                         c.dropped, screen);
        full = c.damage.full() || (c.damage.changed() && !display_.keepsFrame());
    }
    const bool moved = full && !mustRepaint && visible && moveLastFrame(screen);
    full = full && !moved;
    bool drew = false;
    if (visible && (full || c.damage.changed())) {
        fetchFadedSources();
        const LayerUse layer = prepareStillLayer();
        paintedOverLayer_ = layer != LayerUse::None;
        full = full || layer == LayerUse::OnFrame;
        if (full) {
            if (paintedOverLayer_)
                executeOverLayer(screen, layer == LayerUse::OnFrame);
            else
                execute(nullptr);
            lastPaintedArea_ = static_cast<long long>(screen.w) * screen.h;
        } else {
            for (const SDL_Rect& part : c.damage.rects()) {
                if (paintedOverLayer_)
                    executeOverLayer(part);
                else
                    execute(&part);
            }
            // A moved frame changed every pixel, though it painted only a few.
            lastPaintedArea_ = moved ? static_cast<long long>(screen.w) * screen.h : c.damage.area();
        }
        drew = true;
        ++framesPainted_;
    }
    std::swap(c.ops, c.shownOps);
    std::swap(c.vertices, c.shownVertices);
    std::swap(c.indices, c.shownIndices);
    c.ops.clear();
    c.still.clear();
    c.vertices.clear();
    c.indices.clear();
    c.shownDropped = dropped;
    c.shownWidth = screen.w;
    c.shownHeight = screen.h;
    c.shown = visible;  // a window shown again draws its first frame in full
    return drew;
}

bool Renderer::moveLastFrame(const SDL_Rect& screen) {
    Caches& c = *caches_;
    SDL_Surface* frame = display_.keepsFrame() ? display_.frameSurface() : nullptr;
    if (!frame) return false;
    const RecordedFrame now{c.ops, c.vertices, c.indices}, was{c.shownOps, c.shownVertices, c.shownIndices};
    const SDL_Point by = c.damage.commonMove(now, was);
    if (by.x == 0 && by.y == 0) return false;
    c.damage.compare(now, was, c.dropped, screen, by);
    if (c.damage.full()) return false;
    SDL_RenderFlush(display_.renderer());  // the last frame's drawing is all there before it moves
    // What the damage covers from side to side is painted anew: it is not moved.
    moveFramePixels(*frame, by, c.damage.rects());
    ++framesMoved_;
    return true;
}

Renderer::LayerUse Renderer::prepareStillLayer() {
    Caches& c = *caches_;
    const RecordedFrame frame{c.ops, c.vertices, c.indices};
    if (c.ops.empty() || !c.layer.select(frame, c.still, {0, 0, display_.width(), display_.height()}))
        return LayerUse::None;
    SDL_Surface* own = ownTarget();
    // A picture held as pixels serves only a frame of our own (the comparisons switch that off) of its
    // format and size.
    const SDL_Surface* held = c.layer.pixels();
    const bool heldFits =
        own && held && held->format->format == own->format->format && held->w == own->w && held->h == own->h;
    if (!c.layer.needsComposing() && (c.layer.texture() || heldFits)) return LayerUse::Copied;
    SDL_Renderer* r = display_.renderer();
    if (own) {
        // On our own frame, with our own blends, and kept as a copy of its pixels: the frame is painted in
        // full over it next, which costs what a frame drawn without the layer costs, and nothing is read
        // back.
        execute(nullptr, Layering::Compose);
        SDL_RenderFlush(r);
        c.layer.composed(frame);
        c.layer.keepPixelsOf(*own);
        return LayerUse::OnFrame;
    }
    SDL_Texture* target = c.layer.target(r);
    if (!target || SDL_SetRenderTarget(r, target) != 0) return LayerUse::None;
    execute(nullptr, Layering::Compose);
    SDL_SetRenderTarget(r, nullptr);
    c.layer.composed(frame);
    return LayerUse::Copied;
}

void Renderer::fetchFadedSources() {
    Caches& c = *caches_;
    c.faded.forgetDropped();
    if (!ownTarget()) return;  // nothing would be drawn from them
    c.faded.nextFrame();
    // What moves is drawn every frame, what holds still only when the layer is composed: the held bytes
    // go to the first before the second (a 3x screen's backdrop alone would take half of them).
    for (const bool still : {false, true})
        for (std::size_t i = 0; i < c.ops.size(); ++i)
            if (FadedCopies::suits(c.ops[i]) && (i < c.still.size() && c.still[i]) == still)
                c.faded.fetch(display_.renderer(), c.ops[i].texture);
}

void Renderer::executeOverLayer(const SDL_Rect& part, bool layerThere) {
    execute(&part, layerThere ? Layering::Rest : Layering::Over);
    for (const SDL_Rect& displaced : caches_->layer.displaced()) {
        SDL_Rect both;
        if (SDL_IntersectRect(&part, &displaced, &both)) execute(&both);
    }
}

SDL_Surface* Renderer::ownTarget() const {
    SDL_Surface* frame = fadedCopiesOurselves_ ? display_.frameSurface() : nullptr;
    // ARGB8888, or its opaque twin RGB888 (a window's own surface): SDL blends the colours onto both
    // alike, and the window ignores the fourth byte.
    const Uint32 format = frame ? frame->format->format : 0;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return nullptr;
    // Our fills blend as SDL does in its blending mode, the one the renderer keeps.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(display_.renderer(), &mode);
    return mode == SDL_BLENDMODE_BLEND ? frame : nullptr;
}

void Renderer::execute(const SDL_Rect* part, Layering layering) {
    SDL_Renderer* r = display_.renderer();
    const Caches& c = *caches_;
    const SDL_Rect screen{0, 0, display_.width(), display_.height()};
    const SDL_Rect area = part ? *part : screen;
    // The frame's own pixels, for the draws done here rather than by SDL; not while drawing into a texture.
    SDL_Surface* target = SDL_GetRenderTarget(r) ? nullptr : ownTarget();
    // The renderer's clip is set only for the draws SDL does, and only when it changes.
    SDL_Rect current{0, 0, -1, -1};
    auto clipFor = [&](const SDL_Rect& clip) {
        if (SDL_RectEquals(&clip, &current)) return;
        current = clip;
        SDL_RenderSetClipRect(r, SDL_RectEquals(&clip, &screen) ? nullptr : &clip);
    };
    if (layering == Layering::Over) {
        // The layer is opaque everywhere: a plain copy, no blending.
        if (const SDL_Surface* pixels = c.layer.pixels(); pixels && target) {
            SDL_RenderFlush(r);
            copyRows(*pixels, *target, area);
        } else {
            clipFor(area);
            SDL_RenderCopy(r, c.layer.texture(), &area, &area);
        }
    }
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
        const DrawOp& op = c.ops[i];
        const bool overLayer = layering == Layering::Over || layering == Layering::Rest;
        if (layering != Layering::None && c.layer.inLayer(i) == overLayer) continue;
        SDL_Rect clip = area;
        if (op.clipped && !SDL_IntersectRect(&op.clip, &area, &clip)) continue;
        if (op.kind != DrawOp::Clear) {
            const SDL_Rect bounds = opBounds(op, c.vertices);
            if (!SDL_HasIntersection(&bounds, &clip)) continue;
        }
        if (target && drawOurselves(op, *target, clip)) continue;
        clipFor(clip);
        switch (op.kind) {
            case DrawOp::Clear:
                SDL_SetRenderDrawColor(r, op.r, op.g, op.b, 255);
                if (part) {
                    // A clear ignores the clip; a fill of the part without blending is the same pixels.
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                    SDL_RenderFillRect(r, &clip);
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                } else {
                    SDL_RenderClear(r);
                }
                break;
            case DrawOp::Fill:
                SDL_SetRenderDrawColor(r, op.r, op.g, op.b, op.a);
                SDL_RenderFillRectF(r, &op.frect);
                break;
            case DrawOp::Geometry:
                SDL_RenderGeometry(r, op.texture, c.vertices.data() + op.firstVertex, op.vertexCount,
                                   c.indices.data() + op.firstIndex, op.indexCount);
                break;
            default: {
                SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
                SDL_SetTextureAlphaMod(op.texture, op.a);
                SDL_SetTextureBlendMode(op.texture, op.blendNone ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                const auto flip = static_cast<SDL_RendererFlip>(op.flip);
                if (op.kind == DrawOp::Copy)
                    SDL_RenderCopy(r, op.texture, &op.src, &op.rect);
                else if (op.kind == DrawOp::CopyF)
                    SDL_RenderCopyF(r, op.texture, &op.src, &op.frect);
                else if (op.kind == DrawOp::CopyEx)
                    SDL_RenderCopyEx(r, op.texture, &op.src, &op.rect, op.angle, nullptr, flip);
                else
                    SDL_RenderCopyExF(r, op.texture, &op.src, &op.frect, op.angle, nullptr, flip);
            }
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

bool Renderer::drawOurselves(const DrawOp& op, SDL_Surface& target, const SDL_Rect& clip) {
    const Caches& c = *caches_;
    SDL_Renderer* r = display_.renderer();
    if (op.kind == DrawOp::Fill) {
        // SDL's software renderer cuts a fill's corner and size to whole pixels toward zero.
        const SDL_Rect rect{static_cast<int>(op.frect.x), static_cast<int>(op.frect.y),
                            std::max(static_cast<int>(op.frect.w), 1),
                            std::max(static_cast<int>(op.frect.h), 1)};
        const SDL_Rect frame{0, 0, target.w, target.h};
        SDL_Rect within, inFrame;
        SDL_RenderFlush(r);
        if (SDL_IntersectRect(&rect, &clip, &within) && SDL_IntersectRect(&within, &frame, &inFrame)) {
            fillRows(target, inFrame, op);
            ++fadedCopiesDrawn_;
        }
        return true;
    }
    if (!FadedCopies::suits(op) || !c.faded.holds(op.texture)) return false;
    SDL_RenderFlush(r);
    c.faded.draw(op, &target, clip);
    ++fadedCopiesDrawn_;
    return true;
}

Renderer* Renderer::of(const Engine& engine) {
    return engine.module<Renderer>();
}

void Renderer::beginRasterBatch() {
    caches_->textures.beginBatch();
}
void Renderer::endRasterBatch() {
    caches_->textures.endBatch();
}

void Renderer::preloadShown(const Sprite& sprite, Vec2 rest, std::span<const float> rests, float smallest,
                            float largest) {
    caches_->textures.preloadShown(sprite, rest, rests, smallest, largest, frame_);
}

const Raster* Renderer::spriteRaster(const Sprite& sprite, float width, float height) {
    return caches_->textures.get(sprite, width, height, frame_);
}

const Raster* Renderer::spriteRaster(const Sprite& sprite, Vec2 (&corners)[3], Vec2 pivot, DrawnSize& drawn) {
    Vec2 side{(corners[1] - corners[0]).length(), (corners[2] - corners[0]).length()};
    if (drawn.moving(side, frame_)) {
        side = {steppedSide(side.x), steppedSide(side.y)};
        resizeAbout(corners, pivot, side.x, side.y);
    }
    return caches_->textures.getExact(sprite, side.x, side.y, frame_);
}

SDL_Texture* Renderer::tinted(SDL_Texture* white, SDL_Surface* pixels, TintedCopies& tints, Color& color) {
    if (TintedCopies::identity(color) || !pixels) return white;
    SDL_Texture* copy = tints.get(display_.renderer(), color, frame_, [&](SDL_Surface*&) { return pixels; });
    if (!copy) return white;
    color = Color::white();
    return copy;
}

std::shared_ptr<TextTexture> Renderer::textPicture(std::string_view text, const TextStyle& style) {
    return caches_->texts.get(display_.renderer(), text, style, frame_);
}

void Renderer::draw(Engine& engine) {
    ++frame_;
    // A load builds the new scene while the old one still stands, so the two never share an address.
    if (&engine.activeScene() != scene_) {
        if (display_.rendererWaiting()) replaceRenderer();  // the new scene's first frame is its first
        scene_ = &engine.activeScene();
        sceneFrom_ = frame_;
        caches_->layer.release();
        caches_->textures.beginScene(engine.activeScene().name(), frame_);
    }
    drawCalls_ = 0;
    const Camera* camera = Camera::main();
    clearColor_ = camera ? camera->backgroundColor : Color::black();
    clipped_ = false;
    setOwner(nullptr);
    clearPending_ = true;  // the canvases drawn next may still cover the frame
    drawWorld();
}

void Renderer::drawWorld() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    auto& sprites = caches_->sprites;
    sprites.assign(SpriteRenderer::enabledRenderers().begin(), SpriteRenderer::enabledRenderers().end());
    std::sort(sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->creationOrder() < b->creationOrder();
    });
    const float w = static_cast<float>(display_.width()), h = static_cast<float>(display_.height());
    auto& draws = caches_->world;
    draws.clear();
    // The pictures missing from the cache (a scene's first frame) are made together, side by side.
    caches_->textures.beginBatch();
    for (const SpriteRenderer* s : sprites) {
        if (!s->isActiveAndEnabled() || !s->sprite.loaded() || s->color.a <= 0) continue;
        const Transform& t = s->transform();
        const Vec3 pos = t.position();
        const Vec2 size = s->worldSize();
        const Vec2 pivot = s->sprite.pivot();
        const float a = t.rotationZ() * kDegToRad, cs = std::cos(a), sn = std::sin(a);
        auto corner = [&](float fx, float fy) {
            const float x = (fx - pivot.x) * size.x, y = (fy - pivot.y) * size.y;
            return camera->worldToScreen({pos.x + cs * x - sn * y, pos.y + sn * x + cs * y, pos.z});
        };
        Vec2 corners[3] = {corner(0, 0), corner(1, 0), corner(0, 1)};
        Vec2 side{(corners[1] - corners[0]).length(), (corners[2] - corners[0]).length()};
        // Art out of view is made on the raster worker meanwhile: scrolled to, it is there already.
        if (offScreen(corners, w, h)) {
            const bool known = s->drawnSize.seen;  // a size that held a frame, not a scene's first guess
            if (!s->drawnSize.moving(side, frame_) && known)
                caches_->textures.preload(s->sprite, side.x, side.y, frame_);
            continue;
        }
        if (s->drawnSize.moving(side, frame_)) {
            side = {steppedSide(side.x), steppedSide(side.y)};
            resizeAbout(corners, pivot, side.x, side.y);
        }
        const Raster* raster = caches_->textures.getExact(s->sprite, side.x, side.y, frame_);
        if (raster) draws.push_back({s, {corners[0], corners[1], corners[2]}, raster});
    }
    caches_->textures.endBatch();
    std::erase_if(draws, [](const auto& d) { return !d.raster->texture; });
    // Whatever lies under the last opaque picture that fills the frame is never seen: start there.
    std::size_t first = 0;
    for (std::size_t i = draws.size(); i-- > 0;) {
        const auto& d = draws[i];
        SDL_Rect whole;
        if (!d.sprite->clip && d.raster->opaque && d.sprite->color.a8() == 255 &&
            pixelRect(d.corners, d.raster->width, d.raster->height, whole) && whole.x <= 0 && whole.y <= 0 &&
            whole.x + whole.w >= display_.width() && whole.y + whole.h >= display_.height()) {
            first = i;
            break;
        }
    }
    for (std::size_t i = first; i < draws.size(); ++i) {
        const auto& d = draws[i];
        if (const auto& clip = d.sprite->clip) {
            // World y runs up, screen y down: the clip's top edge is its y + h.
            const Vec2 a = camera->worldToScreen({clip->x, clip->y + clip->h, 0});
            const Vec2 b = camera->worldToScreen({clip->x + clip->w, clip->y, 0});
            setClip({a.x, a.y, b.x - a.x, b.y - a.y});
        } else {
            setClip({0, 0, w, h});
        }
        setOwner(d.sprite, d.sprite->still);
        drawQuad(d.raster->texture, d.corners, {0, 0}, {1, 1}, d.sprite->color, d.sprite->flipX,
                 d.sprite->flipY, d.raster->opaque);
    }
    setClip({0, 0, w, h});
}

void Renderer::beginGUI(Engine&) {
    // The canvases have drawn by now (they are installed after the renderer), so the sweep sees their use.
    setClip({0, 0, static_cast<float>(display_.width()), static_cast<float>(display_.height())});
    if (frame_ % kSweepEvery == 0 && frame_ > kKeepFrames) {
        caches_->textures.sweep(std::min(frame_ - kKeepFrames, sceneFrom_));
        caches_->texts.sweep(frame_ - kKeepFrames);  // a label keeps its own picture while it has it
    }
    // Only a frame that made new pictures can have pushed the unused ones over their budget.
    if (caches_->texts.created() != textsTrimmedAt_) {
        caches_->texts.trim(
            frame_, budget(caches_->texts.bytesUsedSince(sceneFrom_), kUnusedTextBytes, kSceneTextBytes));
        textsTrimmedAt_ = caches_->texts.created();
    }
    if (caches_->textures.created() != rastersTrimmedAt_) {
        caches_->textures.trim(frame_, budget(caches_->textures.bytesUsedSince(sceneFrom_),
                                              kUnusedRasterBytes, kSceneRasterBytes));
        rastersTrimmedAt_ = caches_->textures.created();
    }
    GUI::begin();
}

void Renderer::endGUI(Engine&) {
    drawGUI();
    clearUnlessCovered(nullptr);  // nothing covered the frame, or nothing was drawn
    setClip({0, 0, static_cast<float>(display_.width()), static_cast<float>(display_.height())});
    drewLastFrame_ = finishFrame(display_.needsRedraw(), display_.visible());
}

void Renderer::drawGUI() {
    const std::vector<GUI::Command*>& commands = GUI::end();
    if (commands.empty()) return;
    setClip({0, 0, static_cast<float>(display_.width()), static_cast<float>(display_.height())});
    for (const GUI::Command* c : commands) {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        Rect rect = c->rect;
        if (c->text.empty()) {
            if (const Raster* raster = caches_->textures.get(c->texture, rect.w, rect.h, frame_)) {
                texture = raster->texture;
                opaque = raster->opaque;
            }
        } else {
            TextStyle style;
            style.pixelSize = std::max(1, static_cast<int>(std::lround(c->size)));
            // The cache holds the picture; the GUI keeps none between frames.
            if (auto picture = caches_->texts.get(display_.renderer(), c->text, style, frame_)) {
                texture = picture->fill;
                rect.w = static_cast<float>(picture->width);
                rect.h = static_cast<float>(picture->height);
            }
        }
        if (!texture) continue;
        setOwner(c);
        const Vec2 corners[3] = {
            {rect.x, rect.y + rect.h}, {rect.x + rect.w, rect.y + rect.h}, {rect.x, rect.y}};
        drawQuad(texture, corners, {0, 0}, {1, 1}, c->color, false, false, opaque);
    }
}

}  // namespace engine
