/*
 * Blends rows of 32-bit ARGB pixels in integer arithmetic: a source over a target by its own
 * alpha, a source first scaled by a colour and an opacity, and a flat colour over a target. Each
 * public blend passes one running index through up to three stages: groups of eight if the
 * processor has AVX2, then groups of four with SSE2, then a plain loop for what is left. A stage
 * returns how many pixels it finished, so the next one starts there. The stages must agree bit for
 * bit, since which of them handles a pixel depends on the machine and on the pixel's place in the
 * row.
 */
#include "platform/render/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ENGINE_BLEND_AVX2 1
// Compiles just the marked functions for AVX2, so the rest of the file still runs on processors
// without it. The 256-bit helpers need the mark as well as the loops that call them, and nothing
// marked may run before hasAvx2() has said yes.
#define AVX2 __attribute__((target("avx2")))
#endif

namespace engine {
namespace {

// x / 255 rounded down, exactly, for every product of two bytes (x <= 65025).
inline Uint32 div255(Uint32 x) {
    // Adding 1 and x / 256 makes up for shifting by 8 where 255 is the divisor. For 65025 it is
    // 65025 + 1 + 254 = 65280, and 65280 / 256 = 255; for 65024 the sum is 65279, which gives 254.
    return (x + 1 + (x >> 8)) >> 8;
}

inline Uint32 channel(Uint32 pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

// SDL's modulating blitter and its fill write an RGB888 target's unused byte as 0, every pixel they pass.
void clearTopBytes(Uint32* dst, int count) {
    // Alpha goes to 0 while red, green and blue stay as they were.
    for (int i = 0; i < count; ++i) dst[i] &= 0x00FFFFFFu;
}

#if defined(__SSE2__)
// Two pixels to a register as eight 16-bit lanes (blue, green, red, alpha each): every product of two
// bytes fits a lane.
// x / 255 rounded down is (x * 0x8081) >> 23 for every 16-bit x.
inline __m128i div255x8(__m128i x) {
    // The high-half multiply already drops 16 bits, so 7 more make up the 23: 65025 gives 32640,
    // then 255. The multiply has to be the unsigned one, as 0x8081 and the larger products have
    // their top bit set.
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Unaligned load, as a row may begin at any pixel and the later stages start wherever the earlier
// one stopped.
inline __m128i load(const Uint32* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store(Uint32* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Selector 0xFF picks lane 3, a pixel's alpha, for all four lanes; one shuffle does the low pixel,
// the other the high one.
inline __m128i alphaInEveryLane(__m128i twoPixels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(twoPixels, 0xFF), 0xFF);
}

// Each product is shifted down before the sum, because the two roundings show in the result. With
// alpha 128 over an opaque target, the alpha lane is 32640 >> 8 = 127 plus 32385 >> 8 = 126, so
// 253; adding first would give 254.
inline __m128i pixelAlphaTwo(__m128i s, __m128i d) {
    const __m128i alpha = alphaInEveryLane(s);
    // The source's own alpha is weighed by 255, its colour by its alpha; the target by 255 - alpha.
    const __m128i weight = _mm_or_si128(alpha, _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255));
    // For a byte, flipping all eight bits is the same as 255 - alpha: 128 becomes 127.
    const __m128i keep = _mm_xor_si128(alpha, _mm_set1_epi16(255));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, weight), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
}

// Each of these does the pixels in whole fours and returns how many it did.
int blendPixelAlphaFour(const Uint32* src, Uint32* dst, int count) {
    const __m128i zero = _mm_setzero_si128(), alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = load(src + i);
        const __m128i alpha = _mm_and_si128(s, alphaBits);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, alphaBits);
        // Most of a round piece is wholly clear (its corners) or wholly opaque (its body).
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        // Opaque groups are copied without reading the target at all.
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            store(dst + i, s);
            continue;
        }
        const __m128i d = load(dst + i);
        const __m128i mixed =
            _mm_packus_epi16(pixelAlphaTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                             pixelAlphaTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        // In a mixed group the clear and opaque pixels must bypass the formula, which would darken
        // them: a target channel of 200 under alpha 0 would come out as 200 * 255 >> 8 = 199. The
        // masks take the target where clear, the source where opaque and the blend elsewhere.
        const __m128i special = _mm_or_si128(clear, opaque);
        store(dst + i, _mm_or_si128(_mm_andnot_si128(special, mixed),
                                    _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s))));
    }
    return i;
}

