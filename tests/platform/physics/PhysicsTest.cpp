/*
 * Drops circles onto floors in a real Box2D world and checks where they land, what their
 * components hear and what point queries find. Each test builds its scene from makeFloor and
 * makePiece, runs a fixed number of frames, then compares transforms, bodies and recorded events.
 * Transforms and bodies feed each other: the simulation writes poses back to transforms, and a
 * transform changed by game code moves or resizes its body. A frame advances the physics by one
 * step of 1/60 s, which the expected speeds and frame counts rely on.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Runtime.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

constexpr float kRadius = 0.4f;
constexpr float kFloorTop = 0.5f;
constexpr float kRestY = kFloorTop + kRadius;  // a circle resting on the floor
constexpr float kSettle = 0.03f;               // Box2D's contact skin and slop

// Records what its object is told, by name instead of by pointer, so that the record stays
// readable after the other object is destroyed. When its own object will be destroyed too, the
// names are also copied to a list owned by the test, which must outlive this component.
struct Heard : Component {
    explicit Heard(std::vector<std::string>* outliving = nullptr) : outliving_(outliving) {}
    std::vector<std::string> collisions;
    std::vector<Vec2> velocities;
    std::vector<std::string> triggers;
    void OnCollisionEnter2D(const Collision2D& c) override {
        collisions.push_back(c.gameObject ? c.gameObject->name() : "<gone>");
        velocities.push_back(c.relativeVelocity);
        if (outliving_) outliving_->push_back(collisions.back());
    }
    void OnTriggerEnter2D(Collider2D& other) override { triggers.push_back(other.gameObject().name()); }

private:
    std::vector<std::string>* outliving_;  // for tests whose object is destroyed
};

// A piece held to its column: it can neither turn nor move sideways, so tests may compare its x
// exactly.
BodyDef pieceDef() {
    BodyDef def;
    def.freezeRotation = true;
    def.freezePositionX = true;
    return def;
}

// The floor has a collider and no Rigidbody2D, so it stays where its transform puts it. Tests look
// for the name "root" in the recorded events and through find, so it must not change.
GameObject& makeFloor(Scene& scene, float y = 0) {
    GameObject& floor = scene.create("root");
    floor.transform().setPosition({0, y, 0});  // a box 1 unit high: its top is 0.5 above y
    floor.add<BoxCollider2D>(Vec2{20, 1});
    return floor;
}

// Tests expect the name "fruit" in the recorded events. The z of -1 puts a piece nearer the camera
// than the floor at 0, which matters to point queries.
GameObject& makePiece(Scene& scene, Vec2 at, BodyDef def = pieceDef(), GameObject* parent = nullptr) {
    GameObject& piece = scene.create("fruit", parent);
    piece.transform().setPosition({at.x, at.y, -1});
    piece.add<Rigidbody2D>(def);
    piece.add<CircleCollider2D>(kRadius);
    return piece;
}

// The object must have a Rigidbody2D, since the pointer is dereferenced unchecked; a floor from
// makeFloor has none.
Rigidbody2D& bodyOf(GameObject& object) {
    return *object.get<Rigidbody2D>();
}
Vec3 at(GameObject& object) {
    return object.transform().position();
}

// Whether Box2D holds a contact (touching or not) between the two objects' shapes.
bool paired(GameObject& a, GameObject& b, bool touchingOnly = false) {
    for (b2Contact* c = PhysicsWorld::of(a.scene()).world().GetContactList(); c; c = c->GetNext()) {
        // The user data is only compared as an address and never followed, so a body that belongs
        // to no Rigidbody2D simply fails to match.
        const Rigidbody2D* bodyA =
            reinterpret_cast<Rigidbody2D*>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
        const Rigidbody2D* bodyB =
            reinterpret_cast<Rigidbody2D*>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
        // Box2D may hold the two shapes in either order, so both are tried.
        const bool between =
            (bodyA == &bodyOf(a) && bodyB == &bodyOf(b)) || (bodyA == &bodyOf(b) && bodyB == &bodyOf(a));
        if (between && (!touchingOnly || c->IsTouching())) return true;
    }
    return false;
}

GameObject* objectAt(Vec2 point) {
    Collider2D* hit = Physics2D::OverlapPoint(point);
    return hit ? &hit->gameObject() : nullptr;
}

}  // namespace

TEST_F(EngineTest, APieceFallsOntoRootComesToRestAndBothHearTheContactOnce) {
    GameObject& floor = makeFloor(scene());
    Heard& floorHeard = floor.add<Heard>();
    GameObject& piece = makePiece(scene(), {1, 3});
    Heard& pieceHeard = piece.add<Heard>();

    // Three seconds: the fall of 2.1 units takes about 0.65 s, and Box2D puts a body to sleep
    // after half a second at rest, so the piece has time for both.
    frames(180);

    EXPECT_NEAR(at(piece).y, kRestY, kSettle);
    EXPECT_FLOAT_EQ(at(piece).y, bodyOf(piece).position().y);
    EXPECT_FALSE(bodyOf(piece).isAwake());
    ASSERT_EQ(pieceHeard.collisions, std::vector<std::string>{"root"});
    ASSERT_EQ(floorHeard.collisions, std::vector<std::string>{"fruit"});
    // Dropped from 2.1 units above its rest: it hit at about 6.4 units/s, downwards as the piece sees it.
    EXPECT_NEAR(pieceHeard.velocities[0].y, -std::sqrt(2 * 9.81f * (3 - kRestY)), 0.3f);
    // Each side gets the velocity as seen from itself, so the two differ only in sign.
    EXPECT_NEAR(floorHeard.velocities[0].y, -pieceHeard.velocities[0].y, 1e-5f);
}

TEST_F(EngineTest, AColumnOfSevenStacksInPlaceOnlyWhenHeldToItsColumn) {
    struct Case {
        bool freeze;
        bool staysInColumn;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.freeze ? "frozen" : "free");
        makeFloor(scene());
        BodyDef def = pieceDef();
        def.freezePositionX = def.freezeRotation = c.freeze;
        def.velocity = {1.5f, 0};  // sideways kicks and spin that a free body would follow
        def.angularVelocity = 200;
        std::vector<GameObject*> column;
        // Rows start 0.9 apart, a little more than the 0.8 of a circle's width, so no two overlap
        // before they fall.
        for (int row = 0; row < 7; ++row)
            column.push_back(&makePiece(scene(), {-1.33f, 6.5f + row * 0.9f}, def));

        frames(300);

        bool allInColumn = true;
        for (int row = 0; row < 7; ++row) {
            const Vec3 p = at(*column[row]);
            // Exact comparison is meant here: a frozen body must not drift by even a rounding
            // error, although it was given sideways speed and spin.
            allInColumn = allInColumn && p.x == -1.33f && column[row]->transform().rotationZ() == 0;
            if (!c.freeze) continue;
            // Each circle sits on the one below, pressed in by no more than Box2D's resting overlap.
            if (row == 0)
                EXPECT_NEAR(p.y, kRestY, kSettle);
            else
                EXPECT_NEAR(p.y - at(*column[row - 1]).y, 2 * kRadius - 0.01f, 0.01f) << "row " << row;
            EXPECT_FALSE(bodyOf(*column[row]).isAwake()) << "row " << row;
        }
        EXPECT_EQ(allInColumn, c.staysInColumn);
        // The next case builds its own floor and column in the same scene, so this one's must be
        // gone first.
        scene().destroyAll();
    }
}

TEST_F(EngineTest, PointQueriesFindTheNearestColliderUnderThePointAndNothingElse) {
    BodyDef still;
    still.gravityScale = 0;
    makeFloor(scene());
    GameObject& left = makePiece(scene(), {-1, 3}, still);
    GameObject& right = makePiece(scene(), {1, 3}, still);
    GameObject& front = makePiece(scene(), {1.2f, 3}, still);  // overlaps `right`, nearer the camera
    front.transform().setPosition({1.2f, 3, -2});
    // One frame brings the moved transforms to their bodies. Running many would spoil the layout,
    // because the two overlapping circles are free and push each other apart.
    frames(1);

    struct Case {
        Vec2 point;
        GameObject* expected;
    };
    // The left circle reaches from -1.4 to -0.6, so -1.39 is inside and -1.41 is just outside. At
    // 1.1 both right-hand circles lie under the point, and the one at z -2 wins over the one at z
    // -1.
    for (Case c : {Case{{-1, 3}, &left},
                   {{-1.39f, 3}, &left},
                   {{-1.41f, 3}, nullptr},
                   {{0.7f, 3}, &right},
                   {{1.1f, 3}, &front},
                   {{0, 0.2f}, scene().find("root")},
                   {{0, 1.5f}, nullptr},
                   {{0, 30}, nullptr}}) {
        EXPECT_EQ(objectAt(c.point), c.expected) << c.point.x << ", " << c.point.y;
    }
    std::vector<Collider2D*> all;
    // The full query returns the number of hits and lists them nearest to the camera first.
    ASSERT_EQ(Physics2D::OverlapPointAll({1.1f, 3}, all), 2u);
    EXPECT_EQ(&all[0]->gameObject(), &front);
    EXPECT_EQ(&all[1]->gameObject(), &right);
}

TEST_F(EngineTest, MovingATransformCarriesItsBodyAlongWithoutBeingPulledBack) {
    GameObject& board = scene().create("board");
    GameObject& floor = makeFloor(scene());
    GameObject& piece = makePiece(scene(), {0, 3}, pieceDef(), &board);
    GameObject& rider = makePiece(scene(), {0, 4});
    frames(180);
    // The body must be asleep here, so that the move below also shows that changing a transform
    // wakes it.
    ASSERT_FALSE(bodyOf(piece).isAwake());

    piece.transform().setPosition({2, 5, -1});  // game code teleports the lower piece to another column
    frames(1);
    EXPECT_NEAR(bodyOf(piece).position().x, 2, 1e-6f);
    // One step of gravity has already acted, about 9.81 / 3600 = 0.003 units, hence the wider
    // tolerance than for x.
    EXPECT_NEAR(bodyOf(piece).position().y, 5, 0.01f);
    frames(180);
    EXPECT_EQ(at(piece).x, 2);
    EXPECT_NEAR(at(piece).y, kRestY, kSettle);
    EXPECT_NEAR(at(rider).y, kRestY, kSettle) << "the piece it rested on left; it fell";

    board.transform().setPosition({-1, 0, 0});  // moving the parent moves the child's body too
    floor.transform().setPosition({0, -1, 0});  // and a static collider follows its object
    frames(180);
    // The piece stood at x 2 under a parent at 0; with the parent at -1 it stands at 1. The
    // floor's top went down from 0.5 to -0.5 at the same time, which sets the heights below.
    EXPECT_EQ(bodyOf(piece).position().x, 1);
    EXPECT_NEAR(at(piece).y, kRestY - 1, kSettle);
    EXPECT_NEAR(at(rider).y, kRestY - 1, kSettle);
}

TEST_F(EngineTest, HandlersMayDestroyBothSidesOfAContact) {
    // Both pieces do this to the same floor, so the floor is passed to Destroy a second time when
    // it is already marked.
    struct DestroyBoth : Component {
        void OnCollisionEnter2D(const Collision2D& c) override {
            Destroy(gameObject());
            if (c.gameObject) Destroy(*c.gameObject);
        }
    };
    Ref<GameObject> floor = makeFloor(scene());
    // The floor's own record goes away with the floor, so the names are kept here as well.
    std::vector<std::string> floorHeard;
    floor->add<Heard>(&floorHeard);
    // Both land in the same step, so the second contact is handed out after the floor was marked for removal.
    Ref<GameObject> left = makePiece(scene(), {-1, 1.5f});
    Ref<GameObject> right = makePiece(scene(), {1, 1.5f});
    left->add<DestroyBoth>();
    right->add<DestroyBoth>();

    frames(60);

    EXPECT_EQ(floorHeard, (std::vector<std::string>{"fruit", "fruit"}));
    EXPECT_FALSE(floor);
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
    EXPECT_EQ(PhysicsWorld::of(scene()).bodyCount(), 0u);
    EXPECT_EQ(PhysicsWorld::of(scene()).colliderCount(), 0u);
    // Further steps would trip over a body or contact that still pointed at a removed object.
    frames(2);
}

TEST_F(EngineTest, AnObjectSwitchedOffInAHandlerHearsNothingAndLeavesTheSimulation) {
    // The floor switches the piece off while their contact is being reported. The piece's own
    // report comes after that and has to be dropped, because the piece is inactive by then.
    struct SwitchOther : Component {
        void OnCollisionEnter2D(const Collision2D& c) override {
            if (c.gameObject) c.gameObject->setActive(false);
        }
    };
    GameObject& floor = makeFloor(scene());
    floor.add<SwitchOther>();
    GameObject& piece = makePiece(scene(), {0, 2});
    Heard& heard = piece.add<Heard>();

    frames(60);

    EXPECT_FALSE(piece.activeInHierarchy());
    EXPECT_TRUE(heard.collisions.empty());
    const float y = at(piece).y;
    frames(30);
    EXPECT_EQ(at(piece).y, y) << "an inactive body does not fall";
    EXPECT_EQ(Physics2D::OverlapPoint({0, y}), nullptr);
}

TEST_F(EngineTest, SwitchingABodyOffTakesItOutOfTheStackAndTheQueries) {
    makeFloor(scene());
    GameObject& lower = makePiece(scene(), {0, 1});
    GameObject& upper = makePiece(scene(), {0, 2});
    frames(180);
    const float lowerY = at(lower).y;
    ASSERT_EQ(objectAt({0, lowerY}), &lower);

    struct Case {
        const char* how;
        void (*off)(GameObject&);
        void (*on)(GameObject&);
    };
    for (Case c :
         {Case{"object", [](GameObject& o) { o.setActive(false); }, [](GameObject& o) { o.setActive(true); }},
          Case{"body", [](GameObject& o) { bodyOf(o).setEnabled(false); },
               [](GameObject& o) { bodyOf(o).setEnabled(true); }}}) {
        SCOPED_TRACE(c.how);
        // Puts the upper piece back on top of the lower one, at 0.8 above its centre, so both
        // cases begin from the same stack.
        upper.transform().setPosition({0, lowerY + 2 * kRadius, -1});
        frames(60);
        const float offY = at(lower).y;
        c.off(lower);
        // No frame runs between the switch and the query, so switching off must take effect at
        // once.
        EXPECT_EQ(Physics2D::OverlapPoint({0, lowerY}), nullptr);
        frames(120);
        EXPECT_NEAR(at(upper).y, kRestY, kSettle) << "fell through the place of the switched-off piece";
        EXPECT_EQ(at(lower).y, offY);
        // The piece is moved while it is off. Switched on again, it must be found at the new place
        // before any frame runs, not where its body was last simulated.
        lower.transform().setPosition({0, 3, -1});
        c.on(lower);
        EXPECT_EQ(objectAt({0, 3}), &lower);
        frames(180);
        EXPECT_NEAR(at(lower).y, kRestY + 2 * kRadius, kSettle) << "back in play, it lands on the other";
        // Restores the order for the next case: the lower piece returns to its old height and the
        // upper one falls onto it, since both have just traded places.
        lower.transform().setPosition({0, lowerY, -1});
        upper.transform().setPosition({0, 5, -1});
        frames(180);
    }
}

TEST_F(EngineTest, ForcesAndImpulsesChangeVelocityByTheirSizeOverMassInOneStep) {
    struct Case {
        ForceMode mode;
        BodyType type;
        float mass;
        float push;
        float expectedSpeed;
    };
    // A force acts for one step: 60 / 2 mass / 60 steps a second = 0.5. An impulse is not scaled
    // by time: 3 / 3 mass = 1. A kinematic body ignores pushes.
    for (Case c : {Case{ForceMode::Force, BodyType::Dynamic, 1, 60, 1},
                   {ForceMode::Force, BodyType::Dynamic, 2, 60, 0.5f},
                   {ForceMode::Impulse, BodyType::Dynamic, 1, 3, 3},
                   {ForceMode::Impulse, BodyType::Dynamic, 3, 3, 1},
                   {ForceMode::Force, BodyType::Kinematic, 1, 60, 0}}) {
        // Without gravity the push is the only thing that changes the speed.
        PhysicsWorld::of(scene()).setGravity({0, 0});
        BodyDef def;
        def.type = c.type;
        def.mass = c.mass;
        GameObject& piece = makePiece(scene(), {0, 0}, def);
        frames(1);
        bodyOf(piece).AddForce({0, c.push}, c.mode);
        frames(1);
        EXPECT_NEAR(bodyOf(piece).velocity().y, c.expectedSpeed, 1e-4f);
        frames(1);
        EXPECT_NEAR(bodyOf(piece).velocity().y, c.expectedSpeed, 1e-4f) << "a push lasts one step";
        scene().destroyAll();
    }
}

TEST_F(EngineTest, MassIsTheSetOneOrTheCollidersAndSurvivesShapeAndFlagChanges) {
    // Box2D recomputes the mass from density after each of these; the set mass must come back.
    struct Case {
        const char* change;
        void (*apply)(Rigidbody2D&, CircleCollider2D&);
    };
    for (Case c : {Case{"radius", [](Rigidbody2D&, CircleCollider2D&s) { s.setRadius(0.7f); }},
                   {"density", [](Rigidbody2D&, CircleCollider2D&s) { s.setDensity(5); }},
                   {"rotation", [](Rigidbody2D&b, CircleCollider2D&) { b.setFreezeRotation(true); }},
                   {"type",
                    [](Rigidbody2D&b, CircleCollider2D&) {
                        // Box2D gives a kinematic body no mass, so the set mass has to be restored
                        // on the way back to dynamic.
                        b.setBodyType(BodyType::Kinematic);
                        b.setBodyType(BodyType::Dynamic);
                    }},
                   {"scale",
                    [](Rigidbody2D&b, CircleCollider2D&) {
                        b.transform().setLocalScale({3, 3, 1});
                        // Carries the new scale to the collider's shape right away, because the
                        // mass is checked without running a frame.
                        PhysicsWorld::of(b.gameObject().scene()).syncFromTransforms();
                    }},
                   {"second collider",
                    [](Rigidbody2D&b, CircleCollider2D&) { b.gameObject().add<BoxCollider2D>(); }}}) {
        SCOPED_TRACE(c.change);
        GameObject& piece = scene().create("fruit");
        Rigidbody2D& body = piece.add<Rigidbody2D>();
        CircleCollider2D& circle = piece.add<CircleCollider2D>(0.5f);
        body.setMass(3);
        c.apply(body, circle);
        EXPECT_FLOAT_EQ(body.mass(), 3);
        Destroy(piece);
        frames(1);
    }
    GameObject& piece = scene().create("fruit");
    Rigidbody2D& body = piece.add<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body.mass(), 1) << "a body without colliders weighs its set mass";
    CircleCollider2D& circle = piece.add<CircleCollider2D>(0.5f);
    body.setUseAutoMass(true);
    circle.setDensity(2);
    // With automatic mass the collider decides: density 2 times the area pi * 0.5 * 0.5 is about
    // 1.57, and the set mass no longer counts.
    EXPECT_NEAR(body.mass(), 2 * 3.14159265f * 0.25f, 1e-4f);
    body.setMass(-5);
    EXPECT_GT(body.mass(), 0);
}

TEST_F(EngineTest, ACollidersSizeFollowsTheWorldScaleWithoutASecondContact) {
    makeFloor(scene());
    GameObject& piece = makePiece(scene(), {0, 2});
    Heard& heard = piece.add<Heard>();
    frames(180);
    ASSERT_NEAR(at(piece).y, kRestY, kSettle);

    // The radius becomes 0.8, so the centre has to rise from 0.9 to 1.3. The new size must not
    // make the continuing contact with the floor count as a new one.
    piece.transform().setLocalScale({2, 2, 1});
    frames(120);
    EXPECT_NEAR(at(piece).y, kFloorTop + 2 * kRadius, kSettle) << "the grown circle stands taller";
    EXPECT_EQ(heard.collisions.size(), 1u);
    // The point is 0.75 from the centre, inside the grown radius of 0.8 and well outside the old
    // 0.4.
    EXPECT_EQ(objectAt({0.75f, at(piece).y}), &piece);
}

TEST_F(EngineTest, ColumnsFurtherApartThanTheirShapesNeverPairAndNearerOnesStillMeet) {
    struct Case {
        float apart;  // between the two columns; the circles are 2 * kRadius = 0.8 across
        bool meet;
    };
    // At 0.82 apart the gap is only 0.02, less than the margin Box2D adds around a shape's bounds,
    // so bounds alone would pair the two. At 0.6 they touch when the upper centre is sqrt(0.64 -
    // 0.36), about 0.53, above the lower one.
    for (Case c : {Case{0.82f, false}, Case{0.6f, true}}) {
        SCOPED_TRACE(c.apart);
        makeFloor(scene());
        GameObject& below = makePiece(scene(), {0, kRestY});
        GameObject& falling = makePiece(scene(), {c.apart, 3});
        Heard& heard = falling.add<Heard>();
        bool everPaired = false;
        // Checked after each frame, because a pair made while the piece falls past would be gone
        // again by the end.
        for (int i = 0; i < 180; ++i) {
            frames(1);
            everPaired = everPaired || paired(below, falling);
        }
        EXPECT_EQ(everPaired, c.meet);
        if (c.meet) {
            EXPECT_GT(at(falling).y, kRestY + 0.2f) << "it came to rest on the piece in the next column";
            EXPECT_EQ(heard.collisions, std::vector<std::string>{"fruit"});
        } else {
            EXPECT_NEAR(at(falling).y, kRestY, kSettle) << "it fell past to the floor";
            EXPECT_EQ(heard.collisions, std::vector<std::string>{"root"});
        }
        scene().destroyAll();
        frames(1);
    }
}

TEST_F(EngineTest, ABodyMovedOrGrownWithinReachOfAnotherColumnMeetsIt) {
    BodyDef weightless = pieceDef();
    weightless.gravityScale = 0;  // nothing moves them but the changes below
    GameObject& resting = makePiece(scene(), {0, 3}, weightless);
    GameObject& nudged = makePiece(scene(), {-0.82f, 3}, weightless);
    GameObject& grown = makePiece(scene(), {0.82f, 3}, weightless);
    frames(2);
    ASSERT_FALSE(paired(resting, nudged));
    ASSERT_FALSE(paired(resting, grown));

    // Changes too small to move either shape's bounds in the broad phase, each enough to reach.
    nudged.transform().setPosition({-0.78f, 3, -1});
    // The radii now add up to 0.4 + 0.45 = 0.85, more than the 0.82 between the centres. The
    // nudged circle needs only the old 0.8, as it has come to 0.78.
    grown.get<CircleCollider2D>()->setRadius(0.45f);
    frames(2);

    EXPECT_TRUE(paired(resting, nudged, true));
    EXPECT_TRUE(paired(resting, grown, true));
}

TEST_F(EngineTest, ATriggerReportsEntryAndStopsNothing) {
    GameObject& sensor = scene().create("zone");
    // The zone spans the piece's path at height 0, well above this test's lower floor, so the
    // piece has to fall right through it to land.
    sensor.add<BoxCollider2D>(Vec2{4, 0.2f}).setTrigger(true);
    Heard& zoneHeard = sensor.add<Heard>();
    makeFloor(scene(), -3);
    GameObject& piece = makePiece(scene(), {0, 2});
    Heard& heard = piece.add<Heard>();

    frames(180);

    // Entering the zone goes to the trigger lists of both sides and never to the collisions, which
    // hold the floor alone.
    EXPECT_EQ(heard.triggers, std::vector<std::string>{"zone"});
    EXPECT_EQ(zoneHeard.triggers, std::vector<std::string>{"fruit"});
    EXPECT_EQ(heard.collisions, std::vector<std::string>{"root"});
    EXPECT_NEAR(at(piece).y, -3 + kRestY, kSettle);
}

TEST_F(EngineTest, ACollidersBodyIsTheRigidbodyWhileThereIsOneAndItsOwnAfter) {
    makeFloor(scene());
    GameObject& piece = scene().create("fruit");
    piece.transform().setPosition({0, 3, 0});
    CircleCollider2D& circle = piece.add<CircleCollider2D>(kRadius);  // added before the body
    EXPECT_EQ(circle.attachedRigidbody(), nullptr);
    Rigidbody2D& body = piece.add<Rigidbody2D>(pieceDef());
    EXPECT_EQ(circle.attachedRigidbody(), &body);
    frames(60);
    const float y = at(piece).y;
    EXPECT_LT(y, 3) << "the collider fell with its body";

    // Only the body component is destroyed; the object and its collider stay. The removal takes
    // effect by the next frame, and the collider then stands on a body of its own.
    Destroy(body);
    frames(1);
    EXPECT_EQ(circle.attachedRigidbody(), nullptr);
    frames(60);
    EXPECT_NEAR(at(piece).y, y, 0.2f) << "without a body it stands still";
    GameObject& dropped = makePiece(scene(), {0, at(piece).y + 1.5f});
    frames(120);
    EXPECT_NEAR(at(dropped).y, at(piece).y + 2 * kRadius, kSettle) << "and others land on it";
}

TEST_F(EngineTest, AWorldThatGoesFirstLeavesItsComponentsSafe) {
    eng().registerScene("next", [](Scene&) {});
    GameObject& survivor = makePiece(scene(), {0, 0});
    Engine::current().dontDestroyOnLoad(survivor);
    makePiece(scene(), {0, 0});
    frames(2);
    // The old scene's physics world goes away here while the survivor's components live on. Until
    // they join another world, calls on the body must do nothing instead of reaching into the old
    // one.
    eng().loadSceneNow("next");
    EXPECT_FALSE(bodyOf(survivor).isSimulated());
    bodyOf(survivor).setVelocity({1, 1});
    bodyOf(survivor).AddForce({1, 1});
    survivor.setActive(false);
    survivor.setActive(true);  // joins the physics of the scene it lives in now
    EXPECT_TRUE(bodyOf(survivor).isSimulated());
    frames(2);
    Destroy(survivor);
    frames(1);
}

TEST_F(EngineTest, BadSizesAndNumbersNeitherCrashNorPoisonTheWorld) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    GameObject& flat = scene().create("root");
    flat.add<BoxCollider2D>(Vec2{0, 0});
    GameObject& piece = makePiece(scene(), {0, 2});
    // None of these values may reach Box2D, where a single NaN spreads through contacts to other
    // bodies. The piece is expected to go on falling as if they had not been passed.
    piece.get<CircleCollider2D>()->setRadius(nan);
    piece.get<CircleCollider2D>()->setOffset({inf, 0});
    bodyOf(piece).setVelocity({nan, 0});
    bodyOf(piece).AddForce({0, inf});
    bodyOf(piece).setMass(nan);
    GameObject& squashed = makePiece(scene(), {3, 2});
    squashed.transform().setLocalScale({0, 0, 1});
    GameObject& lost = makePiece(scene(), {-3, 2});
    frames(2);
    // The position is no longer finite, yet the body must keep finite coordinates and still be
    // simulated.
    lost.transform().setPosition({nan, 1, 0});
    frames(30);
    for (GameObject* o : {&piece, &squashed, &lost}) {
        EXPECT_TRUE(std::isfinite(bodyOf(*o).position().x) && std::isfinite(bodyOf(*o).position().y))
            << o->name();
        EXPECT_LT(bodyOf(*o).position().y, 2) << "still falls";
    }
}

TEST_F(EngineTest, TheSameSceneRunsTheSameWayTwice) {
    auto run = [this] {
        // The old engine is destroyed before the new one is made, so the two never exist together
        // and the second run starts from nothing.
        engine_.reset();
        engine_ = createEngine(testsupport::quietConfig());
        makeFloor(scene());
        std::vector<GameObject*> pieces;
        BodyDef loose;  // free bodies tumble, so any difference would grow
        for (int i = 0; i < 49; ++i) {
            loose.velocity = {static_cast<float>(i % 5) - 2, 0};
            // Seven columns of seven, staggered by i % 3: piece 8 starts at x 0.7 - 2.1 = -1.4 and
            // y 2 + 0.85 + 0.2 = 3.05, moving at speed 1. Columns 0.7 apart are closer than a
            // circle is wide, so neighbours shove each other.
            pieces.push_back(
                &makePiece(scene(), {(i % 7) * 0.7f - 2.1f, 2 + (i / 7) * 0.85f + (i % 3) * 0.1f}, loose));
        }
        frames(240);
        std::vector<float> poses;
        for (GameObject* p : pieces) {
            poses.push_back(at(*p).x);
            poses.push_back(at(*p).y);
            poses.push_back(p->transform().rotationZ());
        }
        return poses;
    };
    // Poses are compared bit for bit in effect, without tolerance, so the order of bodies and
    // contacts must not vary between runs.
    EXPECT_EQ(run(), run());
}

TEST_F(EngineTest, ABoardAtRestTouchesNoTransformAndAPieceThatFellAsleepShowsWhereItLanded) {
    makeFloor(scene());
    std::vector<GameObject*> column;
    for (int row = 0; row < 7; ++row) column.push_back(&makePiece(scene(), {0, 2.0f + row}));
    frames(240);
    for (GameObject* piece : column) {
        ASSERT_FALSE(bodyOf(*piece).isAwake());
        EXPECT_EQ(at(*piece).y, bodyOf(*piece).position().y);  // the last pose before sleep was written
    }
    // The newest stamp of any transform: one write anywhere would raise it, so an unchanged value
    // covers the whole scene.
    const std::uint64_t stamp = Transform::latestStamp();
    frames(60);
    EXPECT_EQ(Transform::latestStamp(), stamp);  // sleeping bodies wrote nothing back
    EXPECT_NEAR(at(*column[0]).y, kRestY, kSettle);
}

// Without the continuous pass nothing sweeps a fast body, so a Bounded one is held under its radius a
// step: dropped from high under five times the world's gravity onto a floor far thinner than a step of
// free fall, it never moves further than its radius in one step and comes to rest on top.
TEST_F(EngineTest, ABoundedBodyNeverMovesFurtherThanItsRadiusAStepAndCannotPassAThinFloor) {
    GameObject& floor = scene().create("root");
    floor.add<BoxCollider2D>(Vec2{20, 0.02f});
    BodyDef def = pieceDef();
    def.gravityScale = 5;
    def.collisionDetection = CollisionDetection::Bounded;
    GameObject& piece = makePiece(scene(), {0, 60}, def);
    // If the continuous pass were on, it could stop the piece at the floor and the speed bound
    // would go untested.
    ASSERT_FALSE(PhysicsWorld::of(scene()).sweeping());
    float farthest = 0, previous = bodyOf(piece).position().y;
    // Held to 0.4 a step, a fall of 60 units takes at least 150 steps, so 240 leave time to land
    // and fall asleep. The distance is taken every frame because the bound is per step.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const float y = bodyOf(piece).position().y;
        farthest = std::max(farthest, std::abs(y - previous));
        previous = y;
    }
    EXPECT_LE(farthest, kRadius * 1.0001f);  // within the round-off of a pose 30 units up
    EXPECT_GT(farthest, 0.95f * kRadius);    // the bound held it back: free, it would reach 1.3 a step
    EXPECT_NEAR(at(piece).y, 0.01f + kRadius, kSettle);
    EXPECT_FALSE(bodyOf(piece).isAwake());
}

// The pass is Box2D's dearest, so it runs only while some moving body needs it.
TEST_F(EngineTest, TheContinuousPassRunsOnlyWhileSomeMovingBodyIsNotBounded) {
    PhysicsWorld& world = PhysicsWorld::of(scene());
    BodyDef bounded = pieceDef();
    bounded.collisionDetection = CollisionDetection::Bounded;
    makePiece(scene(), {0, 2}, bounded);
    GameObject& other = makePiece(scene(), {2, 2}, bounded);
    frames(1);
    EXPECT_FALSE(world.sweeping());
    // The world's own answer and Box2D's setting must agree, since the setting is what turns the
    // pass on.
    EXPECT_FALSE(world.world().GetContinuousPhysics());

    struct Case {
        BodyType type;
        CollisionDetection mode;
        bool sweeping;
    };
    // Discrete needs the pass just as Continuous does; only Bounded, or a body that never moves,
    // goes without. The other piece stays Bounded throughout, so the result depends on this body
    // alone.
    for (Case c : {Case{BodyType::Dynamic, CollisionDetection::Discrete, true},
                   {BodyType::Dynamic, CollisionDetection::Continuous, true},
                   {BodyType::Kinematic, CollisionDetection::Discrete, true},
                   {BodyType::Static, CollisionDetection::Discrete, false},
                   {BodyType::Dynamic, CollisionDetection::Bounded, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.type));
        bodyOf(other).setBodyType(c.type);
        bodyOf(other).setCollisionDetection(c.mode);
        frames(1);
        EXPECT_EQ(world.sweeping(), c.sweeping);
        EXPECT_EQ(world.world().GetContinuousPhysics(), c.sweeping);
    }
    // The last case left the body dynamic and Bounded, so this change alone makes the pass
    // necessary again.
    bodyOf(other).setCollisionDetection(CollisionDetection::Discrete);
    ASSERT_TRUE(world.sweeping());
    Destroy(other);
    frames(1);
    EXPECT_FALSE(world.sweeping());  // the body that needed it is gone
}
