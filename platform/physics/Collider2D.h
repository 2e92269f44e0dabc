#pragma once
// Collider2D: a shape of its object in the scene's physics, used for contacts and point queries. It
// belongs to the Rigidbody2D on the same object; without one it sits on a static body of its own that
// follows the Transform (a floor, a wall). Sizes are in the object's local units and follow its world
// scale; a shape never shrinks below 0.005 world units, so a scale of 0 cannot break the solver.
// The shape exists while the collider is active and enabled.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    /// Centre of the shape in the object's local units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    /// Friction coefficient, 0 and up (0.4 unless changed).
    float friction() const { return friction_; }
    void setFriction(float friction);
    /// Restitution 0 (no bounce) to 1 (full bounce).
    float bounciness() const { return bounciness_; }
    /// Kilograms per square world unit; weighs only with Rigidbody2D auto mass.
    float density() const { return density_; }
    void setDensity(float density);
    /// A trigger reports OnTriggerEnter2D and blocks nothing.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    /// The body this collider is a shape of, or nullptr when it stands on its own.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    /// True while the shape takes part in the simulation and the queries.
    bool isSimulated() const;
    /// Whether the world point lies inside the shape (false while it is not simulated).
    bool overlapPoint(Vec2 point) const;

protected:
    /// `offset` in local units; a non-finite one is taken as (0, 0).
    explicit Collider2D(Vec2 offset);

    /// A shape in the body's frame, already scaled to world units.
    struct Shape {
        bool circle = true;
        Vec2 center;
        float radius = 0;  // circle
        Vec2 halfSize;     // box
    };
    /// The shape for the object's world scale `scale`.
    virtual Shape shapeFor(Vec2 scale) const = 0;
    /// Subclasses call this when their size changes.
    void shapeChanged();
    static constexpr float kMinExtent = 0.005f;
    /// `v` if it is a usable extent, else the smallest one.
    static float extent(float v);

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    void attach();
    void detach();
    /// The shape's Box2D body and the Rigidbody2D were destroyed together; forget the fixture.
    void dropFixture();
    void forgetWorld();
    void createFixture(b2Body& body);
    /// Writes `shape` into a Box2D circle or polygon of the matching kind.
    static void applyShape(const Shape& shape, b2Shape& target);
    /// Reshapes the fixture in place, keeping its contacts (no second enter event).
    void reshape();
    void resetContactMaterials();
    void syncFromTransform();

    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
    bool trigger_ = false;

    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body when there is no Rigidbody2D
    Vec3 builtScale_;
    Vec2 ownPosition_;             // Transform pose the own body was last placed at
    std::uint64_t seenStamp_ = 0;  // Transform::chainStamp when scale and pose were last compared
    float ownAngle_ = 0;
    std::uint64_t order_ = 0;  // creation order, breaks ties in queries
};

}  // namespace engine
