/*
 * Keeps copies of textures' pixels in memory and blends them onto a surface without going through
 * the renderer. A texture has to be fetched before draw can use it, since draw does nothing for
 * one it doesn't hold. The copies sit in sources_, sorted by texture address for binary search,
 * and heldBytes_ must change with every copy added or freed. When the budget is full, makeRoom
 * frees copies that have gone unused; forgetDropped frees those whose textures are gone.
 */
#include "platform/render/FadedCopies.h"

#include <algorithm>
#include <functional>

#include "platform/render/PixelBlend.h"
#include "platform/render/TintedCopies.h"

namespace engine {
namespace {

// std::less orders unrelated pointers consistently, which a plain < does not promise. Every sort
// and search by texture here must use this same order.
bool lessTexture(const SDL_Texture* a, const SDL_Texture* b) {
    return std::less<const SDL_Texture*>()(a, b);
}

std::size_t bytesOf(int w, int h) {
    // Widened before multiplying so that a large picture can't overflow int; 256 x 256 takes
    // 262144 bytes.
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

}  // namespace

FadedCopies::~FadedCopies() {
    clear();
}

void FadedCopies::clear() {
    for (Source& s : sources_) SDL_FreeSurface(s.pixels);
    sources_.clear();
    heldBytes_ = 0;
}

// Only unscaled, blended copies qualify, because draw moves pixels one to one and always blends.
bool FadedCopies::suits(const DrawOp& op) {
    return op.kind == DrawOp::Copy && !op.blendNone && op.texture && op.rect.w == op.src.w &&
           op.rect.h == op.src.h;
}

const FadedCopies::Source* FadedCopies::find(SDL_Texture* texture) const {
    const auto at =
        std::lower_bound(sources_.begin(), sources_.end(), texture,
                         [](const Source& s, SDL_Texture* t) { return lessTexture(s.texture, t); });
    return at != sources_.end() && at->texture == texture ? &*at : nullptr;
}

bool FadedCopies::fetch(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (const Source* held = find(texture)) {
        // Marking the copy as used this frame keeps makeRoom from choosing it.
        const_cast<Source*>(held)->used = frame_;
        return true;
    }
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    const std::size_t bytes = bytesOf(w, h);
    if (heldBytes_ + bytes > kMaxHeldBytes) makeRoom(bytes);
    // Checked again because makeRoom may free too little: copies in recent use stay, even if that
    // means refusing this one.
    if (heldBytes_ + bytes > kMaxHeldBytes) return false;
    // SDL reads pixels from a render target, not from a texture, so the texture is first drawn
    // onto this temporary target.
    SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool read = false;
    if (copy && pixels) {
        // The target, clip and texture settings changed below are saved here and put back even
        // when the read fails, so the caller's drawing carries on undisturbed.
        SDL_Texture* before = SDL_GetRenderTarget(renderer);
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        const bool clipped = SDL_RenderIsClipEnabled(renderer);
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureColorMod(texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture, &a);
        SDL_GetTextureBlendMode(texture, &mode);
        // Neutral colour and alpha, because draw applies the op's own values; leaving the
        // texture's in place would tint and fade the picture twice.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);  // the pixels as they are, alpha and all
        read = SDL_SetRenderTarget(renderer, copy) == 0 &&
               SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0 &&
               SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                                    pixels->pitch) == 0;
        SDL_SetRenderTarget(renderer, before);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_SetTextureBlendMode(texture, mode);
    }
    if (copy) SDL_DestroyTexture(copy);
    if (!read) {
        if (pixels) SDL_FreeSurface(pixels);
        return false;
    }
    // Looked up only now, since makeRoom may have shifted the entries. Inserting at this place
    // keeps the list sorted.
    const auto at =
        std::lower_bound(sources_.begin(), sources_.end(), texture,
                         [](const Source& s, SDL_Texture* t) { return lessTexture(s.texture, t); });
    sources_.insert(at, {texture, pixels, frame_});
    heldBytes_ += bytes;
    return true;
}

void FadedCopies::draw(const DrawOp& op, SDL_Surface* target, const SDL_Rect& clip) const {
    const Source* source = find(op.texture);
    if (!source) return;
    const SDL_Surface* src = source->pixels;
    // SDL clips the source rectangle to the picture, then the destination to the clip, keeping them aligned.
    SDL_Rect from = op.src, to = op.rect;
    const SDL_Rect whole{0, 0, src->w, src->h};
    SDL_Rect within;
    if (!SDL_IntersectRect(&from, &whole, &within)) return;
    // Whatever is cut from the source's left or top moves the destination by as much: a source at
    // x = -2, 10 wide, drawn at 50 becomes 8 pixels from x = 0, drawn at 52.
    to.x += within.x - from.x, to.y += within.y - from.y, to.w = within.w, to.h = within.h;
    from = within;
    SDL_Rect bounds{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&bounds, &clip, &bounds) || !SDL_IntersectRect(&to, &bounds, &within)) return;
    // The same in the other direction: if the clip starts at 60 and the copy at 52, reading starts
    // 8 pixels further into the source.
    from.x += within.x - to.x, from.y += within.y - to.y;
    to = within;
    const bool modulated = op.r != 255 || op.g != 255 || op.b != 255 || op.a != 255;
    const bool targetAlpha = target->format->format != SDL_PIXELFORMAT_RGB888;
    for (int row = 0; row < to.h; ++row) {
        const auto* s =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                            static_cast<std::ptrdiff_t>(from.y + row) * src->pitch) +
            from.x;
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                            static_cast<std::ptrdiff_t>(to.y + row) * target->pitch) +
                  to.x;
        if (modulated)
            blendModulated(s, d, to.w, op.r, op.g, op.b, op.a, targetAlpha);
        else
            blendPixelAlpha(s, d, to.w);
    }
}

