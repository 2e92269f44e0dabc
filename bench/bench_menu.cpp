// The main menu head-less (no drawing): building the level map's 300 buttons, and one frame of the
// menu scene with the level map shown, still and while it scrolls. Prints the medians of 5 repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchMain.h"
#include "levels/map/DataLoader.h"
#include "levels/player/PlayerInfo.h"
#include "menus/mainmenu/WelcomeUI.h"
#include "platform/core/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/SceneList.h"

namespace {

using namespace glimmer;

constexpr double kFrame = 1.0 / 60.0;

// A menu scene with the level map open, on a fresh data folder.
std::unique_ptr<engine::Engine> menuWithMap() {
    // Made once per process: later calls reuse the same folder, which is why the preferences and
    // player are set up again below.
    static std::string folder = [] {
        char pattern[] = "/tmp/glimmer-bench-menu-XXXXXX";
        return std::string(::mkdtemp(pattern));
    }();
    engine::setDataFolder(folder);
    engine::installPreferences(nullptr);
    PlayerInfo::resetToInitial();
    engine::EngineConfig config;
    config.display = false;
    config.audio = false;
    // A fixed seed gives each menu the same random sequence, so repetitions stay comparable.
    config.seeded = true;
    config.seed = 5;
    auto eng = engine::createEngine(config);
    registerScenes(*eng);
    eng->loadSceneNow("welcome");
    // 210 frames at 1/60 s are 3.5 seconds of scene time, run before the button is pressed through
    // WelcomeUI::instance.
    for (int i = 0; i < 210; ++i) eng->frame(kFrame);
    WelcomeUI::instance->levelSelectionButton();
    for (int i = 0; i < 150; ++i) eng->frame(kFrame);  // the map is built under the spinner's cover
    return eng;
}

void BM_BuildLevelMapButtons(benchmark::State& state) {
    auto eng = menuWithMap();
    DataLoader& loader = *DataLoader::Data;
    for (auto _ : state) {
        // Clearing the old buttons happens with the clock stopped, so the figure covers
        // MapButtonDrawer alone.
        state.PauseTiming();
        for (auto& button : loader.listmap)
            if (engine::GameObject* b = button.get()) engine::Destroy(*b);
        // This frame runs between destroying and rebuilding, so work it does for the destroyed
        // buttons stays untimed.
        eng->frame(kFrame);
        state.ResumeTiming();
        loader.MapButtonDrawer();
    }
}

void BM_MenuFrameWithMapStill(benchmark::State& state) {
    auto eng = menuWithMap();
    for (auto _ : state) eng->frame(kFrame);
}

// Moves the map a little before each frame, so the difference from the still benchmark is the cost
// of scrolling.
void BM_MenuFrameWithMapScrolling(benchmark::State& state) {
    auto eng = menuWithMap();
    auto* scroll = eng->find("MapScroll")->get<engine::ScrollRect>();
    float at = 1;
    for (auto _ : state) {
        // From 1 down to 0 takes about 500 frames, some 8 seconds at 60 a second; below 0 it jumps
        // back to 1, so the loop can run for any number of iterations.
        at -= 0.002f;
        if (at < 0) at = 1;
        scroll->setNormalizedPosition({0, at});
        eng->frame(kFrame);
    }
}

BENCHMARK(BM_BuildLevelMapButtons)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameWithMapStill)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameWithMapScrolling)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Initialising this constant registers the callback before main runs; the value itself is not read
// here.
const bool summary = bench::addSummary([](const bench::Medians& m) {
    // A benchmark left out by a filter has no entry, and m.at would throw, so it prints as 0.
    auto at = [&m](const char* name) { return m.count(name) ? m.at(name) : 0.0; };
    // The medians are printed unconverted, so the ms and us here must agree with the Unit set on
    // each benchmark above.
    std::printf(
        "median: 300 map buttons %.3f ms (goal 5), menu frame with the map %.1f us still, %.1f us scrolling "
        "(goal 200)\n",
        at("BM_BuildLevelMapButtons"), at("BM_MenuFrameWithMapStill"), at("BM_MenuFrameWithMapScrolling"));
});

}  // namespace
