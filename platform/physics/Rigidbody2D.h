#pragma once
// Rigidbody2D: puts its object under its scene's physics. The Box2D body is made when the component is
// first enabled, at the object's world position and z rotation; it leaves the simulation (and the point
// queries) while the component or its object is inactive, and is removed on OnDestroy. Colliders on
// the same object are its shapes.
//
// After each step the body's pose is written to the Transform. When game code moves the Transform
// between steps the body is moved there before the next step (keeping its velocity), so a teleport
// wins and the physics never pulls the object back.
//
// freezePositionX keeps the body in its column: a wheel joint to a static ground body along the world
// y axis takes up every sideways push inside the solver, so contacts share their impulses as if the
// body had no sideways freedom; the solver's round-off is then snapped away after the step. Pinning
// the position after the step alone would let the solver treat the body as free sideways and bleed
// the neighbours' pushes into nothing. Two bodies in columns further apart than their shapes reach are
// never paired by the world at all, as they can never touch.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;
class b2Joint;

namespace engine {

class PhysicsWorld;
class Collider2D;

enum class BodyType { Dynamic, Kinematic, Static };
/// How a body is kept from passing through what lies in its way. Continuous also sweeps it against
/// other moving bodies (Box2D "bullet"); Discrete sweeps it against static and kinematic ones only.
/// Bounded is never swept: at the end of every step its speed is held down so that the next step, its
/// gravity included, moves it no further than its smallest shape's inner radius, so its centre can
/// never cross the surface of what it meets (a force or a velocity set between steps is held only at
/// the end of the next one). While every moving body of a world is Bounded, the world skips Box2D's
/// continuous pass altogether, the dearest part of a step full of falling bodies.
enum class CollisionDetection { Discrete, Continuous, Bounded };
/// Force: newtons, spread over the next step. Impulse: newton-seconds, an instant change of momentum.
enum class ForceMode { Force, Impulse };

/// How a body starts; every value can be changed later through the setters.
struct BodyDef {
    BodyType type = BodyType::Dynamic;
    float gravityScale = 1;
    float mass = 1;  // kilograms; with useAutoMass the colliders' density and area decide
    bool useAutoMass = false;
    float drag = 0;  // linear damping, per second
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool freezePositionX = false;  // only moves vertically, in the column where it was placed
    CollisionDetection collisionDetection = CollisionDetection::Discrete;
    Vec2 velocity;              // world units per second
    float angularVelocity = 0;  // degrees per second, counter-clockwise
};

class Rigidbody2D final : public Component {
public:
    explicit Rigidbody2D(BodyDef def = {});
    ~Rigidbody2D() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    BodyType bodyType() const { return def_.type; }
    void setBodyType(BodyType type);
    float gravityScale() const { return def_.gravityScale; }
    /// Mass in kilograms: the set one, or with auto mass the one the colliders give (0 before the body
    /// exists).
    float mass() const;
    /// Sets the mass (at least 0.0001 kg) and turns auto mass off.
    void setMass(float kilograms);
    bool useAutoMass() const { return def_.useAutoMass; }
    void setUseAutoMass(bool autoMass);
    float drag() const { return def_.drag; }
    float angularDrag() const { return def_.angularDrag; }
    bool freezeRotation() const { return def_.freezeRotation; }
    void setFreezeRotation(bool freeze);
    bool freezePositionX() const { return def_.freezePositionX; }
    CollisionDetection collisionDetection() const { return def_.collisionDetection; }
    void setCollisionDetection(CollisionDetection mode);

    /// World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    /// Pushes a dynamic body through its centre of mass; takes effect in the next step. Other body
    /// types, a missing body and non-finite values are ignored.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);

    /// The body's world position and z rotation in degrees (the Transform's before the body exists).
    Vec2 position() const;
    float rotation() const;
    /// True while the body is simulated and not asleep.
    bool isAwake() const;
    void wakeUp();
    void sleep();
    /// True while the body exists and takes part in the simulation.
    bool isSimulated() const;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    void createBody();
    void destroyBody();
    /// Box2D recomputes mass from density whenever shapes or flags change; this puts the set mass back.
    void applyMass();
    void rebuildColumnJoint();
    void syncFromTransform();
    /// After a step of `seconds`: a Bounded body's speed held to its bound (see CollisionDetection).
    void holdSpeed(float seconds);
    /// The smallest inner radius of the body's solid shapes (a circle's radius, a polygon's distance
    /// from its centroid to its nearest side), world units; infinite without any.
    float innerRadius() const;
    /// Keeps the world's count of bodies that need Box2D's continuous pass.
    void countSweep();
    void writeToTransform();
    void forgetWorld();
    void recordTransformPose();

    BodyDef def_;
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Joint* columnJoint_ = nullptr;
    float columnX_ = 0;
    Vec2 bodyPosition_;       // the body's pose when last written to or read from the Transform
    float bodyAngle_ = 0;     // radians
    Vec2 transformPosition_;  // the Transform's pose as it read back after that
    float transformAngle_ = 0;
    std::uint64_t seenStamp_ = 0;  // Transform::chainStamp when the pose was last compared
    bool awakeAtWrite_ = true;     // the body was awake when its pose was last written back
    bool countedSwept_ = false;    // counted in the world's bodies that need the continuous pass
    bool warnedBadPose_ = false;
};

}  // namespace engine
