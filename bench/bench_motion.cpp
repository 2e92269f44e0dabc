// What a player sees move, drawn head-less with the software renderer: a level opening, a power cascade
// frame by frame, the whole level frame repainted at a phone's, a tall phone's and a 4K tablet's size,
// and the level map scrolled end to end and back; what a scene marks as still is copied from its still
// layer. A spike is what a player notices, so each reports its worst frame as the iteration time and the
// median frame beside it (the cascade's "max" row and its last line: the one worst frame of every
// repetition, and what it did); the map counts the textures made on the way back, which should be none once
// the way down has been drawn, and the SVG rasters the frames made themselves (none once the map's
// preload is in).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/LevelBench.h"
#include "bench/ThreadClock.h"
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "levels/player/PlayerInfo.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RasterWorker.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "platform/ui/ArtAhead.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/SceneList.h"

namespace {

using namespace glimmer;
using Clock = bench::ThreadClock;  // the frame's own processor time
using bench::kFrame;

constexpr int kCascadeFrames = 90;
constexpr int kDragFrames = 20;     // the markers shown to the chain let go
constexpr int kScrollFrames = 180;  // each way: three seconds end to end

double timedFrame(engine::Engine& eng) {
    const auto start = Clock::now();
    eng.frame(kFrame);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// The single worst cascade frame of the whole run, over every repetition, and what that frame did: a
// repetition's worst is a median's input, but a player sees every frame.
struct WorstFrame {
    double seconds = 0;
    int index = -1;  // in its cascade
    std::uint64_t texturesMade = 0, layersComposed = 0;
    double paintedShare = 0;
};
WorstFrame worstCascadeFrame;

// Every piece a cross, one fired, the board drawn at 540 x 960 as it clears, refills and settles.
void BM_DrawnCascade(benchmark::State& state) {
    auto eng = bench::levelEngine({.display = true, .skipTutorial = true});
    const engine::Renderer& renderer = *engine::Renderer::of(*eng);
    std::vector<double> frames;
    double worstOfAll = 0, painted = 0, full = 0, worstDrawn = 0, rasteredInFrames = 0;
    std::uint64_t layersMade = 0;
    for (auto _ : state) {
        // The settle's five seconds, at a screen's pace: here frames run far faster, so each gives the
        // raster worker the time it would have had, as a player looks at the board before a chain.
        eng->loadSceneNow("Play");
        for (int i = 0; i < 300; ++i) {
            eng->frame(kFrame);
            engine::RasterWorker::shared().drain();
        }
        for (const auto& entry : GlobalValues::FruitMap) fruitOf(entry)->FruitPower = kCrossPower;
        // A power shows for at least the drag of the chain that sets it off, a third of a second at the
        // quickest: the worker's time for the art a power brings (the level holds it only from the first
        // power on), and the frames in which the level turns what the worker made into textures.
        for (int i = 0; i < kDragFrames; ++i) {
            eng->frame(kFrame);
            engine::RasterWorker::shared().drain();
        }
        fruitOf(GlobalValues::FruitMap[24])->isDestroy = true;
        const auto rasteredBefore = engine::Sprite::rastersMadeByDrawing();
        double worst = 0;
        const auto composedBefore = renderer.stats().stillLayersComposed;
        for (int i = 0; i < kCascadeFrames; ++i) {
            const auto before = renderer.stats();
            const double spent = timedFrame(*eng);
            const auto after = renderer.stats();
            frames.push_back(spent);
            worst = std::max(worst, spent);
            const bool paintedNow = after.framesPainted != before.framesPainted;
            const double share =
                paintedNow ? static_cast<double>(after.lastPaintedArea) / (540.0 * 960.0) : 0.0;
            if (spent > worstCascadeFrame.seconds)
                worstCascadeFrame = {spent, i, after.texturesCreated - before.texturesCreated,
                                     after.stillLayersComposed - before.stillLayersComposed, share};
            // Frames that made a picture (an SVG rasterised, a text laid out) are the caches' cost, not
            // the drawing's: the worst of the others shows what drawing alone costs.
            if (after.texturesCreated == before.texturesCreated) worstDrawn = std::max(worstDrawn, spent);
            if (!paintedNow) continue;
            painted += share;
            full += share >= 1;
        }
        layersMade += renderer.stats().stillLayersComposed - composedBefore;
        worstOfAll = std::max(worstOfAll, worst);
        rasteredInFrames += static_cast<double>(engine::Sprite::rastersMadeByDrawing() - rasteredBefore);
        state.SetIterationTime(worst);
    }
    const double cascadeFrames = static_cast<double>(frames.size());
    state.counters["median_frame_us"] = median(frames) * 1e6;
    state.counters["worst_us"] = worstOfAll * 1e6;  // its "max" row: the worst frame of every repetition
    state.counters["worst_making_nothing_us"] = worstDrawn * 1e6;
    state.counters["painted_share"] = painted / cascadeFrames;  // of the frame, on average
    state.counters["full_repaints"] = full / cascadeFrames;     // of the cascade's frames
    // The still layer is made once for the level: a cascade moves nothing in it.
    state.counters["layers_made"] =
        static_cast<double>(layersMade) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["rastered_in_frames"] = rasteredInFrames;  // SVG rasters the cascades made, all told
}

double maxOf(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// A level opened on a fresh engine: its first frame (its own art made, side by side with the worker) as
// the iteration time, and the worst of the thirty after it, the second of which hands the art of the
// level's effects to the worker. range(0) 0 drops the level's lists of art ahead before they are
// handed over, for a comparison side by side.
void BM_LevelOpens(benchmark::State& state) {
    const bool ahead = state.range(0) != 0;
    std::vector<double> firsts, afters;
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = bench::levelEngine({.display = true, .skipTutorial = true});
        eng->loadSceneNow("Play");
        if (!ahead)
            for (const auto& object : eng->activeScene().objects())
                if (object)
                    if (auto* list = object->get<engine::ArtAhead>()) list->art.clear(), list->texts.clear();
        state.ResumeTiming();
        const double first = timedFrame(*eng);
        double worst = 0;
        for (int i = 0; i < 30; ++i) worst = std::max(worst, timedFrame(*eng));
        firsts.push_back(first);
        afters.push_back(worst);
        state.SetIterationTime(first);
        state.PauseTiming();
        engine::RasterWorker::shared().drain();
        eng.reset();
        state.ResumeTiming();
    }
    state.counters["first_frame_us"] = median(firsts) * 1e6;
    state.counters["worst_of_next_30_us"] = median(afters) * 1e6;
}

// The settled level with its whole frame repainted each time (a window shown again, a resize, a
// renderer that keeps nothing), at the size given.
void BM_FullRepaint(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto eng = bench::levelEngine({.display = true, .skipTutorial = true, .width = width, .height = height});
    bench::playAndSettle(*eng);
    engine::Renderer& renderer = *engine::Renderer::of(*eng);
    for (auto _ : state) {
        renderer.invalidate();
        eng->frame(kFrame);
    }
    // 1: the repaint was one copy from the still layer and what moves; 0: every layer drawn anew.
    state.counters["over_still_layer"] = renderer.stats().lastPaintedOverStillLayer;
}

// The menu with the level map open at 1080 x 2340, on a fresh data folder.
std::unique_ptr<engine::Engine> drawnMenuWithMap() {
    static std::string folder = [] {
        char pattern[] = "/tmp/glimmer-bench-motion-XXXXXX";
        return std::string(::mkdtemp(pattern));
    }();
    engine::setDataFolder(folder);
    engine::installPreferences(nullptr);
    PlayerInfo::resetToInitial();
    engine::EngineConfig config;
    config.display = true;
    config.audio = false;
    config.seeded = true;
    config.seed = 5;
    config.width = 1080;
    config.height = 2340;
    auto eng = engine::createEngine(config);
    registerScenes(*eng);
    eng->loadSceneNow("welcome");
    for (int i = 0; i < 210; ++i) eng->frame(kFrame);
    WelcomeUI::instance->levelSelectionButton();
    // A player looks at the map a moment before dragging it, frames at a screen's pace; here they run
    // far faster, so each gives the raster worker the time it would have had.
    for (int i = 0; i < 150; ++i) {
        eng->frame(kFrame);
        engine::RasterWorker::shared().drain();
    }
    return eng;
}

// The map dragged from its top to its end and back, a frame at a time; each iteration is a fresh menu,
// so the way down makes what it needs and the way back shows whether the caches kept it.
void BM_DrawnMapScroll(benchmark::State& state) {
    std::vector<double> frames;
    double worstOfAll = 0, madeBack = 0, madeDown = 0, worstWall = 0, preloadWall = 0, rasteredInFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto opened = std::chrono::steady_clock::now();
        auto eng = drawnMenuWithMap();
        auto* scroll = eng->find("MapScroll")->get<engine::ScrollRect>();
        const engine::Renderer& renderer = *engine::Renderer::of(*eng);
        preloadWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
        state.ResumeTiming();
        double worst = 0;
        const auto start = renderer.stats().texturesCreated;
        const auto rasteredBefore = engine::Sprite::rastersMadeByDrawing();
        std::uint64_t turned = start;
        for (int i = 0; i <= 2 * kScrollFrames; ++i) {
            const int along = i <= kScrollFrames ? i : 2 * kScrollFrames - i;
            scroll->setNormalizedPosition({0, 1 - static_cast<float>(along) / kScrollFrames});
            const auto wallStart = std::chrono::steady_clock::now();
            const double spent = timedFrame(*eng);
            worstWall =
                std::max(worstWall,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
            frames.push_back(spent);
            worst = std::max(worst, spent);
            if (i == kScrollFrames) turned = renderer.stats().texturesCreated;
        }
        madeDown += static_cast<double>(turned - start);
        rasteredInFrames += static_cast<double>(engine::Sprite::rastersMadeByDrawing() - rasteredBefore);
        madeBack += static_cast<double>(renderer.stats().texturesCreated - turned);
        worstOfAll = std::max(worstOfAll, worst);
        state.SetIterationTime(worst);
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["median_frame_us"] = median(frames) * 1e6;
    state.counters["worst_us"] = worstOfAll * 1e6;
    state.counters["made_down"] = madeDown / runs;
    state.counters["made_back"] = madeBack / runs;
    state.counters["rastered_in_frames"] = rasteredInFrames / runs;  // SVG rasters the frames made themselves
    state.counters["worst_wall_us"] = worstWall * 1e6;
    state.counters["open_to_ready_ms"] = preloadWall / runs * 1e3;  // menu, map opened, preloads done
}

BENCHMARK(BM_DrawnCascade)
    ->UseManualTime()
    ->ComputeStatistics("max", maxOf)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelOpens)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint)
    ->Args({540, 960})
    ->Args({1080, 2340})
    ->Args({2160, 3840})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnMapScroll)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

const bool summary = bench::addSummary([](const bench::Medians& m) {
    auto at = [&](const std::string& name) { return m.count(name) ? m.at(name) : 0.0; };
    std::printf(
        "median: drawn cascade worst frame %.0f us (goal 2000); full repaint %.0f us at 540x960 (goal 500), "
        "%.0f us at 1080x2340 (goal 3000), %.0f us at 2160x3840; map scroll worst frame %.0f us (goal "
        "8000)\n",
        at("BM_DrawnCascade"), at("BM_FullRepaint/540/960"), at("BM_FullRepaint/1080/2340"),
        at("BM_FullRepaint/2160/3840"), at("BM_DrawnMapScroll"));
    if (worstCascadeFrame.index < 0) return;
    const WorstFrame& w = worstCascadeFrame;
    std::printf(
        "drawn cascade single worst frame %.0f us (goal 2000): frame %d of the cascade, %llu textures made, "
        "%llu still layers composed, %.0f %% of the frame painted\n",
        w.seconds * 1e6, w.index, static_cast<unsigned long long>(w.texturesMade),
        static_cast<unsigned long long>(w.layersComposed), w.paintedShare * 100);
});

}  // namespace
