// Faded and tinted copies drawn by our own loop must be the very pixels SDL's blitter makes, for every
// opacity and a spread of colours, over every kind of pixel below; and drawn through the renderer, a
// frame of fading art must be the frame SDL draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/FadedCopies.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TintedCopies.h"
#include "support/RenderSupport.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::DrawingTest;

namespace {

SDL_Surface* argb(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

Uint32* row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Every alpha with a spread of colours, each row of the source its own alpha; the target below holds
// every kind of pixel, transparent and half-opaque ones too.
void fill(SDL_Surface* source, SDL_Surface* below, std::uint32_t seed) {
    std::uint32_t x = seed;
    auto next = [&] { return x = x * 1664525u + 1013904223u; };
    for (int y = 0; y < source->h; ++y)
        for (int i = 0; i < source->w; ++i) {
            row(source, y)[i] = (static_cast<Uint32>(y) << 24) | (next() >> 8);
            row(below, y)[i] = next();
        }
}

}  // namespace

TEST(FadedCopies, TheBlendIsSDLsOwnForEveryOpacityAndColour) {
    SDL_Surface* source = argb(64, 256);
    SDL_Surface* below = argb(64, 256);
    SDL_Surface* bySDL = argb(64, 256);
    SDL_Surface* byUs = argb(64, 256);
    struct Tint {
        Uint8 r, g, b;
    };
    int checked = 0;
    for (Tint t : {Tint{255, 255, 255}, {255, 140, 26}, {0, 0, 0}, {20, 174, 184}, {1, 254, 128}}) {
        for (int a = 0; a < 256; a += (a < 8 || a > 247) ? 1 : 7) {
            if (t.r == 255 && t.g == 255 && t.b == 255 && a == 255) continue;  // not a faded copy
            SCOPED_TRACE(std::to_string(t.r) + "," + std::to_string(t.g) + "," + std::to_string(t.b) +
                         " alpha " + std::to_string(a));
            fill(source, below, static_cast<std::uint32_t>(a * 7 + t.r));
            SDL_BlitSurface(below, nullptr, bySDL, nullptr);
            SDL_BlitSurface(below, nullptr, byUs, nullptr);
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(source, t.r, t.g, t.b);
            SDL_SetSurfaceAlphaMod(source, static_cast<Uint8>(a));
            ASSERT_EQ(SDL_BlitSurface(source, nullptr, bySDL, nullptr), 0);
            for (int y = 0; y < source->h; ++y)
                blendModulated(row(source, y), row(byUs, y), source->w, t.r, t.g, t.b,
                               static_cast<Uint32>(a));
            bool same = true;
            for (int y = 0; y < source->h && same; ++y)
                same = std::memcmp(row(bySDL, y), row(byUs, y), static_cast<std::size_t>(source->w) * 4) == 0;
            EXPECT_TRUE(same);
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    for (SDL_Surface* s : {source, below, bySDL, byUs}) SDL_FreeSurface(s);
}

class FadedDrawing : public DrawingTest {
protected:
    std::uint64_t drawn = 0;
    std::vector<Uint32> screen() {
        std::vector<Uint32> pixels(270 * 480);
        SDL_RenderReadPixels(Display::of(eng())->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             270 * 4);
        return pixels;
    }
};

TEST_F(FadedDrawing, FadingTintedArtClippedAtTheEdgesDrawsWhatSDLDraws) {
    const auto path = testsupport::processTempDir() / "faded_burst.svg";
    std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                           R"(<circle cx="50" cy="50" r="48" fill="#ffe080" fill-opacity="0.7"/>)"
                           R"(<circle cx="50" cy="50" r="20" fill="#ffffff"/></svg>)";
    // The same frames drawn twice: by SDL's blitter, and as the renderer draws them.
    auto play = [&](bool ours) {
        open(270, 480);
        Renderer::of(eng())->drawFadedCopiesOurselves(ours);
        scene().create("Main Camera").add<Camera>().backgroundColor = Color::hex(0x304050);
        const Sprite art = Sprite::loadFile(path.string());
        std::vector<SpriteRenderer*> bursts;
        for (int i = 0; i < 6; ++i) {
            GameObject& g = scene().create("burst");
            const float k = static_cast<float>(i);
            g.transform().setPosition({-3.0f + 1.4f * k, 4.6f - 1.9f * k, 0});
            g.transform().setLocalScale({1.3f, 1.3f, 1});  // the ones at the edges are cut by the screen
            bursts.push_back(&g.add<SpriteRenderer>(art));
        }
        std::vector<std::vector<Uint32>> shots;
        for (int f = 0; f < 12; ++f) {
            for (std::size_t i = 0; i < bursts.size(); ++i)
                bursts[i]->color = {1, 0.5f + 0.08f * static_cast<float>(i), 0.3f,
                                    1 - 0.08f * static_cast<float>(f)};
            frames(1);
            shots.push_back(screen());
        }
        drawn = stats().fadedCopiesDrawn;
        return shots;
    };
    const auto bySDL = play(false);
    EXPECT_EQ(drawn, 0u);
    const auto byUs = play(true);
    EXPECT_GT(drawn, 30u);
    ASSERT_EQ(byUs.size(), bySDL.size());
    for (std::size_t i = 0; i < byUs.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_TRUE(byUs[i] == bySDL[i]);
    }
}

TEST(FadedCopies, PicturesPastTheHeldCeilingAreLeftToSDLAndTheirBytesComeBackWhenDropped) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    ASSERT_NE(renderer, nullptr);
    // Three screens of a 4K tablet's width: the first two fit, the third would pass the ceiling.
    const int side = 1536;
    const std::size_t each = static_cast<std::size_t>(side) * side * 4;
    ASSERT_LT(2 * each, FadedCopies::kMaxHeldBytes);
    ASSERT_GT(3 * each, FadedCopies::kMaxHeldBytes);
    std::vector<SDL_Texture*> pictures;
    for (int i = 0; i < 3; ++i)
        pictures.push_back(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side));
    FadedCopies copies;
    copies.forgetDropped();
    EXPECT_TRUE(copies.fetch(renderer, pictures[0]));
    EXPECT_TRUE(copies.fetch(renderer, pictures[1]));
    EXPECT_FALSE(copies.fetch(renderer, pictures[2]));
    EXPECT_FALSE(copies.holds(pictures[2]));
    EXPECT_EQ(copies.heldBytes(), 2 * each);
    dropTexture(pictures[0]);  // what the caches do with a picture they let go
    copies.forgetDropped();
    EXPECT_FALSE(copies.holds(pictures[0]));
    EXPECT_EQ(copies.heldBytes(), each);
    EXPECT_TRUE(copies.fetch(renderer, pictures[2]));
    for (SDL_Texture* t : {pictures[1], pictures[2]}) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
}

TEST(FadedCopies, CopiesNoFrameDrewFromSinceTheLastMakeRoomForANewScreensPastTheCeiling) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    ASSERT_NE(renderer, nullptr);
    const int side = 1536;  // two fit under the ceiling, three do not
    std::vector<SDL_Texture*> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.push_back(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side));
    FadedCopies copies;
    copies.forgetDropped();
    copies.nextFrame();  // the last screen draws 0 and 1
    EXPECT_TRUE(copies.fetch(renderer, pictures[0]));
    EXPECT_TRUE(copies.fetch(renderer, pictures[1]));
    copies.nextFrame();  // the next draws 1 and 2: 0 was drawn the frame before, so it stays for now
    EXPECT_TRUE(copies.fetch(renderer, pictures[1]));
    EXPECT_FALSE(copies.fetch(renderer, pictures[2]));
    copies.nextFrame();  // and again: 0 has gone a whole frame undrawn and makes room
    EXPECT_TRUE(copies.fetch(renderer, pictures[1]));
    EXPECT_TRUE(copies.fetch(renderer, pictures[2]));
    EXPECT_FALSE(copies.holds(pictures[0]));
    EXPECT_TRUE(copies.holds(pictures[1]));
    EXPECT_EQ(copies.heldBytes(), 2 * static_cast<std::size_t>(side) * side * 4);
    copies.nextFrame();  // what this frame and the last drew is never let go for a newcomer
    EXPECT_TRUE(copies.fetch(renderer, pictures[1]));
    EXPECT_TRUE(copies.fetch(renderer, pictures[2]));
    EXPECT_FALSE(copies.fetch(renderer, pictures[3]));
    EXPECT_TRUE(copies.holds(pictures[1]) && copies.holds(pictures[2]));
    for (SDL_Texture* t : pictures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
}
