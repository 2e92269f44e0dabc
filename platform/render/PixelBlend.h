#pragma once
// PixelBlend: the blends SDL's software renderer does most, written out to give its very pixels faster.
// SDL blends one pixel at a time with a branch per pixel; these take four at a time where the processor
// has SSE2 (and the browser's build has its SIMD), eight where it has AVX2 (asked at run time), with a
// plain loop that gives the same bits elsewhere.
// Each copies SDL 2's own integer arithmetic, roundings included, and the tests hold each to SDL's result
// over every opacity: a blend off by one in a channel is a failure, not a rounding.
//
// All work on rows of ARGB8888 pixels (alpha in the top byte), source and target alike; a target may be
// RGB888 instead (a window's surface), its top byte unused: `targetAlpha` false gives that byte as SDL
// leaves it there too.
#include <SDL.h>

namespace engine {

/// `count` pixels of `src` blended onto `dst` as SDL's blended copy without colour or alpha modulation
/// does it (onto either kind of target): a clear pixel leaves the target alone, an opaque one replaces it,
/// and any other adds (channel * alpha) / 256 to (target * (255 - alpha)) / 256, each rounded down, its alpha
/// taken as 255.
void blendPixelAlpha(const Uint32* src, Uint32* dst, int count);

/// `count` pixels of `src` modulated by `r`, `g`, `b` and `a` and blended onto `dst`, as SDL's blitter
/// does it for a blended copy with colour and alpha modulation (each step divided by 255, rounded down).
void blendModulated(const Uint32* src, Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b, Uint32 a,
                    bool targetAlpha = true);

/// `count` pixels of `dst` under a blended fill of colour `r`, `g`, `b` at opacity `a`, as SDL's blended
/// fill rectangle does it: the colour premultiplied by `a`, the target kept by 255 - `a`, each product
/// divided by 255 and rounded down.
void blendFill(Uint32* dst, int count, Uint32 r, Uint32 g, Uint32 b, Uint32 a, bool targetAlpha = true);

/// For the tests: false keeps to the four-pixel loops (and the plain one) where eight-pixel ones would run,
/// so that every path is held to SDL's pixels on this machine.
void allowWideBlends(bool allowed);

}  // namespace engine
