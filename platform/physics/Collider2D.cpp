/*
 * Keeps one Box2D fixture in step with a collider component. Enabling attaches it, either to the
 * body of a Rigidbody2D on the same object or to a static body of its own; disabling or destroying
 * detaches it. The subclass supplies scaled measurements through shapeFor, used both to create the
 * fixture and to reshape it. Settings are stored in members and passed on only while a fixture
 * exists; otherwise they take effect on the next attach. syncFromTransform follows later changes
 * of scale and pose.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {
namespace {

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

Collider2D::Collider2D(Vec2 offset) : offset_(finite(offset) ? offset : Vec2{}) {}

Collider2D::~Collider2D() = default;  // the fixture went in OnDisable/OnDestroy, or with its world

// Values not above kMinExtent, and NaN or infinity, come out as kMinExtent.
float Collider2D::extent(float v) {
    return std::isfinite(v) && v > kMinExtent ? v : kMinExtent;
}

void Collider2D::OnEnable() {
    attach();
}
void Collider2D::OnDisable() {
    detach();
}
void Collider2D::OnDestroy() {
    detach();
}

bool Collider2D::isSimulated() const {
    return fixture_ && fixture_->GetBody()->IsEnabled();
}

bool Collider2D::overlapPoint(Vec2 point) const {
    return isSimulated() && finite(point) && fixture_->TestPoint(b2Vec2(point.x, point.y));
}

void Collider2D::setOffset(Vec2 offset) {
    if (!finite(offset)) {
        logWarning(typeName() + " on \"" + gameObject().name() + "\": ignored a non-finite offset");
        return;
    }
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setFriction(float friction) {
    friction_ = std::isfinite(friction) && friction > 0 ? friction : 0;
    if (!fixture_) return;
    fixture_->SetFriction(friction_);
    // Box2D stores the mixed friction in each contact, so existing ones would keep the old value.
    resetContactMaterials();
}

void Collider2D::setDensity(float density) {
    density_ = std::isfinite(density) && density > 0 ? density : 0;
    if (!fixture_) return;
    fixture_->SetDensity(density_);
    // SetDensity alone leaves the body's mass as it was.
    if (rigidbody_) rigidbody_->applyMass();
}

void Collider2D::setTrigger(bool trigger) {
    trigger_ = trigger;
    if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::shapeChanged() {
    if (fixture_) reshape();
}

void Collider2D::attach() {
    if (fixture_) return;
    Rigidbody2D* rigidbody = gameObject().get<Rigidbody2D>();
    if (rigidbody && rigidbody->body_) {
        world_ = rigidbody->world_;
        rigidbody_ = rigidbody;
        createFixture(*rigidbody->body_);
        rigidbody_->applyMass();
    } else {
        // Also reached when a Rigidbody2D is present but has no body yet.
        world_ = &PhysicsWorld::of(gameObject().scene());
        const Vec3 p = transform().position();
        const float angle = transform().rotationZ();
        b2BodyDef def;
        def.type = b2_staticBody;
        // A non-finite pose is not passed on, so the body then starts at the origin.
        if (finite(p.xy()) && std::isfinite(angle)) {
            def.position.Set(p.x, p.y);
            def.angle = angle * kDegToRad;
        }
        ownBody_ = world_->world().CreateBody(&def);
        ownPosition_ = p.xy();
        ownAngle_ = angle;
        createFixture(*ownBody_);
    }
    order_ = world_->nextColliderOrder();
    world_->add(*this);
}

void Collider2D::createFixture(b2Body& body) {
    // Remembered so that syncFromTransform can tell when the scale has changed.
    builtScale_ = transform().lossyScale();
    const Shape shape = shapeFor({builtScale_.x, builtScale_.y});
    b2CircleShape circle;
    b2PolygonShape box;
    b2Shape& target = shape.circle ? static_cast<b2Shape&>(circle) : box;
    applyShape(shape, target);
    b2FixtureDef def;
    def.shape = &target;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.density = density_;
    def.isSensor = trigger_;
    // Leads from a fixture back to its collider.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    // Box2D clones the shape, so the local ones may go out of scope.
    fixture_ = body.CreateFixture(&def);
}

void Collider2D::applyShape(const Shape& shape, b2Shape& target) {
    if (target.GetType() == b2Shape::e_circle) {
        auto& circle = static_cast<b2CircleShape&>(target);
        circle.m_p.Set(shape.center.x, shape.center.y);
        circle.m_radius = shape.radius;
    } else {
        static_cast<b2PolygonShape&>(target).SetAsBox(shape.halfSize.x, shape.halfSize.y,
                                                      b2Vec2(shape.center.x, shape.center.y), 0);
    }
}

void Collider2D::detach() {
    if (!fixture_) return;
    // Done while world_ and the fixture are still there.
    world_->remove(*this);
    if (ownBody_) {
        world_->world().DestroyBody(ownBody_);  // takes the fixture with it
        ownBody_ = nullptr;
    } else {
        fixture_->GetBody()->DestroyFixture(fixture_);
    }
    fixture_ = nullptr;
    Rigidbody2D* rigidbody = std::exchange(rigidbody_, nullptr);
    world_ = nullptr;
    // Comes last, so that the mass is worked out without the fixture just removed.
    if (rigidbody) rigidbody->applyMass();
}

// Lets go of the fixture without destroying it, unlike detach, but still removes the collider from
// the world.
void Collider2D::dropFixture() {
    if (world_) world_->remove(*this);
    fixture_ = nullptr;
    rigidbody_ = nullptr;
    world_ = nullptr;
}

// Clears the links without calling into the world or Box2D; a later detach then finds no fixture
// and returns at once.
void Collider2D::forgetWorld() {
    fixture_ = nullptr;
    ownBody_ = nullptr;
    rigidbody_ = nullptr;
    world_ = nullptr;
}

void Collider2D::reshape() {
    builtScale_ = transform().lossyScale();
    const Shape shape = shapeFor({builtScale_.x, builtScale_.y});
    // Edits the live shape in place, so the fixture and the collider's order stay the same.
    applyShape(shape, *fixture_->GetShape());
    // Re-placing the body at its own pose refreshes the shape's bounds in the broad phase; a sleeping
    // body is woken so its contacts see the new size.
    b2Body* body = fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    body->SetAwake(true);
    PhysicsWorld::wakeTouching(*body);
    // Pairs with distant columns are left out by the shapes' reach, which has just changed.
    if (rigidbody_ && rigidbody_->columnJoint_) fixture_->Refilter();
    // Mass depends on the shape's area, which may have changed.
    if (rigidbody_) rigidbody_->applyMass();
}

void Collider2D::resetContactMaterials() {
    for (b2ContactEdge* edge = fixture_->GetBody()->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        // The list covers the whole body, whose other fixtures may have contacts too.
        if (contact->GetFixtureA() != fixture_ && contact->GetFixtureB() != fixture_) continue;
        contact->ResetFriction();
        contact->ResetRestitution();
    }
}

void Collider2D::syncFromTransform() {
    const std::uint64_t stamp = transform().chainStamp();
    if (stamp == seenStamp_) return;  // nothing above or at this object moved since the last look
    seenStamp_ = stamp;
    // Scale matters for both kinds of body; the pose below matters only for an own static body.
    if (transform().lossyScale() != builtScale_) reshape();
    if (!ownBody_) return;
    const Vec3 p = transform().position();
    const float angle = transform().rotationZ();
    if (p.x == ownPosition_.x && p.y == ownPosition_.y && angle == ownAngle_) return;
    // Stored even when not finite, so an unchanged infinite pose stops at the comparison next
    // time; the body stays where it was.
    ownPosition_ = p.xy();
    ownAngle_ = angle;
    if (!finite(p.xy()) || !std::isfinite(angle)) return;
    ownBody_->SetTransform(b2Vec2(p.x, p.y), angle * kDegToRad);
    PhysicsWorld::wakeTouching(*ownBody_);
}

}  // namespace engine
