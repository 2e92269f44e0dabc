// One head-less frame of a level-like scene: 49 pieces, a HUD of 10 labels and 5 images, at 540 x 960;
// and the same frame on an engine without a display, to show what drawing adds. Allocations per frame
// are counted by a replaced operator new, so a steady frame that allocates shows up here.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "bench/CountAllocations.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/PixelBlend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

using bench::allocations;

using namespace engine;

namespace {

// Each call writes the picture over the last one's file. The stream is a temporary that closes at
// the end of its statement, so the file is complete before its path reaches Sprite::loadFile.
std::string pieceArt() {
    const auto path = std::filesystem::temp_directory_path() / "glimmer_bench_piece.svg";
    std::ofstream(path)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">)"
           R"(<circle cx="60" cy="60" r="54" fill="#f4c542" stroke="#8a5a00" stroke-width="6"/>)"
           R"(<path d="M60 18 L72 48 L104 50 L79 70 L88 102 L60 84 L32 102 L41 70 L16 50 L48 48 Z" fill="#fff7d6"/></svg>)";
    return path.string();
}

void buildLevel(Scene& scene, const std::string& art) {
    Scene::BuildScope scope(scene);
    scene.create("Main Camera").add<Camera>();
    Sprite piece = Sprite::loadFile(art);
    for (int col = 0; col < 7; ++col)
        for (int row = 0; row < 7; ++row) {
            GameObject& p = scene.create("piece");
            // Centred across, half a unit low: column 0 lies at -3.75 and column 6 at 3.75, row 0
            // at -4.25 and row 6 at 3.25.
            p.transform().setPosition({(col - 3) * 1.25f, (row - 3) * 1.25f - 0.5f, 0});
            p.add<SpriteRenderer>(piece);  // untinted, as the pieces are: each colour has its own art
        }
    GameObject& canvas = scene.create("HUD");
    canvas.add<Canvas>();
    for (int i = 0; i < 5; ++i) {
        GameObject& panel = scene.create("panel" + std::to_string(i), &canvas);
        panel.add<UIRect>().place({0.5f, 1}, {-400.0f + 200 * i, -120}, {180, 180});
        Image& image = panel.add<Image>(i % 2 ? piece : Sprite{});
        image.color = Color::hex(0x204060, 0.8f);
        if (i == 0) {
            image.fillMethod = FillMethod::Horizontal;
            image.fillAmount = 0.6f;
        }
        if (i == 4) {
            image.fillMethod = FillMethod::Radial360;
            image.fillAmount = 0.3f;
        }
    }
    for (int i = 0; i < 10; ++i) {
        GameObject& label = scene.create("label" + std::to_string(i), &canvas);
        // Two rows of five: i % 5 picks the column and i / 5 the row, so label 7 gets the offsets
        // 0 and 300.
        label.add<UIRect>().place({0.5f, 0}, {-400.0f + 200 * (i % 5), 150.0f + 150 * (i / 5)}, {200, 140});
        Text& text =
            label.add<Text>(i % 3 == 0 ? "SCORE\n" + std::to_string(1200 + i) : "LEVEL " + std::to_string(i));
        text.fontSize = 44;
        text.bold = i % 2;
        text.outlineWidth = i == 0 ? 3 : 0;
    }
}

// Builds a fresh engine for each call, warms it, then times frame() alone and divides the
// allocations since the warm-up by the frames run. With `empty` set, buildLevel is skipped, so its
// camera, pieces and HUD are all absent.
void runFrames(benchmark::State& state, bool display, bool empty = false) {
    setLogEcho(false);
    EngineConfig config;
    config.backend = Backend::Headless;
    config.display = display;
    config.audio = false;
    config.seeded = true;
    std::unique_ptr<Engine> owner = createEngine(config);
    Engine& engine = *owner;
    if (!empty) buildLevel(engine.activeScene(), pieceArt());
    for (int i = 0; i < 5; ++i) engine.frame();  // warm the caches
    // Read after the warm-up, so creating the engine, loading the art and the first five frames
    // stay out of the count.
    const std::uint64_t before = allocations.load();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        engine.frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
}

void BM_FrameDrawing49SpritesAndHud(benchmark::State& state) {
    runFrames(state, true);
}
void BM_FrameWithoutDrawing(benchmark::State& state) {
    runFrames(state, false);
}
// What the software renderer spends clearing and keeping the frame, with nothing to draw.
void BM_EmptyFrameDrawing(benchmark::State& state) {
    runFrames(state, true, true);
}

// A burst's picture: a disc, opaque within, its edge fading out, clear in the corners; over a busy frame.
struct BlendRows {
    static constexpr int kSide = 256;
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    BlendRows() {
        // A fixed seed gives every run the same pixels, so runs can be compared. Unsigned
        // arithmetic wraps, which the generator step below relies on.
        std::uint32_t x = 7;
        for (int y = 0; y < kSide; ++y)
            for (int i = 0; i < kSide; ++i) {
                const float dx = static_cast<float>(i - kSide / 2), dy = static_cast<float>(y - kSide / 2);
                // 128 minus the distance from the centre, over 24: 1 or more up to distance 104,
                // 0.5 at 116 and 0 at 128. The clamp turns these into alphas 255, 127 and 0; the
                // corners, about 181 out, stay at 0.
                const float edge = (static_cast<float>(kSide / 2) - std::sqrt(dx * dx + dy * dy)) / 24;
                const auto alpha = static_cast<Uint32>(255 * std::clamp(edge, 0.0f, 1.0f));
                x = x * 1664525u + 1013904223u;
                row(art, y)[i] = alpha << 24 | ((x >> 8) & 0xFFFFFF);
                // x >> 4 can reach the lowest four alpha bits, but 0xFF000000 has them set
                // already, so the frame is opaque everywhere.
                row(frame, y)[i] = 0xFF000000u | (x >> 4);
            }
    }
    ~BlendRows() {
        SDL_FreeSurface(art);
        SDL_FreeSurface(frame);
    }
    static Uint32* row(SDL_Surface* s, int y) {
        // The pitch counts bytes and may exceed four times the width, so the step is made on a
        // byte pointer and only then cast to pixels.
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                         static_cast<std::ptrdiff_t>(y) * s->pitch);
    }
    void perPixel(benchmark::State& state) const {
        state.SetItemsProcessed(state.iterations() * kSide * kSide);  // items/s: pixels a second
    }
};

