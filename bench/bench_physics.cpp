// One fixed physics step of the board (49 pieces in 7 columns on a floor) through the engine's scene
// physics, against a bare Box2D world holding the same bodies, joints and shapes, stepped with the same
// iterations and the same contact filter (pieces in columns too far apart to touch are never paired).
// The pieces are the game's: its radius, gravity, mass and friction, held under a radius a step with
// Box2D's continuous pass off, which the bare world does by hand after each step. Once at rest, and while
// the whole board falls from above into place. The difference is what the engine adds per step:
// carrying moved Transforms over, writing poses back and handing out contacts. Both report their
// contacts and awake bodies, so that a difference in the work itself shows. Prints the median of 5
// repetitions of each and their ratios.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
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
#include "scenes/PlayPrefabs.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kColumnX[7] = {-2.0f, -1.33f, -0.68f, 0.0f, 0.68f, 1.36f, 2.02f};
constexpr float kRadius = glimmer::prefabs::kPieceRadius;
constexpr float kGravityScale = glimmer::prefabs::kPieceGravity;
constexpr float kMass = glimmer::prefabs::kPieceMass;
constexpr int kSettleSteps = 600;
constexpr int kFallSteps = 90;  // from the drop until most of the board has landed
// The engine's own step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 10;

b2Vec2 startOf(int column, int row) {
    return {kColumnX[column], 6.5f + row * 0.9f};
}

void checkResting(benchmark::State& state, int awake) {
    state.counters["awake_bodies"] = awake;
    if (awake) state.SkipWithError("the board did not come to rest");
}

// Contacts the world keeps (paired) and those whose shapes touch.
void countContacts(benchmark::State& state, b2World& world) {
    int touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
    state.counters["contacts"] = world.GetContactCount();
    state.counters["touching"] = touching;
}

struct SceneBoard {
    engine::EngineConfig config = [] {
        engine::EngineConfig c;
        c.display = false;
        c.audio = false;
        c.seeded = true;
        return c;
    }();
    engine::Engine eng{config};
    std::vector<engine::Rigidbody2D*> bodies;
    engine::PhysicsWorld* physics = nullptr;

    SceneBoard() {
        engine::Scene& scene = eng.activeScene();
        engine::GameObject& board = scene.create("board");
        engine::GameObject& floor = scene.create("root", &board);
        floor.add<engine::BoxCollider2D>(engine::Vec2{6, 1});
        for (int column = 0; column < 7; ++column) {
            for (int row = 0; row < 7; ++row) {
                engine::GameObject& piece = scene.create("fruit", &board);
                const b2Vec2 p = startOf(column, row);
                piece.transform().setLocalPosition({p.x, p.y, -1});
                engine::BodyDef def;
                def.freezeRotation = true;
                def.freezePositionX = true;
                def.gravityScale = kGravityScale;
                def.mass = kMass;
                def.collisionDetection = engine::CollisionDetection::Bounded;
                bodies.push_back(&piece.add<engine::Rigidbody2D>(def));
                piece.add<engine::CircleCollider2D>(kRadius).setFriction(0);
            }
        }
        physics = &engine::PhysicsWorld::of(scene);
    }
    void settle() {
        for (int i = 0; i < kSettleSteps; ++i) physics->step(kStep);
    }
    int awake() const {
        int n = 0;
        for (auto* body : bodies) n += body->isAwake();
        return n;
    }
    // Every piece back at the top, still: the refill of a whole board.
    void drop() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const b2Vec2 p = startOf(static_cast<int>(i / 7), static_cast<int>(i % 7));
            bodies[i]->transform().setLocalPosition({p.x, p.y, -1});
            bodies[i]->setVelocity({0, 0});
        }
    }
};

void BM_SceneStep(benchmark::State& state) {
    SceneBoard board;
    board.settle();
    checkResting(state, board.awake());
    for (auto _ : state) board.physics->step(kStep);
    countContacts(state, board.physics->world());
}

void BM_SceneStepFalling(benchmark::State& state) {
    SceneBoard board;
    for (auto _ : state) {
        board.drop();
        board.physics->step(kStep);  // the teleport is carried over in this step
        const auto start = Clock::now();
        for (int i = 0; i < kFallSteps; ++i) board.physics->step(kStep);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() / kFallSteps);
    }
    countContacts(state, board.physics->world());
}

