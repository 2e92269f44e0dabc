#pragma once
// One Box2D world per scene, in world units (1 unit = 100 sprite pixels by the sprite convention).
//
// Rigidbody2D and Collider2D components own their Box2D bodies and fixtures; the world keeps a list of
// them so that one step can (1) carry over any Transform that game code moved since the last step,
// (2) step Box2D, (3) write the bodies' poses back to their Transforms and (4) deliver the contacts that
// began. Box2D's continuous pass runs only while some moving body is not Bounded (see Rigidbody2D.h):
// pieces that keep to their column at a bounded speed need no sweeping, and the pass was most of a
// landing step. Contacts are only collected inside Box2D's callbacks and delivered after the step, so
// the handlers may create, destroy or deactivate objects freely. Main thread only; same inputs give the
// same results (nothing here is ordered by address).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneExtension.h"

class b2World;
class b2Body;

namespace engine {

class Scene;
class Collider2D;
class Rigidbody2D;

/// A scene's extension (see SceneExtension.h): the engine steps it after the scene's FixedUpdate hooks.
class PhysicsWorld final : public SceneExtension {
public:
    /// The world of `scene`, made on first use (a body or collider joining it makes it).
    static PhysicsWorld& of(Scene& scene);
    /// The world of `scene`, or nullptr when nothing in it has needed one yet.
    static PhysicsWorld* find(const Scene& scene);

    explicit PhysicsWorld(Scene& scene);
    /// Components that outlive the world (an object moved to another scene) are told to let go of it.
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances the world by one fixed step of `seconds` (ignored unless positive), writes the bodies
    /// back to their Transforms, then reports the contacts it began.
    void step(float seconds);
    void fixedStep(float seconds) override { step(seconds); }

    /// Gravity in world units per second squared; (0, -9.81) unless changed.
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    /// The collider under `point` (world units): of several, the one nearest the camera (smallest world
    /// z), then the earliest made. nullptr when none. Only active, enabled colliders count, triggers
    /// included. Transforms moved since the last step are carried over first.
    Collider2D* overlapPoint(Vec2 point);
    /// Every collider under `point`, in the order of overlapPoint, into `out` (cleared first); returns
    /// how many.
    std::size_t overlapPointAll(Vec2 point, std::vector<Collider2D*>& out);

    /// Carries Transforms moved by game code over to their bodies and colliders; step and the queries
    /// call it, so others rarely need to.
    void syncFromTransforms();

    Scene& scene() const { return scene_; }
    b2World& world() { return *world_; }
    /// Bodies and colliders currently in this world (for tests and dumps).
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    /// Whether the next step runs Box2D's continuous pass: some dynamic or kinematic body is not Bounded.
    bool sweeping() const { return sweptBodies_ > 0; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class ContactListener;
    class ColumnFilter;

    struct ContactEvent {
        Ref<Collider2D> a, b;
        Vec2 velocityA, velocityB;  // at the contact point, as the contact began
        bool trigger;
    };
    struct Hit {
        Collider2D* collider;
        float z;
        std::uint64_t order;
    };

    void add(Rigidbody2D& body);
    void remove(Rigidbody2D& body);
    void add(Collider2D& collider);
    void remove(Collider2D& collider);
    /// A static body without shapes, the other end of the column joints.
    b2Body& ground();
    /// Wakes the bodies touching `body`: Box2D would leave them asleep where it was after a teleport.
    static void wakeTouching(b2Body& body);
    std::uint64_t nextColliderOrder() { return ++colliderOrder_; }
    void deliverContacts();

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactListener> listener_;
    std::unique_ptr<ColumnFilter> filter_;
    b2Body* ground_ = nullptr;
    // Pooled: a cascade's refills take the lists past the size the settled board gave them.
    PooledVector<Rigidbody2D*> bodies_;  // creation order
    PooledVector<Collider2D*> colliders_;
    std::vector<ContactEvent> events_;      // filled during a step
    std::vector<ContactEvent> delivering_;  // being handed out; swapped with events_
    std::vector<Hit> hits_;
    std::vector<Collider2D*> firstHit_;
    std::uint64_t colliderOrder_ = 0;
    int sweptBodies_ = 0;  // moving bodies that are not Bounded
    static constexpr std::uint64_t kNeverSynced = ~std::uint64_t{0};
    std::uint64_t syncedStamp_ = kNeverSynced;  // Transform::latestStamp() at the last look at every pose
};

/// The physics of the active scene, as the game calls it.
class Physics2D {
public:
    /// See PhysicsWorld::overlapPoint; nullptr when the active scene has no physics.
    static Collider2D* OverlapPoint(Vec2 point);
    static std::size_t OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out);
    static Vec2 gravity();
    static void setGravity(Vec2 gravity);
};

}  // namespace engine