// Modulates, then premultiplies by the modulated alpha, then adds the kept part of the target,
// dividing by 255 at each step. The source part is at most alpha and the kept part at most 255 -
// alpha, so a lane never passes 255 and the later packing clips nothing.
inline __m128i modulatedTwo(__m128i s, __m128i d, __m128i modulate, __m128i alphaLanes) {
    const __m128i t = div255x8(_mm_mullo_epi16(s, modulate));  // colour and alpha modulated
    const __m128i alpha = alphaInEveryLane(t);
    const __m128i premultiplied = div255x8(_mm_mullo_epi16(t, alpha));
    // Premultiplying also multiplied alpha by itself (128 would become 64), so the alpha lanes are
    // taken from before that step.
    const __m128i source =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, premultiplied), _mm_and_si128(alphaLanes, t));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(source, div255x8(_mm_mullo_epi16(keep, d)));
}

// Needs r, g, b and a within 0 to 255, as the lane products must fit 16 bits. A clear pixel in a
// mixed group needs no mask here: its alpha is 0, and 255 * d / 255 gives back d exactly.
int blendModulatedFour(const Uint32* src, Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
    const auto lane = [](Uint32 v) { return static_cast<short>(v); };
    // Lowest lane first, so blue leads, matching the order in which unpacking spreads a pixel's
    // bytes.
    const __m128i modulate =
        _mm_setr_epi16(lane(b), lane(g), lane(r), lane(a), lane(b), lane(g), lane(r), lane(a));
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i zero = _mm_setzero_si128(), opacity = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = load(src + i);
        // Four clear pixels (the corners of a round burst) leave the target as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opacity), zero)) == 0xFFFF) continue;
        const __m128i d = load(dst + i);
        const __m128i low =
            modulatedTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), modulate, alphaLanes);
        const __m128i high =
            modulatedTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), modulate, alphaLanes);
        store(dst + i, _mm_packus_epi16(low, high));
    }
    return i;
}

// The premultiplied colour is the same for the whole row and is worked out once; only the target's
// share changes from pixel to pixel. Red 200 at opacity 128 over 100 gives 100 + 49 = 149.
int blendFillFour(Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
    const auto lane = [](Uint32 v) { return static_cast<short>(v); };
    const Uint32 sr = div255(r * a), sg = div255(g * a), sb = div255(b * a);
    const __m128i source =
        _mm_setr_epi16(lane(sb), lane(sg), lane(sr), lane(a), lane(sb), lane(sg), lane(sr), lane(a));
    const __m128i keep = _mm_set1_epi16(lane(255 - a)), zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = load(dst + i);
        const __m128i low =
            _mm_add_epi16(div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep)), source);
        const __m128i high =
            _mm_add_epi16(div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep)), source);
        store(dst + i, _mm_packus_epi16(low, high));
    }
    return i;
}
#endif

#if defined(ENGINE_BLEND_AVX2)
// The same loops eight pixels at a time, for processors that have AVX2 (asked once, at run time).
bool wideBlendsAllowed = true;

// The processor is asked on the first call only, while the switch is read on every call, so
// allowWideBlends() takes effect from the next blend.
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && wideBlendsAllowed;
}

AVX2 inline __m256i div255x16(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

AVX2 inline __m256i load8(const Uint32* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

AVX2 inline void store8(Uint32* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// These shuffles act within each 128-bit half, so each of the four pixels still gets its own
// alpha.
AVX2 inline __m256i alphaInEveryLane8(__m256i pixels) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels, 0xFF), 0xFF);
}

AVX2 inline __m256i pixelAlphaFour(__m256i s, __m256i d) {
    const __m256i alpha = alphaInEveryLane8(s);
    const __m256i weight =
        _mm256_or_si256(alpha, _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255));
    const __m256i keep = _mm256_xor_si256(alpha, _mm256_set1_epi16(255));
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, weight), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d, keep), 8));
}

