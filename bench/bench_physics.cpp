// One fixed physics step of the resting board (49 circles in 7 columns on a floor) through the engine's
// scene physics, against a bare Box2D world holding the same bodies, joints and shapes. The difference
// is what the engine adds per step: carrying moved Transforms over, writing poses back and handing out
// contacts. Prints the median of 5 repetitions of each and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchMain.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kColumnX[7] = {-2.0f, -1.33f, -0.68f, 0.0f, 0.68f, 1.36f, 2.02f};
constexpr float kRadius = 0.32f;
constexpr int kSettleSteps = 600;

b2Vec2 startOf(int column, int row) {
    return {kColumnX[column], 6.5f + row * 0.9f};
}

void checkResting(benchmark::State& state, int awake) {
    state.counters["awake_bodies"] = awake;
    if (awake) state.SkipWithError("the board did not come to rest");
}

void BM_SceneStep(benchmark::State& state) {
    engine::EngineConfig config;
    config.display = false;
    config.audio = false;
    config.seeded = true;
    engine::Engine eng(config);
    engine::Scene& scene = eng.activeScene();
    engine::GameObject& board = scene.create("board");
    engine::GameObject& floor = scene.create("root", &board);
    floor.add<engine::BoxCollider2D>(engine::Vec2{6, 1});
    std::vector<engine::Rigidbody2D*> bodies;
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row < 7; ++row) {
            engine::GameObject& piece = scene.create("fruit", &board);
            const b2Vec2 p = startOf(column, row);
            piece.transform().setLocalPosition({p.x, p.y, -1});
            engine::BodyDef def;
            def.freezeRotation = true;
            def.freezePositionX = true;
            bodies.push_back(&piece.add<engine::Rigidbody2D>(def));
            piece.add<engine::CircleCollider2D>(kRadius);
        }
    }
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(scene);
    for (int i = 0; i < kSettleSteps; ++i) physics.step(kStep);
    int awake = 0;
    for (auto* body : bodies) awake += body->isAwake();
    checkResting(state, awake);
    for (auto _ : state) physics.step(kStep);
}

void BM_BareBox2DStep(benchmark::State& state) {
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef staticDef;
    b2Body* ground = world.CreateBody(&staticDef);  // the column joints' anchor: bodies joined to it
    b2Body* floor = world.CreateBody(&staticDef);   // do not collide with it, so the floor stands apart
    b2PolygonShape floorShape;
    floorShape.SetAsBox(3, 0.5f);
    b2FixtureDef floorFixture;
    floorFixture.shape = &floorShape;
    floorFixture.friction = 0.4f;
    floor->CreateFixture(&floorFixture);
    std::vector<b2Body*> bodies;
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row < 7; ++row) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = startOf(column, row);
            def.fixedRotation = true;
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = kRadius;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.friction = 0.4f;
            fixture.density = 1;
            body->CreateFixture(&fixture);
            b2MassData mass;
            body->GetMassData(&mass);
            mass.mass = 1;
            body->SetMassData(&mass);
            b2WheelJointDef joint;
            joint.Initialize(ground, body, body->GetPosition(), b2Vec2(0, 1));
            world.CreateJoint(&joint);
            bodies.push_back(body);
        }
    }
    for (int i = 0; i < kSettleSteps; ++i) world.Step(kStep, 8, 3);
    int awake = 0;
    for (b2Body* body : bodies) awake += body->IsAwake();
    checkResting(state, awake);
    for (auto _ : state) world.Step(kStep, 8, 3);
}

BENCHMARK(BM_SceneStep)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

const bool summary = bench::addSummary([](const bench::Medians& m) {
    const auto scene = m.find("BM_SceneStep");
    const auto bare = m.find("BM_BareBox2DStep");
    if (scene != m.end() && bare != m.end() && bare->second > 0)
        std::printf("median per step: scene %.3f us, bare Box2D %.3f us, ratio %.2f\n", scene->second,
                    bare->second, scene->second / bare->second);
});

}  // namespace
