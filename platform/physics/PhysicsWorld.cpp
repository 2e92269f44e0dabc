#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 10;

Collider2D* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

Vec2 toVec(b2Vec2 v) {
    return {v.x, v.y};
}

// How far the shape reaches from its body's origin at any rotation; open shapes (edges, chains) count
// as reaching everywhere.
float reach(const b2Fixture& fixture) {
    const b2Shape* shape = fixture.GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            return circle->m_p.Length() + circle->m_radius;
        }
        case b2Shape::e_polygon: {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            float farthest = 0;
            for (int i = 0; i < polygon->m_count; ++i)
                farthest = std::max(farthest, polygon->m_vertices[i].Length());
            return farthest + polygon->m_radius;
        }
        default:
            return std::numeric_limits<float>::infinity();
    }
}

}  // namespace

// Bodies held in columns further apart than their shapes reach can never touch, yet Box2D pairs them
// whenever their fattened boxes overlap and then tests, and sweeps every fast one, against each
// neighbour: in a refill most of a step's contacts were such pairs. Dropping them changes no contact
// that could ever touch.
class PhysicsWorld::ColumnFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return b2ContactFilter::ShouldCollide(a, b) && !inSeparateColumns(*a, *b);
    }

private:
    static bool inSeparateColumns(const b2Fixture& a, const b2Fixture& b) {
        const Rigidbody2D* bodyA = columnBody(a);
        const Rigidbody2D* bodyB = columnBody(b);
        if (!bodyA || !bodyB) return false;
        // The joint holds a column to solver precision; the slop keeps well clear of its round-off.
        return std::abs(bodyA->columnX_ - bodyB->columnX_) > reach(a) + reach(b) + b2_linearSlop;
    }

    static const Rigidbody2D* columnBody(const b2Fixture& fixture) {
        const Collider2D* collider = colliderOf(const_cast<b2Fixture*>(&fixture));
        const Rigidbody2D* body = collider ? collider->rigidbody_ : nullptr;
        return body && body->columnJoint_ ? body : nullptr;
    }
};

// Only records: Box2D is locked while it calls back, and game code must not run inside a step.
class PhysicsWorld::ContactListener final : public b2ContactListener {
public:
    explicit ContactListener(std::vector<ContactEvent>& events) : events_(events) {}

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = colliderOf(fa);
        Collider2D* b = colliderOf(fb);
        if (!a || !b) return;
        b2Body* bodyA = fa->GetBody();
        b2Body* bodyB = fb->GetBody();
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const bool touching = contact->GetManifold()->pointCount > 0;
        const b2Vec2 pointA = touching ? manifold.points[0] : bodyA->GetWorldCenter();
        const b2Vec2 pointB = touching ? manifold.points[0] : bodyB->GetWorldCenter();
        events_.push_back(
            {Ref<Collider2D>(a), Ref<Collider2D>(b), toVec(bodyA->GetLinearVelocityFromWorldPoint(pointA)),
             toVec(bodyB->GetLinearVelocityFromWorldPoint(pointB)), fa->IsSensor() || fb->IsSensor()});
    }

private:
    std::vector<ContactEvent>& events_;
};

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    return scene.extension<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::find(const Scene& scene) {
    return scene.findExtension<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      listener_(std::make_unique<ContactListener>(events_)),
      filter_(std::make_unique<ColumnFilter>()) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    for (Rigidbody2D* body : bodies_) body->forgetWorld();
    for (Collider2D* collider : colliders_) collider->forgetWorld();
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
    return toVec(world_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) return;
    world_->SetGravity(b2Vec2(gravity.x, gravity.y));
    // Sleeping bodies would not notice the change.
    for (Rigidbody2D* body : bodies_) body->wakeUp();
}

void PhysicsWorld::add(Rigidbody2D& body) {
    syncedStamp_ = kNeverSynced;
    bodies_.push_back(&body);
}
void PhysicsWorld::remove(Rigidbody2D& body) {
    syncedStamp_ = kNeverSynced;
    std::erase(bodies_, &body);
}
void PhysicsWorld::add(Collider2D& collider) {
    syncedStamp_ = kNeverSynced;
    colliders_.push_back(&collider);
}
void PhysicsWorld::remove(Collider2D& collider) {
    syncedStamp_ = kNeverSynced;
    std::erase(colliders_, &collider);
}