void FadedCopies::makeRoom(std::size_t bytes) {
    std::vector<const Source*> idle;
    for (const Source& s : sources_)
        if (s.used + 1 < frame_) idle.push_back(&s);
    std::sort(idle.begin(), idle.end(), [](const Source* a, const Source* b) { return a->used < b->used; });
    // The victims are noted by texture and erased in one pass afterwards, because idle points into
    // sources_ and erasing during the loop would shift what it points at.
    std::vector<SDL_Texture*> gone;
    std::size_t freed = 0;
    for (const Source* s : idle) {
        // Stops as soon as the new picture fits, so the least recently used go first and no more
        // than needed.
        if (heldBytes_ - freed + bytes <= kMaxHeldBytes) break;
        freed += bytesOf(s->pixels->w, s->pixels->h);
        gone.push_back(s->texture);
    }
    if (gone.empty()) return;
    std::sort(gone.begin(), gone.end(), lessTexture);
    std::erase_if(sources_, [&](Source& s) {
        if (!std::binary_search(gone.begin(), gone.end(), s.texture, lessTexture)) return false;
        heldBytes_ -= bytesOf(s.pixels->w, s.pixels->h);
        SDL_FreeSurface(s.pixels);
        return true;
    });
}

// A new texture can be given the address of a destroyed one, and find would then return the old
// picture's pixels. This has to run before such an address is looked up again.
void FadedCopies::forgetDropped() {
    const std::uint64_t now = droppedTextures();
    if (now == droppedAt_) return;
    // If the dropped textures can't be listed, every copy is suspect and all are freed. Otherwise
    // only those listed go, and the binary search relies on dropped_ being sorted by address.
    if (!texturesDroppedSince(droppedAt_, dropped_)) {
        clear();
    } else {
        std::erase_if(sources_, [&](Source& s) {
            if (!std::binary_search(dropped_.begin(), dropped_.end(), s.texture, lessTexture)) return false;
            heldBytes_ -= bytesOf(s.pixels->w, s.pixels->h);
            SDL_FreeSurface(s.pixels);
            return true;
        });
    }
    droppedAt_ = now;
}

}  // namespace engine
