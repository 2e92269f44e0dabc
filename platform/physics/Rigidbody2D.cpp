/*
 * Keeps one Box2D body in step with a game object's Transform. Settings live in def_, which is
 * cleaned on entry and read again whenever a body is made, so values set before the first enable
 * are kept. Each physics step first carries a moved Transform into the body, then caps the speed
 * of Bounded bodies and writes the new pose back. Cached copies of both poses and a Transform
 * stamp tell game code's moves from the simulation's own. Angles are degrees here and radians in
 * Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

// SetMassData turns a mass of zero or less into 1 kg, so a set mass never goes below this.
constexpr float kMinMass = 0.0001f;

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// NaN, infinity and anything not above `least` give `least`: -2 becomes 0, 0.5 stays.
float orZero(float v, float least = 0) {
    return std::isfinite(v) && v > least ? v : least;
}

b2BodyType toBox2D(BodyType type) {
    switch (type) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Box2D asserts on non-finite velocities and on negative or non-finite damping when it makes a
// body. A negative gravity scale is legal and stays.
BodyDef sanitized(BodyDef def) {
    if (!std::isfinite(def.gravityScale)) def.gravityScale = 1;
    def.mass = std::isfinite(def.mass) && def.mass > kMinMass ? def.mass : kMinMass;
    def.drag = orZero(def.drag);
    def.angularDrag = orZero(def.angularDrag);
    if (!finite(def.velocity)) def.velocity = {};
    if (!std::isfinite(def.angularVelocity)) def.angularVelocity = 0;
    return def;
}

}  // namespace

Rigidbody2D::Rigidbody2D(BodyDef def) : def_(sanitized(def)) {}

Rigidbody2D::~Rigidbody2D() = default;  // the body went in OnDestroy, or with its world

void Rigidbody2D::OnEnable() {
    if (!body_) {
        createBody();
        return;
    }
    // The world skips disabled bodies when it syncs, so moves made meanwhile are caught up here,
    // before the shapes return to the broad phase.
    syncFromTransform();
    body_->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
    if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    destroyBody();
}

void Rigidbody2D::createBody() {
    // Two bodies would both write to one Transform. The ignored one keeps body_ null, so its
    // setters only change def_.
    if (gameObject().get<Rigidbody2D>() != this) {
        logWarning("Rigidbody2D on \"" + gameObject().name() +
                   "\": the object already has one; this one is ignored");
        return;
    }
    world_ = &PhysicsWorld::of(gameObject().scene());
    const Vec3 p = transform().position();
    const float angle = transform().rotationZ();
    b2BodyDef def;
    def.type = toBox2D(def_.type);
    // If either position or angle is not finite, both are dropped and the body starts at the
    // origin, unrotated.
    if (finite(p.xy()) && std::isfinite(angle)) {
        def.position.Set(p.x, p.y);
        def.angle = angle * kDegToRad;
    }
    def.linearVelocity.Set(def_.velocity.x, def_.velocity.y);
    // Box2D would keep turning a fixed-rotation body at its starting angular velocity.
    def.angularVelocity = def_.freezeRotation ? 0 : def_.angularVelocity * kDegToRad;
    def.linearDamping = def_.drag;
    def.angularDamping = def_.angularDrag;
    def.fixedRotation = def_.freezeRotation;
    def.bullet = def_.collisionDetection == CollisionDetection::Continuous;
    def.gravityScale = def_.gravityScale;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = world_->world().CreateBody(&def);
    world_->add(*this);
    // Needs body_ and world_ set, as the count is kept in the world.
    countSweep();
    recordTransformPose();
    applyMass();
    rebuildColumnJoint();
    // Colliders enabled before this body existed stood on bodies of their own; they become its shapes.
    const auto& components = gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* collider = dynamic_cast<Collider2D*>(components[i].get());
        // A collider without a fixture is not in the simulation and has nothing to move over.
        if (!collider || !collider->fixture_ || collider->rigidbody_ == this) continue;
        collider->detach();
        collider->attach();
    }
}

void Rigidbody2D::destroyBody() {
    if (!body_) return;
    PooledVector<Collider2D*> orphans;  // a cleared piece's body goes in the middle of a cascade
    const auto& components = gameObject().components();
    for (const auto& component : components) {
        auto* collider = dynamic_cast<Collider2D*>(component.get());
        if (!collider || collider->rigidbody_ != this) continue;
        collider->dropFixture();
        orphans.push_back(collider);
    }
    b2World& world = world_->world();
    // DestroyBody would free the joint as well and leave columnJoint_ dangling, so it goes first.
    if (columnJoint_) world.DestroyJoint(columnJoint_);
    columnJoint_ = nullptr;
    world_->remove(*this);
    world.DestroyBody(body_);  // takes the colliders' fixtures with it
    body_ = nullptr;
    // Must run between clearing body_ and clearing world_: the first makes the body count as not
    // swept, the second would stop the world's counter from being lowered.
    countSweep();
    world_ = nullptr;
    // Colliders that stay on the object now stand on their own.
    for (Collider2D* collider : orphans)
        if (collider->isActiveAndEnabled()) collider->attach();
}

// Called while the world is being destroyed. Box2D frees the body and joint itself, so the
// pointers are only dropped, and a later OnEnable can make a new body.
void Rigidbody2D::forgetWorld() {
    body_ = nullptr;
    countedSwept_ = false;
    columnJoint_ = nullptr;
    world_ = nullptr;
}

void Rigidbody2D::applyMass() {
    if (!body_) return;
    // Returns to the mass the shapes give, so an earlier override does not compound. With shapes
    // of 2 kg and a set mass of 6, the inertia is then tripled.
    body_->ResetMassData();
    if (def_.useAutoMass || body_->GetType() != b2_dynamicBody) return;
    b2MassData data;
    body_->GetMassData(&data);
    // Scaling the inertia with the mass keeps the shape of the mass distribution the colliders give.
    data.I = data.mass > 0 ? data.I * (def_.mass / data.mass) : 0;
    data.mass = def_.mass;
    body_->SetMassData(&data);
}

// Replaces the joint that holds a dynamic body with frozen x to its column. The anchor is the
// body's current position, so the body must be placed first. columnX_ counts only while
// columnJoint_ is set.
void Rigidbody2D::rebuildColumnJoint() {
    const bool wasInColumn = columnJoint_ != nullptr;
    const float oldColumnX = columnX_;
    if (columnJoint_) world_->world().DestroyJoint(columnJoint_);
    columnJoint_ = nullptr;
    if (body_ && def_.freezePositionX && body_->GetType() == b2_dynamicBody) {
        b2WheelJointDef def;  // free along the axis and in rotation, rigid across the axis
        def.Initialize(&world_->ground(), body_, body_->GetPosition(), b2Vec2(0, 1));
        columnJoint_ = world_->world().CreateJoint(&def);
        columnX_ = body_->GetPosition().x;
    }
    // The world leaves out pairs of distant columns; a body that changed column is paired anew.
    const bool inColumn = columnJoint_ != nullptr;
    if (body_ && (inColumn != wasInColumn || (inColumn && columnX_ != oldColumnX)))
        for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->Refilter();
}

// Reads the pose back from the Transform instead of reusing what was written, so the exact
// comparison in syncFromTransform holds even if the Transform rounds.
void Rigidbody2D::recordTransformPose() {
    bodyPosition_ = {body_->GetPosition().x, body_->GetPosition().y};
    bodyAngle_ = body_->GetAngle();
    transformPosition_ = transform().position().xy();
    transformAngle_ = transform().rotationZ();
}

void Rigidbody2D::syncFromTransform() {
    if (!body_) return;
    const std::uint64_t stamp = transform().chainStamp();
    if (stamp == seenStamp_) return;  // nothing above or at this object moved since the last look
    seenStamp_ = stamp;
    const Vec2 p = transform().position().xy();
    const float angle = transform().rotationZ();
    // The stamp can change while x, y and angle do not, say for a new z; a resting body is then
    // left asleep.
    if (p == transformPosition_ && angle == transformAngle_) return;
    if (!finite(p) || !std::isfinite(angle)) {
        if (!warnedBadPose_)
            logWarning("Rigidbody2D on \"" + gameObject().name() +
                       "\": the Transform is not finite; the body stays");
        warnedBadPose_ = true;
        return;
    }
    body_->SetTransform(b2Vec2(p.x, p.y), angle * kDegToRad);
    body_->SetAwake(true);
    // Makes the next writeToTransform look at the body even if it falls asleep within that step.
    awakeAtWrite_ = true;
    PhysicsWorld::wakeTouching(*body_);
    bodyPosition_ = p;
    bodyAngle_ = body_->GetAngle();
    transformPosition_ = p;
    transformAngle_ = angle;
    // The old joint would pull the body back to the column it left.
    if (columnJoint_) rebuildColumnJoint();
}

// Safe to repeat: the counter moves only when the answer differs from countedSwept_. Going from
// Continuous to Bounded lowers it by one, once.
void Rigidbody2D::countSweep() {
    const bool swept =
        body_ && def_.type != BodyType::Static && def_.collisionDetection != CollisionDetection::Bounded;
    if (swept == countedSwept_ || !world_) return;
    countedSwept_ = swept;
    world_->sweptBodies_ += swept ? 1 : -1;
}

// The shortest distance from a solid shape's centre to its edge, infinity without a solid circle
// or polygon. A box of 1 by 0.6 gives 0.3 plus Box2D's polygon skin.
float Rigidbody2D::innerRadius() const {
    float inner = std::numeric_limits<float>::infinity();
    for (const b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->IsSensor()) continue;
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            inner = std::min(inner, shape->m_radius);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < polygon->m_count; ++i)
                inner = std::min(inner,
                                 b2Dot(polygon->m_normals[i], polygon->m_vertices[i] - polygon->m_centroid) +
                                     polygon->m_radius);
        }
    }
    return inner;
}

void Rigidbody2D::holdSpeed(float seconds) {
    if (def_.collisionDetection != CollisionDetection::Bounded || !body_ || !body_->IsAwake()) return;
    const float inner = innerRadius();
    if (!std::isfinite(inner)) return;
    // The next step first adds a step of gravity, then moves the body by its speed for the step.
    const float pull = body_->GetType() == b2_dynamicBody
                           ? world_->world().GetGravity().Length() * std::abs(def_.gravityScale) * seconds
                           : 0.0f;
    // Keeps the next step's travel within the inner radius. With inner 0.4, a step of 0.02 s and
    // gravity 9.81, pull is 0.196 and the cap 20 - 0.196 = 19.804.
    const float most = std::max(0.0f, inner / seconds - pull);
    const b2Vec2 v = body_->GetLinearVelocity();
    const float speed = v.Length();
    if (speed > most) body_->SetLinearVelocity((most / speed) * v);
}

void Rigidbody2D::writeToTransform() {
    if (!body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return;
    // A body asleep since its last write has not moved; one that fell asleep in this step still may have.
    const bool awake = body_->IsAwake();
    if (!awake && !awakeAtWrite_) return;
    awakeAtWrite_ = awake;
    if (columnJoint_ && body_->IsAwake()) {
        // The joint holds the column to solver precision; take the round-off out.
        b2Vec2 at = body_->GetPosition();
        if (at.x != columnX_) body_->SetTransform(b2Vec2(columnX_, at.y), body_->GetAngle());
        b2Vec2 v = body_->GetLinearVelocity();
        if (v.x != 0) body_->SetLinearVelocity(b2Vec2(0, v.y));
    }
    const b2Vec2 at = body_->GetPosition();
    const float angle = body_->GetAngle();
    // Writing an unchanged pose would give the Transform a new stamp and cost the world its
    // shortcut for a board at rest.
    if (at.x == bodyPosition_.x && at.y == bodyPosition_.y && angle == bodyAngle_) return;
    Transform& t = transform();
    t.setPosition({at.x, at.y, t.position().z});
    // Skipped for an unturned body, so converting between radians and degrees adds no drift.
    if (angle != bodyAngle_) t.setRotationZ(angle / kDegToRad);
    recordTransformPose();
    seenStamp_ = t.chainStamp();  // its own write is no teleport
}

void Rigidbody2D::setBodyType(BodyType type) {
    def_.type = type;
    if (!body_) return;
    body_->SetType(toBox2D(type));
    // SetType recomputes the mass from the shapes, so a set mass is applied again.
    applyMass();
    rebuildColumnJoint();
    countSweep();
}

float Rigidbody2D::mass() const {
    if (body_) return body_->GetMass();
    return def_.useAutoMass ? 0 : def_.mass;
}

void Rigidbody2D::setMass(float kilograms) {
    def_.mass = std::isfinite(kilograms) && kilograms > kMinMass ? kilograms : kMinMass;
    def_.useAutoMass = false;
    applyMass();
}

void Rigidbody2D::setUseAutoMass(bool autoMass) {
    def_.useAutoMass = autoMass;
    applyMass();
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    def_.freezeRotation = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);  // also stops any turning
    // SetFixedRotation also resets the mass data.
    applyMass();
}

void Rigidbody2D::setCollisionDetection(CollisionDetection mode) {
    def_.collisionDetection = mode;
    if (!body_) return;
    // A bullet is swept against other dynamic bodies too, not just static and kinematic ones.
    body_->SetBullet(mode == CollisionDetection::Continuous);
    countSweep();
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return def_.velocity;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
    if (!finite(velocity)) {
        logWarning("Rigidbody2D on \"" + gameObject().name() + "\": ignored a non-finite velocity");
        return;
    }
    // Kept for a body made later; velocity() reads the live body once there is one.
    def_.velocity = velocity;
    if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() / kDegToRad : def_.angularVelocity;
}

// An impulse of 4 on 2 kg adds 2 units per second at once; a force of 4 over a 0.02 s step adds
// 0.04. Without a dynamic body the call is dropped, not stored.
void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (!finite(force)) {
        logWarning("Rigidbody2D on \"" + gameObject().name() + "\": ignored a non-finite force");
        return;
    }
    const b2Vec2 f(force.x, force.y);
    if (mode == ForceMode::Impulse)
        body_->ApplyLinearImpulseToCenter(f, true);
    else
        body_->ApplyForceToCenter(f, true);
}

// After game code moves the Transform, this still gives the body's old place until the next sync.
Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    return {body_->GetPosition().x, body_->GetPosition().y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() / kDegToRad : transform().rotationZ();
}

bool Rigidbody2D::isAwake() const {
    return isSimulated() && body_->IsAwake();
}

void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

// Box2D also zeroes the velocity and pending forces of a body put to sleep.
void Rigidbody2D::sleep() {
    if (body_) body_->SetAwake(false);
}

bool Rigidbody2D::isSimulated() const {
    return body_ && body_->IsEnabled();
}

}  // namespace engine
