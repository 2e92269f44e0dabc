// Our blends must give SDL's very pixels: each is run beside SDL's own blitter or fill on the same rows,
// for every source opacity over targets holding every channel value, at widths that leave the eight- and
// four-pixel loops a tail and at starts off the sixteen-byte grid, with the eight-pixel loops and without.
// One channel off by one fails the case.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/render/PixelBlend.h"

using namespace engine;

namespace {

constexpr int kRows = 256;  // one row for each source opacity
constexpr int kWidth = 80;

// The source is ARGB8888; the target that format (the head-less frame) or RGB888 (a window's surface).
struct Surfaces {
    explicit Surfaces(Uint32 targetFormat)
        : bySDL(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kRows, 32, targetFormat)),
          byUs(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kRows, 32, targetFormat)),
          targetAlpha(targetFormat == SDL_PIXELFORMAT_ARGB8888) {}
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kRows, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* bySDL;
    SDL_Surface* byUs;
    bool targetAlpha;
    ~Surfaces() {
        for (SDL_Surface* s : {source, bySDL, byUs}) SDL_FreeSurface(s);
    }
    static Uint32* row(SDL_Surface* s, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                         static_cast<std::ptrdiff_t>(y) * s->pitch);
    }
    // Row y of the source has opacity y; its colours and the target's pixels run through every value
    // (the target's alpha too: a frame under a half-made layer is not always opaque).
    void fill(std::uint32_t seed) {
        std::uint32_t x = seed;
        for (int y = 0; y < kRows; ++y)
            for (int i = 0; i < kWidth; ++i) {
                x = x * 1664525u + 1013904223u;
                row(source, y)[i] = static_cast<Uint32>(y) << 24 | (x >> 8);
                const auto v = static_cast<Uint32>((i * 97 + y * 31) & 0xFF);
                row(bySDL, y)[i] = row(byUs, y)[i] =
                    (v ^ 0x5A) << 24 | v << 16 | (255 - v) << 8 | ((v * 7) & 0xFF);
            }
    }
    // The first row that differs, or -1.
    int firstDifference() {
        for (int y = 0; y < kRows; ++y)
            if (std::memcmp(row(bySDL, y), row(byUs, y), static_cast<std::size_t>(kWidth) * 4) != 0) return y;
        return -1;
    }
};

// Which part of each row is blended: a tail for the four-pixel loop, and a start off the 16-byte grid.
struct Span {
    int from, width;
};
constexpr Span kSpans[] = {{0, 1}, {0, 3}, {1, 4}, {0, 5}, {3, 7}, {2, 64}, {1, 77}, {0, 80}, {5, 13}};

std::string describe(const Span& s) {
    return "from " + std::to_string(s.from) + " width " + std::to_string(s.width);
}

// Runs `check(surfaces)` on both kinds of target, with the eight-pixel loops where the processor has them
// and with the four-pixel ones.
template <class Check>
void eachPath(Check check) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (bool wide : {true, false}) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) +
                         (wide ? ", widest loops" : ", four-pixel loops"));
            allowWideBlends(wide);
            Surfaces s(format);
            check(s);
        }
    allowWideBlends(true);
}

}  // namespace

TEST(PixelBlend, APlainBlendedCopyIsSDLsOwnForEveryOpacitySpanAndTarget) {
    eachPath([&](Surfaces& s) {
        SDL_SetSurfaceBlendMode(s.source, SDL_BLENDMODE_BLEND);
        for (const Span& span : kSpans) {
            SCOPED_TRACE(describe(span));
            s.fill(static_cast<std::uint32_t>(span.from * 131 + span.width));
            SDL_Rect from{span.from, 0, span.width, kRows}, to = from;
            ASSERT_EQ(SDL_BlitSurface(s.source, &from, s.bySDL, &to), 0);
            for (int y = 0; y < kRows; ++y)
                blendPixelAlpha(Surfaces::row(s.source, y) + span.from, Surfaces::row(s.byUs, y) + span.from,
                                span.width);
            EXPECT_EQ(s.firstDifference(), -1) << "the row's source opacity";
        }
    });
}

TEST(PixelBlend, AModulatedCopyIsSDLsOwnForEveryOpacitySpanAndTint) {
    struct Tint {
        Uint8 r, g, b, a;
    };
    const Tint tints[] = {{255, 255, 255, 0},  {255, 255, 255, 1}, {255, 255, 255, 254},
                          {255, 140, 26, 255}, {0, 0, 0, 128},     {1, 254, 128, 77}};
    eachPath([&](Surfaces& s) {
        for (const Tint& t : tints)
            for (const Span& span : {kSpans[2], kSpans[4], kSpans[6]}) {
                SCOPED_TRACE(describe(span) + " tint " + std::to_string(t.r) + "," + std::to_string(t.g) +
                             "," + std::to_string(t.b) + " alpha " + std::to_string(t.a));
                s.fill(static_cast<std::uint32_t>(t.r * 7 + t.a + span.width));
                SDL_SetSurfaceBlendMode(s.source, SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceColorMod(s.source, t.r, t.g, t.b);
                SDL_SetSurfaceAlphaMod(s.source, t.a);
                SDL_Rect from{span.from, 0, span.width, kRows}, to = from;
                ASSERT_EQ(SDL_BlitSurface(s.source, &from, s.bySDL, &to), 0);
                for (int y = 0; y < kRows; ++y)
                    blendModulated(Surfaces::row(s.source, y) + span.from,
                                   Surfaces::row(s.byUs, y) + span.from, span.width, t.r, t.g, t.b, t.a,
                                   s.targetAlpha);
                EXPECT_EQ(s.firstDifference(), -1) << "the row's source opacity";
            }
    });
}

TEST(PixelBlend, ABlendedFillIsSDLsOwnForEveryOpacitySpanAndColour) {
    struct Colour {
        Uint8 r, g, b;
    };
    eachPath([&](Surfaces& s) {
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(s.bySDL);
        ASSERT_NE(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        for (const Colour& c : {Colour{255, 255, 255}, {0, 0, 0}, {255, 250, 230}, {1, 128, 254}})
            for (const Span& span : {kSpans[0], kSpans[3], kSpans[5], kSpans[6], kSpans[7]}) {
                SCOPED_TRACE(describe(span) + " colour " + std::to_string(c.r) + "," + std::to_string(c.g) +
                             "," + std::to_string(c.b));
                s.fill(static_cast<std::uint32_t>(c.g + span.width));
                // Row y is filled at opacity y.
                for (int y = 0; y < kRows; ++y) {
                    const SDL_Rect rect{span.from, y, span.width, 1};
                    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, static_cast<Uint8>(y));
                    SDL_RenderFillRect(sdl, &rect);
                    blendFill(Surfaces::row(s.byUs, y) + span.from, span.width, c.r, c.g, c.b,
                              static_cast<Uint32>(y), s.targetAlpha);
                }
                SDL_RenderFlush(sdl);
                EXPECT_EQ(s.firstDifference(), -1) << "the row's fill opacity";
            }
        SDL_DestroyRenderer(sdl);
    });
}
