// The real level scene: one drawn head-less frame of the settled board (the software renderer at
// 540 x 960, the game's own art), and the worst frame of a cross-power cascade over the whole board
// without drawing. The cascade reports the mean and the worst frame of each run, and counts what its
// frames allocate, since a spike is what a player sees, not the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/BenchMain.h"
#include "bench/CountAllocations.h"
#include "bench/LevelBench.h"
#include "bench/ThreadClock.h"
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "levels/levelfile/Map.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/Preferences.h"
#include "scenes/SceneList.h"

using bench::allocations;

namespace {

using namespace glimmer;
using Clock = bench::ThreadClock;  // the frame's own processor time

using bench::kFrame;
using bench::playAndSettle;
constexpr int kCascadeFrames = 90;  // marking, firing, clearing, refills and the board settling again
std::uint64_t firstCascadeAllocations = 0;

// The settled level drawn: board, HUD, clock ticking. As it runs, only what changed is repainted; the
// second figure repaints the whole frame every time (a window on a GPU, the first frame of a screen).
void drawnLevelFrames(benchmark::State& state, bool everything) {
    auto eng = bench::levelEngine({.display = true, .skipTutorial = true});
    playAndSettle(*eng);
    if (const char* shot = std::getenv("GLIMMER_BENCH_SHOT"))
        engine::Display::of(*eng)->saveScreenshot(shot).ignore();  // a look at the frame, not a figure
    const std::uint64_t before = allocations.load();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        if (everything) engine::Renderer::of(*eng)->invalidate();
        eng->frame(kFrame);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) /
                                     static_cast<double>(std::max<std::uint64_t>(frames, 1));
}

void BM_DrawnLevelFrame(benchmark::State& state) {
    drawnLevelFrames(state, false);
}
void BM_DrawnLevelFrameRepaintingAll(benchmark::State& state) {
    drawnLevelFrames(state, true);
}

// Every piece a cross, one fired: each frame of the cascade timed on its own. The iteration time is the
// worst frame of the run; the mean goes into a counter. Allocations are counted over warmed cascades:
// the first of the process fills the engine's pools and caches, and reports on its own.
void BM_CascadeWorstFrame(benchmark::State& state) {
    static bool warmed = false;
    auto eng = bench::levelEngine({.display = false, .skipTutorial = true});
    double meanSum = 0, worstOfAll = 0;
    int worstAt = 0;
    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        playAndSettle(*eng);
        for (const auto& entry : GlobalValues::FruitMap) fruitOf(entry)->FruitPower = kCrossPower;
        eng->frame(kFrame);  // the markers show
        fruitOf(GlobalValues::FruitMap[24])->isDestroy = true;
        double worst = 0, sum = 0;
        const std::uint64_t before = allocations.load();
        for (int i = 0; i < kCascadeFrames; ++i) {
            const auto start = Clock::now();
            eng->frame(kFrame);
            const double spent = std::chrono::duration<double>(Clock::now() - start).count();
            if (spent > worstOfAll) worstOfAll = spent, worstAt = i;
            worst = std::max(worst, spent);
            sum += spent;
        }
        if (warmed) {
            allocs += allocations.load() - before;
            frames += kCascadeFrames;
        } else {
            warmed = true;
            firstCascadeAllocations = allocations.load() - before;
        }
        meanSum += sum / kCascadeFrames;
        state.SetIterationTime(worst);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["mean_us"] = meanSum / runs * 1e6;
    state.counters["worst_us"] = worstOfAll * 1e6;
    state.counters["worst_at"] = worstAt;  // which frame of the cascade, 0 the one the first cross fires in
    state.counters["allocs/frame"] =
        static_cast<double>(allocs) / static_cast<double>(std::max<std::uint64_t>(frames, 1));
    state.counters["first_allocs"] =
        static_cast<double>(firstCascadeAllocations);  // the process's first cascade
}

BENCHMARK(BM_DrawnLevelFrame)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnLevelFrameRepaintingAll)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CascadeWorstFrame)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

const bool summary = bench::addSummary([](const bench::Medians& m) {
    auto at = [&](const char* name) { return m.count(name) ? m.at(name) : 0.0; };
    std::printf("median: drawn level frame %.1f us (repainting all %.1f us), worst cascade frame %.1f us\n",
                at("BM_DrawnLevelFrame"), at("BM_DrawnLevelFrameRepaintingAll"), at("BM_CascadeWorstFrame"));
});

}  // namespace
