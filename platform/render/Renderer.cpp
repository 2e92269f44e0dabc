#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/core/Engine.h"
#include "platform/render/GUI.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace engine {
namespace {

// Unused textures are dropped after this many frames; the sweep runs every kSweepEvery frames.
constexpr std::uint64_t kKeepFrames = 600;
constexpr std::uint64_t kSweepEvery = 120;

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

}  // namespace

struct Renderer::Caches {
    explicit Caches(SDL_Renderer* r) : textures(r) {}
    TextureCache textures;
    TextCache texts;
    std::vector<SpriteRenderer*> sprites;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Vec2> shape;
};

Renderer::Renderer(Display& display)
    : display_(display), caches_(std::make_unique<Caches>(display.renderer())) {}

Renderer::~Renderer() = default;

Renderer::Stats Renderer::stats() const {
    return {caches_->textures.created() + caches_->texts.created(), caches_->textures.size(),
            caches_->texts.size(), drawCalls_};
}

void Renderer::drawFan(SDL_Texture* texture, const std::vector<Vec2>& shape, const Vec2 (&corners)[3],
                       Color color, bool flipX, bool flipY) {
    if (shape.size() < 3 || color.a <= 0) return;
    const Vec2 ax = corners[1] - corners[0], ay = corners[2] - corners[0];
    const SDL_Color tint = toSDL(color);
    auto& v = caches_->vertices;
    auto& idx = caches_->indices;
    v.clear();
    idx.clear();
    for (const Vec2& p : shape) {
        const Vec2 at = corners[0] + ax * p.x + ay * p.y;
        const float u = flipX ? 1 - p.x : p.x, tv = flipY ? p.y : 1 - p.y;  // texture rows run down
        v.push_back({{at.x, at.y}, tint, {u, tv}});
    }
    for (int i = 1; i + 1 < static_cast<int>(shape.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    SDL_RenderGeometry(display_.renderer(), texture, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
    ++drawCalls_;
}

void Renderer::drawQuad(SDL_Texture* texture, const Vec2 (&corners)[3], Vec2 uvMin, Vec2 uvMax, Color color,
                        bool flipX, bool flipY) {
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
    SDL_Renderer* r = display_.renderer();
    ++drawCalls_;
    if (!texture) {
        SDL_SetRenderDrawColor(r, color.r8(), color.g8(), color.b8(), color.a8());
        if (std::fabs(angle) < 1e-3 || std::fabs(std::fabs(angle) - 180) < 1e-3) {
            SDL_RenderFillRectF(r, &dst);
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
    const SDL_Rect src{static_cast<int>(std::lround(uvMin.x * tw)),
                       static_cast<int>(std::lround((1 - uvMax.y) * th)),
                       std::max(1, static_cast<int>(std::lround((uvMax.x - uvMin.x) * tw))),
                       std::max(1, static_cast<int>(std::lround((uvMax.y - uvMin.y) * th)))};
    SDL_SetTextureColorMod(texture, color.r8(), color.g8(), color.b8());
    SDL_SetTextureAlphaMod(texture, color.a8());
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0 && std::fabs(angle) < 1e-3)
        SDL_RenderCopyF(r, texture, &src, &dst);  // the plain copy has the fastest software path
    else
        SDL_RenderCopyExF(r, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::setClip(const Rect& clip) {
    const bool full = clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= display_.width() &&
                      clip.y + clip.h >= display_.height();
    if (full) {
        if (clipped_) SDL_RenderSetClipRect(display_.renderer(), nullptr);
        clipped_ = false;
        return;
    }
    if (clipped_ && clip == clip_) return;
    const int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    const SDL_Rect r{x0, y0, static_cast<int>(std::ceil(clip.x + clip.w)) - x0,
                     static_cast<int>(std::ceil(clip.y + clip.h)) - y0};
    SDL_RenderSetClipRect(display_.renderer(), &r);
    clipped_ = true;
    clip_ = clip;
}

Renderer* Renderer::of(const Engine& engine) { return engine.module<Renderer>(); }

SDL_Texture* Renderer::spriteTexture(const Sprite& sprite, float width, float height) {
    return caches_->textures.get(sprite, width, height, frame_);
}

std::shared_ptr<TextTexture> Renderer::textPicture(std::string_view text, const TextStyle& style) {
    return caches_->texts.get(display_.renderer(), text, style, frame_);
}

void Renderer::draw(Engine&) {
    ++frame_;
    drawCalls_ = 0;
    SDL_Renderer* r = display_.renderer();
    const Camera* camera = Camera::main();
    const Color bg = camera ? camera->backgroundColor : Color::black();
    SDL_RenderSetClipRect(r, nullptr);
    clipped_ = false;
    SDL_SetRenderDrawColor(r, bg.r8(), bg.g8(), bg.b8(), 255);
    SDL_RenderClear(r);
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
        const Vec2 corners[3] = {corner(0, 0), corner(1, 0), corner(0, 1)};
        if (offScreen(corners, w, h)) continue;
        SDL_Texture* texture = caches_->textures.get(s->sprite, (corners[1] - corners[0]).length(),
                                                     (corners[2] - corners[0]).length(), frame_);
        if (!texture) continue;
        if (s->clip) {
            // World y runs up, screen y down: the clip's top edge is its y + h.
            const Vec2 a = camera->worldToScreen({s->clip->x, s->clip->y + s->clip->h, 0});
            const Vec2 b = camera->worldToScreen({s->clip->x + s->clip->w, s->clip->y, 0});
            setClip({a.x, a.y, b.x - a.x, b.y - a.y});
        } else {
            setClip({0, 0, w, h});
        }
        drawQuad(texture, corners, {0, 0}, {1, 1}, s->color, s->flipX, s->flipY);
    }
    setClip({0, 0, w, h});
}

void Renderer::beginGUI(Engine&) {
    // The canvases have drawn by now (they are installed after the renderer), so the sweep sees their use.
    setClip({0, 0, static_cast<float>(display_.width()), static_cast<float>(display_.height())});
    if (frame_ % kSweepEvery == 0 && frame_ > kKeepFrames) {
        caches_->textures.sweep(frame_ - kKeepFrames);
        caches_->texts.sweep(frame_ - kKeepFrames);
    }
    GUI::begin();
}

void Renderer::endGUI(Engine&) {
    const std::vector<GUI::Command*>& commands = GUI::end();
    if (commands.empty()) return;
    setClip({0, 0, static_cast<float>(display_.width()), static_cast<float>(display_.height())});
    for (const GUI::Command* c : commands) {
        SDL_Texture* texture = nullptr;
        Rect rect = c->rect;
        if (c->text.empty()) {
            texture = caches_->textures.get(c->texture, rect.w, rect.h, frame_);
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
        const Vec2 corners[3] = {
            {rect.x, rect.y + rect.h}, {rect.x + rect.w, rect.y + rect.h}, {rect.x, rect.y}};
        drawQuad(texture, corners, {0, 0}, {1, 1}, c->color);
    }
}

}  // namespace engine