// Our blends against SDL's blitters on the same pixels (PixelBlend.h): arg 0 is ours, 1 SDL's.
void BM_BlendModulatedCopy(benchmark::State& state) {
    BlendRows b;
    SDL_SetSurfaceBlendMode(b.art, SDL_BLENDMODE_BLEND);
    // The modulation set here is read by SDL's blit alone; ours gets the same 255, 200, 120 and
    // 180 as arguments. Change them in both places, or the two do different work.
    SDL_SetSurfaceColorMod(b.art, 255, 200, 120);
    SDL_SetSurfaceAlphaMod(b.art, 180);
    for (auto _ : state) {
        // The frame isn't reset between passes, so each pass blends over the result of the one
        // before, in both cases alike.
        if (state.range(0) == 0)
            for (int y = 0; y < BlendRows::kSide; ++y)
                blendModulated(BlendRows::row(b.art, y), BlendRows::row(b.frame, y), BlendRows::kSide, 255,
                               200, 120, 180);
        else
            SDL_BlitSurface(b.art, nullptr, b.frame, nullptr);
        // Makes the compiler treat the pixels as read, so it can't drop a pass's writes.
        benchmark::ClobberMemory();
    }
    b.perPixel(state);
}

void BM_BlendPlainCopy(benchmark::State& state) {
    BlendRows b;
    SDL_SetSurfaceBlendMode(b.art, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        if (state.range(0) == 0)
            for (int y = 0; y < BlendRows::kSide; ++y)
                blendPixelAlpha(BlendRows::row(b.art, y), BlendRows::row(b.frame, y), BlendRows::kSide);
        else
            SDL_BlitSurface(b.art, nullptr, b.frame, nullptr);
        benchmark::ClobberMemory();
    }
    b.perPixel(state);
}

// The full-screen flash: a translucent fill.
void BM_BlendFill(benchmark::State& state) {
    BlendRows b;
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(b.frame);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, 255, 250, 230, 90);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            for (int y = 0; y < BlendRows::kSide; ++y)
                blendFill(BlendRows::row(b.frame, y), BlendRows::kSide, 255, 250, 230, 90);
        } else {
            SDL_RenderFillRect(sdl, nullptr);
            // SDL may queue the fill; the flush carries it out within the pass, so its cost is
            // timed here.
            SDL_RenderFlush(sdl);
        }
        benchmark::ClobberMemory();
    }
    // Goes before b, whose destructor frees the surface this renderer draws on.
    SDL_DestroyRenderer(sdl);
    b.perPixel(state);
}

}  // namespace

BENCHMARK(BM_BlendModulatedCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendPlainCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendFill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Five repetitions, each building its own engine; only aggregates such as the mean and median are
// reported.
BENCHMARK(BM_FrameDrawing49SpritesAndHud)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithoutDrawing)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EmptyFrameDrawing)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