// The engine's column filter, written out: circles in columns further apart than they reach never pair.
class ColumnFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!b2ContactFilter::ShouldCollide(a, b)) return false;
        const b2Body* bodyA = a->GetBody();
        const b2Body* bodyB = b->GetBody();
        if (bodyA->GetType() != b2_dynamicBody || bodyB->GetType() != b2_dynamicBody) return true;
        return std::abs(bodyA->GetPosition().x - bodyB->GetPosition().x) <= 2 * kRadius + b2_linearSlop;
    }
};

struct BareBoard {
    b2World world{b2Vec2(0, -9.81f)};
    ColumnFilter filter;
    std::vector<b2Body*> bodies;

    BareBoard() {
        world.SetContactFilter(&filter);
        world.SetContinuousPhysics(false);  // the pieces are held under a radius a step instead
        b2BodyDef staticDef;
        b2Body* ground = world.CreateBody(&staticDef);  // the column joints' anchor: bodies joined to it
        b2Body* floor = world.CreateBody(&staticDef);   // do not collide with it, so the floor stands apart
        b2PolygonShape floorShape;
        floorShape.SetAsBox(3, 0.5f);
        b2FixtureDef floorFixture;
        floorFixture.shape = &floorShape;
        floorFixture.friction = 0.4f;
        floor->CreateFixture(&floorFixture);
        for (int column = 0; column < 7; ++column) {
            for (int row = 0; row < 7; ++row) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.position = startOf(column, row);
                def.fixedRotation = true;
                def.angularDamping = 0.05f;
                def.gravityScale = kGravityScale;
                b2Body* body = world.CreateBody(&def);
                b2CircleShape circle;
                circle.m_radius = kRadius;
                b2FixtureDef fixture;
                fixture.shape = &circle;
                fixture.friction = 0;
                fixture.density = 1;
                body->CreateFixture(&fixture);
                b2MassData mass;
                body->GetMassData(&mass);
                mass.I *= kMass / mass.mass;
                mass.mass = kMass;
                body->SetMassData(&mass);
                b2WheelJointDef joint;
                joint.Initialize(ground, body, body->GetPosition(), b2Vec2(0, 1));
                world.CreateJoint(&joint);
                bodies.push_back(body);
            }
        }
    }
    void step() {
        world.Step(kStep, kVelocityIterations, kPositionIterations);
        // Next step's gravity and then its speed move a piece less than its radius.
        const float most = kRadius / kStep - world.GetGravity().Length() * kGravityScale * kStep;
        for (b2Body* body : bodies) {
            if (!body->IsAwake()) continue;
            const b2Vec2 v = body->GetLinearVelocity();
            if (v.Length() > most) body->SetLinearVelocity((most / v.Length()) * v);
        }
    }
    void settle() {
        for (int i = 0; i < kSettleSteps; ++i) step();
    }
    int awake() const {
        int n = 0;
        for (b2Body* body : bodies) n += body->IsAwake();
        return n;
    }
    void drop() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->SetTransform(startOf(static_cast<int>(i / 7), static_cast<int>(i % 7)), 0);
            bodies[i]->SetLinearVelocity(b2Vec2(0, 0));
            bodies[i]->SetAwake(true);
        }
    }
};

void BM_BareBox2DStep(benchmark::State& state) {
    BareBoard board;
    board.settle();
    checkResting(state, board.awake());
    for (auto _ : state) board.step();
    countContacts(state, board.world);
}

void BM_BareBox2DStepFalling(benchmark::State& state) {
    BareBoard board;
    for (auto _ : state) {
        board.drop();
        board.step();
        const auto start = Clock::now();
        for (int i = 0; i < kFallSteps; ++i) board.step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() / kFallSteps);
    }
    countContacts(state, board.world);
}

BENCHMARK(BM_SceneStep)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneStepFalling)
    ->UseManualTime()
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStepFalling)
    ->UseManualTime()
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

const bool summary = bench::addSummary([](const bench::Medians& m) {
    auto at = [&](const char* name) { return m.count(name) ? m.at(name) : 0.0; };
    const double rest = at("BM_SceneStep"), bareRest = at("BM_BareBox2DStep");
    const double fall = at("BM_SceneStepFalling"), bareFall = at("BM_BareBox2DStepFalling");
    if (bareRest > 0 && bareFall > 0)
        std::printf(
            "median per step at rest: scene %.3f us, bare Box2D %.3f us, ratio %.2f (goal 1.25); falling: "
            "scene %.3f us, bare %.3f us, ratio %.2f (goal 1.1)\n",
            rest, bareRest, rest / bareRest, fall, bareFall, fall / bareFall);
});

}  // namespace
