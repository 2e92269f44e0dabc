#include "platform/render/FadedCopies.h"

#include <algorithm>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/TintedCopies.h"

namespace engine {
namespace {

// x / 255 rounded down, exactly, for every product of two bytes (x <= 65025).
inline Uint32 div255(Uint32 x) {
    return (x + 1 + (x >> 8)) >> 8;
}

#if defined(__SSE2__)
// The same arithmetic on 16-bit lanes, two pixels (blue, green, red, alpha each) to a register: every
// product of two bytes fits in 16 bits, and so does the division's sum.
inline __m128i div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

inline __m128i blendTwo(__m128i s, __m128i d, __m128i modulate, __m128i alphaLanes) {
    const __m128i t = div255x8(_mm_mullo_epi16(s, modulate));  // colour and alpha modulated
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
    const __m128i premultiplied = div255x8(_mm_mullo_epi16(t, alpha));
    const __m128i source =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, premultiplied), _mm_and_si128(alphaLanes, t));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(source, div255x8(_mm_mullo_epi16(keep, d)));
}

// The pixels in whole fours; returns how many it did.
int blendModulatedFour(const Uint32* src, Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
    const auto lane = [](Uint32 v) { return static_cast<short>(v); };
    const __m128i modulate =
        _mm_setr_epi16(lane(b), lane(g), lane(r), lane(a), lane(b), lane(g), lane(r), lane(a));
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i zero = _mm_setzero_si128(), opacity = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Four clear pixels (the corners of a round burst) leave the target as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opacity), zero)) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i low =
            blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), modulate, alphaLanes);
        const __m128i high =
            blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), modulate, alphaLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(low, high));
    }
    return i;
}
#endif

bool lessTexture(const SDL_Texture* a, const SDL_Texture* b) {
    return std::less<const SDL_Texture*>()(a, b);
}

}  // namespace

void blendModulated(const Uint32* src, Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
    // SDL skips the premultiplication of an opaque pixel and leaves out an unmodulated colour; both are
    // multiplications by 255 then divisions by 255, which change nothing, so every pixel takes the same
    // branch-free path here, four at a time where the processor has SSE2.
    int i = 0;
#if defined(__SSE2__)
    i = blendModulatedFour(src, dst, count, r, g, b, a);
#endif
    for (; i < count; ++i) {
        const Uint32 s = src[i], d = dst[i];
        const Uint32 sa = div255((s >> 24) * a), keep = 255 - sa;
        const Uint32 sr = div255(div255(((s >> 16) & 0xFF) * r) * sa);
        const Uint32 sg = div255(div255(((s >> 8) & 0xFF) * g) * sa);
        const Uint32 sb = div255(div255((s & 0xFF) * b) * sa);
        const Uint32 dr = sr + div255(keep * ((d >> 16) & 0xFF)), dg = sg + div255(keep * ((d >> 8) & 0xFF));
        const Uint32 db = sb + div255(keep * (d & 0xFF)), da = sa + div255(keep * (d >> 24));
        dst[i] = da << 24 | dr << 16 | dg << 8 | db;
    }
}

FadedCopies::~FadedCopies() {
    clear();
}

void FadedCopies::clear() {
    for (Source& s : sources_) SDL_FreeSurface(s.pixels);
    sources_.clear();
}

bool FadedCopies::suits(const DrawOp& op) {
    return op.kind == DrawOp::Copy && !op.blendNone && op.texture &&
           (op.r != 255 || op.g != 255 || op.b != 255 || op.a != 255);
}

const FadedCopies::Source* FadedCopies::find(SDL_Texture* texture) const {
    const auto at =
        std::lower_bound(sources_.begin(), sources_.end(), texture,
                         [](const Source& s, SDL_Texture* t) { return lessTexture(s.texture, t); });
    return at != sources_.end() && at->texture == texture ? &*at : nullptr;
}

bool FadedCopies::fetch(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (find(texture)) return true;
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool read = false;
    if (copy && pixels) {
        SDL_Texture* before = SDL_GetRenderTarget(renderer);
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        const bool clipped = SDL_RenderIsClipEnabled(renderer);
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureColorMod(texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture, &a);
        SDL_GetTextureBlendMode(texture, &mode);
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
    const auto at =
        std::lower_bound(sources_.begin(), sources_.end(), texture,
                         [](const Source& s, SDL_Texture* t) { return lessTexture(s.texture, t); });
    sources_.insert(at, {texture, pixels});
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
    to.x += within.x - from.x, to.y += within.y - from.y, to.w = within.w, to.h = within.h;
    from = within;
    SDL_Rect bounds{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&bounds, &clip, &bounds) || !SDL_IntersectRect(&to, &bounds, &within)) return;
    from.x += within.x - to.x, from.y += within.y - to.y;
    to = within;
    for (int row = 0; row < to.h; ++row) {
        const auto* s =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                            static_cast<std::ptrdiff_t>(from.y + row) * src->pitch) +
            from.x;
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                            static_cast<std::ptrdiff_t>(to.y + row) * target->pitch) +
                  to.x;
        blendModulated(s, d, to.w, op.r, op.g, op.b, op.a);
    }
}

void FadedCopies::forgetDropped() {
    const std::uint64_t now = droppedTextures();
    if (now == droppedAt_) return;
    if (!texturesDroppedSince(droppedAt_, dropped_)) {
        clear();
    } else {
        std::erase_if(sources_, [&](Source& s) {
            if (!std::binary_search(dropped_.begin(), dropped_.end(), s.texture, lessTexture)) return false;
            SDL_FreeSurface(s.pixels);
            return true;
        });
    }
    droppedAt_ = now;
}

}  // namespace engine