// Follows blendPixelAlphaFour step for step; a change to the arithmetic or the masks of one must
// be made in the other.
AVX2 int blendPixelAlphaEight(const Uint32* src, Uint32* dst, int count) {
    const __m256i zero = _mm256_setzero_si256(), alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = load8(src + i);
        const __m256i alpha = _mm256_and_si256(s, alphaBits);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero), opaque = _mm256_cmpeq_epi32(alpha, alphaBits);
        // The mask has 32 bits here, one per byte, so all set reads as -1 in an int.
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if (_mm256_movemask_epi8(opaque) == -1) {
            store8(dst + i, s);
            continue;
        }
        const __m256i d = load8(dst + i);
        // Unpacking and packing stay within each 128-bit half, so the pixels keep their order.
        const __m256i mixed =
            _mm256_packus_epi16(pixelAlphaFour(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                                pixelAlphaFour(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
        const __m256i special = _mm256_or_si256(clear, opaque);
        store8(dst + i,
               _mm256_or_si256(_mm256_andnot_si256(special, mixed),
                               _mm256_or_si256(_mm256_and_si256(clear, d), _mm256_and_si256(opaque, s))));
    }
    return i;
}

AVX2 inline __m256i modulatedFour(__m256i s, __m256i d, __m256i modulate, __m256i alphaLanes) {
    const __m256i t = div255x16(_mm256_mullo_epi16(s, modulate));
    const __m256i alpha = alphaInEveryLane8(t);
    const __m256i premultiplied = div255x16(_mm256_mullo_epi16(t, alpha));
    // Takes t where the mask byte has its top bit set, that is in the alpha lanes, and the
    // premultiplied colour elsewhere.
    const __m256i source = _mm256_blendv_epi8(premultiplied, t, alphaLanes);
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    return _mm256_add_epi16(source, div255x16(_mm256_mullo_epi16(keep, d)));
}

// Must stay equal to blendModulatedFour in its results, including leaving eight clear pixels
// unwritten.
AVX2 int blendModulatedEight(const Uint32* src, Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b,
                             Uint32 a) {
    const auto lane = [](Uint32 v) { return static_cast<short>(v); };
    const __m256i modulate =
        _mm256_setr_epi16(lane(b), lane(g), lane(r), lane(a), lane(b), lane(g), lane(r), lane(a), lane(b),
                          lane(g), lane(r), lane(a), lane(b), lane(g), lane(r), lane(a));
    const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    const __m256i zero = _mm256_setzero_si256(), opacity = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = load8(src + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, opacity), zero)) == -1) continue;
        const __m256i d = load8(dst + i);
        const __m256i low =
            modulatedFour(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), modulate, alphaLanes);
        const __m256i high =
            modulatedFour(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), modulate, alphaLanes);
        store8(dst + i, _mm256_packus_epi16(low, high));
    }
    return i;
}

// The colour is premultiplied with the same div255 as in the narrower stages, so the seam between
// stages does not show.
AVX2 int blendFillEight(Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
    const auto lane = [](Uint32 v) { return static_cast<short>(v); };
    const Uint32 sr = div255(r * a), sg = div255(g * a), sb = div255(b * a);
    const __m256i source =
        _mm256_setr_epi16(lane(sb), lane(sg), lane(sr), lane(a), lane(sb), lane(sg), lane(sr), lane(a),
                          lane(sb), lane(sg), lane(sr), lane(a), lane(sb), lane(sg), lane(sr), lane(a));
    const __m256i keep = _mm256_set1_epi16(lane(255 - a)), zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = load8(dst + i);
        const __m256i low =
            _mm256_add_epi16(div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep)), source);
        const __m256i high =
            _mm256_add_epi16(div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep)), source);
        store8(dst + i, _mm256_packus_epi16(low, high));
    }
    return i;
}
#endif

}  // namespace

// Sets a plain bool with no lock, so call it while no other thread is blending. Without the AVX2
// code it does nothing.
void allowWideBlends(bool allowed) {
#if defined(ENGINE_BLEND_AVX2)
    wideBlendsAllowed = allowed;
#else
    (void)allowed;
#endif
}

