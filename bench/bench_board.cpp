// The level scene head-less (no drawing): one frame with the board at rest, one frame during a cascade
// of cross powers over the whole board, and one step of a bare Box2D world with the same 49 bodies,
// shapes and column joints. Prints the medians of 5 repetitions and the ratio of the resting frame to
// the bare step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchMain.h"
#include "bench/LevelBench.h"
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "board/fruitSpawn.h"
#include "levels/player/PlayerInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/Preferences.h"
#include "scenes/PlayPrefabs.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneList.h"

namespace {

using namespace glimmer;

using bench::kFrame;
using bench::levelEngine;
using bench::playAndSettle;
constexpr int kCascadeFrames = 8;  // marking, firing, clearing and the first refills

// Loading and settling stay outside the loop. The iterations then advance one and the same board,
// 1/60 s of game time each.
void BM_LevelFrameAtRest(benchmark::State& state) {
    auto eng = levelEngine();
    playAndSettle(*eng);
    for (auto _ : state) eng->frame(kFrame);
    state.counters["pieces"] = static_cast<double>(GlobalValues::FruitMap.size());
}

// Each iteration reloads the scene and settles it again, because a cascade uses up the board it
// runs on. Only the clocked frames count, through the manual time.
void BM_LevelFrameCrossCascade(benchmark::State& state) {
    auto eng = levelEngine();
    for (auto _ : state) {
        playAndSettle(*eng);
        for (const auto& entry : GlobalValues::FruitMap) fruitOf(entry)->FruitPower = kCrossPower;
        eng->frame(kFrame);  // the markers show
        // Index 24 is the middle of 49 entries (3 * 7 + 3). Destroying this one piece starts the
        // cascade; the others have only been given the power.
        fruitOf(GlobalValues::FruitMap[24])->isDestroy = true;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCascadeFrames; ++i) eng->frame(kFrame);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        // Reports the mean per frame, to stand beside the resting frame: 4 ms over the 8 frames is
        // recorded as 500 us.
        state.SetIterationTime(spent.count() / kCascadeFrames);
    }
}

void BM_BareBox2DStep(benchmark::State& state) {
    constexpr float kColumnX[7] = {-2.0f, -1.33f, -0.68f, 0.0f, 0.68f, 1.36f, 2.02f};
    // The same 9:16 shape as the default 540 x 960 frame of `levelEngine`, so both worlds get the
    // same scale.
    const float scale = boardScaleFor(9.0f / 16.0f);
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef staticDef;
    // `ground` has no fixture and only anchors the joints. The floor's box is centred half a unit
    // down with a half-height of half a unit, which puts its top at y = 0.
    b2Body* ground = world.CreateBody(&staticDef);
    b2Body* floor = world.CreateBody(&staticDef);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(3 * scale, 0.5f * scale, b2Vec2(0, -0.5f * scale), 0);
    b2FixtureDef floorFixture;
    floorFixture.shape = &floorShape;
    floor->CreateFixture(&floorFixture);
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row < 7; ++row) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            // Rows start in the air, from 6.5 up to 6.5 + 6 * 0.9 = 11.9 before scaling, and fall
            // onto the floor during the untimed steps.
            def.position = b2Vec2(kColumnX[column] * scale, (6.5f + row * 0.9f) * scale);
            def.fixedRotation = true;
            def.bullet = false;  // resting pieces are not swept
            def.gravityScale = prefabs::kPieceGravity;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = prefabs::kPieceRadius * scale;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.friction = 0;
            body->CreateFixture(&fixture);
            // The fixture keeps Box2D's default density of 0 and so adds no mass of its own; the
            // mass is set directly, with the other mass data read first and written back
            // unchanged.
            b2MassData mass;
            body->GetMassData(&mass);
            mass.mass = prefabs::kPieceMass;
            body->SetMassData(&mass);
            // The vertical axis lets a piece slide up and down but holds it sideways, so each
            // column stays a column.
            b2WheelJointDef joint;
            joint.Initialize(ground, body, body->GetPosition(), b2Vec2(0, 1));
            world.CreateJoint(&joint);
        }
    }
    // As many steps as `playAndSettle` runs frames; without them the first timed steps would
    // include the fall.
    for (int i = 0; i < 300; ++i) world.Step(static_cast<float>(kFrame), 8, 10);
    for (auto _ : state) world.Step(static_cast<float>(kFrame), 8, 10);
}

BENCHMARK(BM_LevelFrameAtRest)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
// The iteration count is fixed because the library sees only the short manual times and would
// otherwise choose far more. Each iteration also costs 301 untimed frames.
BENCHMARK(BM_LevelFrameCrossCascade)
    ->UseManualTime()
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A filtered run lacks some medians, and `at` would throw on them, so the summary is then left
// out. All three benchmarks report microseconds, so the division needs no conversion: 150 over 50
// prints a ratio of 3.00.
const bool summary = bench::addSummary([](const bench::Medians& m) {
    if (!m.count("BM_LevelFrameAtRest") || !m.count("BM_LevelFrameCrossCascade") ||
        !m.count("BM_BareBox2DStep") || m.at("BM_BareBox2DStep") <= 0)
        return;
    const double rest = m.at("BM_LevelFrameAtRest"), bare = m.at("BM_BareBox2DStep");
    std::printf("median: resting frame %.2f us, cascade frame %.2f us, bare Box2D step %.2f us, ratio %.2f\n",
                rest, m.at("BM_LevelFrameCrossCascade"), bare, rest / bare);
});

}  // namespace
