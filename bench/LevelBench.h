#pragma once
// The level the board benchmarks play: level 1's record (target 1700, 61 s, colours 1–5) on a seeded
// engine without audio, played for 300 frames so the board has settled.
#include <memory>

#include "board/GlobalValues.h"
#include "levels/levelfile/Map.h"
#include "platform/core/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/Preferences.h"
#include "scenes/SceneList.h"

namespace bench {

inline constexpr double kFrame = 1.0 / 60.0;

struct LevelBenchOptions {
    bool display = false;       // draw head-less (the drawing benchmarks) or run without a renderer
    bool skipTutorial = false;  // the board alone, not the first-play tutorial over it
    int width = 540;            // the frame's size in pixels
    int height = 960;
    int targetScore = 1700;  // level 1's
    float limitTime = 61;
};

inline std::unique_ptr<engine::Engine> levelEngine(LevelBenchOptions options = {}) {
    engine::installPreferences(nullptr);
    if (options.skipTutorial) engine::preferences().setInt("Tutorial", 0);
    engine::EngineConfig config;
    config.display = options.display;
    config.audio = false;
    config.seeded = true;
    config.seed = 11;
    config.width = options.width;
    config.height = options.height;
    auto eng = engine::createEngine(config);
    glimmer::registerScenes(*eng);
    glimmer::Map record;
    record.Level = 1;
    record.TargetScore = options.targetScore;
    record.LimitTime = options.limitTime;
    record.Fruits = {1, 2, 3, 4, 5};
    glimmer::GlobalValues::Maps = std::make_shared<glimmer::MapList>(glimmer::MapList{record});
    glimmer::GlobalValues::level = 1;
    return eng;
}

inline void playAndSettle(engine::Engine& eng) {
    eng.loadSceneNow("Play");
    for (int i = 0; i < 300; ++i) eng.frame(kFrame);
}

}  // namespace bench