b2Body& PhysicsWorld::ground() {
    if (!ground_) {
        b2BodyDef def;  // static at the origin
        ground_ = world_->CreateBody(&def);
    }
    return *ground_;
}

void PhysicsWorld::wakeTouching(b2Body& body) {
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
}

void PhysicsWorld::syncFromTransforms() {
    // A board at rest: nothing moved since the last look, and every body would find its pose unchanged.
    if (Transform::latestStamp() == syncedStamp_) return;
    syncedStamp_ = Transform::latestStamp();
    for (Collider2D* collider : colliders_) collider->syncFromTransform();
    for (Rigidbody2D* body : bodies_)
        if (body->isSimulated()) body->syncFromTransform();
}

void PhysicsWorld::step(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    syncFromTransforms();
    world_->SetContinuousPhysics(sweeping());
    world_->Step(seconds, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* body : bodies_) {
        // Most of a board at rest: asleep since its last write, it has neither moved nor any speed.
        if (!body->body_ || (!body->awakeAtWrite_ && !body->body_->IsAwake())) continue;
        body->holdSpeed(seconds);
        body->writeToTransform();
    }
    deliverContacts();
}

void PhysicsWorld::deliverContacts() {
    if (events_.empty()) return;
    delivering_.swap(events_);
    auto send = [](GameObject& to, bool trigger, const Collision2D& collision) {
        // Index loop: a handler may add components to its own object.
        const auto& components = to.components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!trigger)
                c->receiveCollision(collision);
            else if (Collider2D* other = collision.collider.get())  // an earlier handler may have removed it
                c->receiveTrigger(*other);
        }
    };
    for (const ContactEvent& e : delivering_) {
        Collider2D* a = e.a.get();
        Collider2D* b = e.b.get();
        // An earlier handler may have switched either side off.
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        GameObject& objectA = a->gameObject();
        GameObject& objectB = b->gameObject();
        send(objectA, e.trigger, Collision2D{Ref<GameObject>(objectB), e.b, e.velocityA - e.velocityB});
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        send(objectB, e.trigger, Collision2D{Ref<GameObject>(objectA), e.a, e.velocityB - e.velocityA});
    }
    delivering_.clear();
}

Collider2D* PhysicsWorld::overlapPoint(Vec2 point) {
    return overlapPointAll(point, firstHit_) ? firstHit_.front() : nullptr;
}

std::size_t PhysicsWorld::overlapPointAll(Vec2 point, std::vector<Collider2D*>& out) {
    out.clear();
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return 0;
    syncFromTransforms();
    struct Query final : b2QueryCallback {
        b2Vec2 point;
        std::vector<Hit>* hits;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* collider = colliderOf(fixture);
            if (collider && fixture->TestPoint(point))
                hits->push_back({collider, collider->transform().position().z, collider->order_});
            return true;
        }
    } query;
    query.point.Set(point.x, point.y);
    query.hits = &hits_;
    hits_.clear();
    const b2Vec2 reach(0.001f, 0.001f);
    world_->QueryAABB(&query, b2AABB{query.point - reach, query.point + reach});
    std::sort(hits_.begin(), hits_.end(),
              [](const Hit& x, const Hit& y) { return x.z != y.z ? x.z < y.z : x.order < y.order; });
    for (const Hit& hit : hits_) out.push_back(hit.collider);
    return out.size();
}

Collider2D* Physics2D::OverlapPoint(Vec2 point) {
    PhysicsWorld* world = PhysicsWorld::find(Engine::current().activeScene());
    return world ? world->overlapPoint(point) : nullptr;
}

std::size_t Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out) {
    out.clear();
    PhysicsWorld* world = PhysicsWorld::find(Engine::current().activeScene());
    return world ? world->overlapPointAll(point, out) : 0;
}

Vec2 Physics2D::gravity() {
    return PhysicsWorld::of(Engine::current().activeScene()).gravity();
}

void Physics2D::setGravity(Vec2 gravity) {
    PhysicsWorld::of(Engine::current().activeScene()).setGravity(gravity);
}

}  // namespace engine