// A row of 15 with AVX2 and SSE2 goes as 8, then 4, then 3 in the plain loop; a count of 0 touches
// nothing. There is no clearing of the top byte at the end, unlike in the other two blends.
void blendPixelAlpha(const Uint32* src, Uint32* dst, int count) {
    int i = 0;
#if defined(ENGINE_BLEND_AVX2)
    if (hasAvx2()) i = blendPixelAlphaEight(src, dst, count);
#endif
#if defined(__SSE2__)
    i += blendPixelAlphaFour(src + i, dst + i, count - i);
#endif
    for (; i < count; ++i) {
        const Uint32 s = src[i], a = s >> 24;
        // These two shortcuts are part of the result and not just speed, for the same reason as
        // the masks in the vector loops.
        if (a == 0) continue;
        if (a == 255) {
            dst[i] = s;
            continue;
        }
        const Uint32 d = dst[i], keep = 255 - a;
        // The two shares add up to at most 254, so the channels can be joined with OR without one
        // spilling into the next.
        auto mix = [&](int shift, Uint32 weight) {
            return ((channel(s, shift) * weight) >> 8) + ((channel(d, shift) * keep) >> 8);
        };
        dst[i] = mix(24, 255) << 24 | mix(16, a) << 16 | mix(8, a) << 8 | mix(0, a);
    }
}

void blendModulated(const Uint32* src, Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b, Uint32 a,
                    bool targetAlpha) {
    // SDL skips the premultiplication of an opaque pixel and leaves out an unmodulated colour; both are
    // multiplications by 255 then divisions by 255, which change nothing, so every pixel takes the same
    // branch-free path here.
    int i = 0;
#if defined(ENGINE_BLEND_AVX2)
    if (hasAvx2()) i = blendModulatedEight(src, dst, count, r, g, b, a);
#endif
#if defined(__SSE2__)
    i += blendModulatedFour(src + i, dst + i, count - i, r, g, b, a);
#endif
    for (; i < count; ++i) {
        const Uint32 s = src[i], d = dst[i];
        // The modulated alpha comes first, since both the premultiplication and the target's share
        // depend on it.
        const Uint32 sa = div255((s >> 24) * a), keep = 255 - sa;
        // Two divisions, each rounded down, and they cannot be merged: channel 200, r 200 and sa
        // 200 give 156, then 122, where one division by 65025 would give 123.
        const Uint32 sr = div255(div255(channel(s, 16) * r) * sa);
        const Uint32 sg = div255(div255(channel(s, 8) * g) * sa);
        const Uint32 sb = div255(div255(channel(s, 0) * b) * sa);
        const Uint32 dr = sr + div255(keep * channel(d, 16)), dg = sg + div255(keep * channel(d, 8));
        const Uint32 db = sb + div255(keep * channel(d, 0)), da = sa + div255(keep * (d >> 24));
        dst[i] = da << 24 | dr << 16 | dg << 8 | db;
    }
    // Runs over the whole row after all stages, so it also reaches the clear pixels that the
    // vector loops skipped.
    if (!targetAlpha) clearTopBytes(dst, count);
}

void blendFill(Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b, Uint32 a, bool targetAlpha) {
    int i = 0;
#if defined(ENGINE_BLEND_AVX2)
    if (hasAvx2()) i = blendFillEight(dst, count, r, g, b, a);
#endif
#if defined(__SSE2__)
    i += blendFillFour(dst + i, count - i, r, g, b, a);
#endif
    // At opacity 0 the target is kept whole, as 255 * c / 255 is c; at 255 nothing of it is left
    // and the pixel becomes the colour.
    const Uint32 keep = 255 - a;
    const Uint32 sr = div255(r * a), sg = div255(g * a), sb = div255(b * a);
    for (; i < count; ++i) {
        const Uint32 d = dst[i];
        dst[i] = (div255(channel(d, 24) * keep) + a) << 24 | (div255(channel(d, 16) * keep) + sr) << 16 |
                 (div255(channel(d, 8) * keep) + sg) << 8 | (div255(channel(d, 0) * keep) + sb);
    }
    if (!targetAlpha) clearTopBytes(dst, count);
}

}  // namespace engine
