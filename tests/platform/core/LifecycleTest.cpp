/*
 * Checks when the engine calls a component's hooks as objects are created, shown, hidden and
 * destroyed. Recorder components write tagged hook names into one shared log, which the fixture
 * empties before a test and the tests compare in full or by its last entry. Awake and OnEnable
 * answer at once to a change of state, while Start, Update and the carrying out of a destroy wait
 * for a frame, so the position of the frames calls matters in each test. Small local components
 * cover what a log cannot show, such as a value seen in Awake or a hook that throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// Global so that entries outlast the components that wrote them; OnDestroy is logged by an object
// about to vanish.
std::vector<std::string> calls;

// Overrides the hooks under test and does nothing but log, so an entry that is absent means the
// hook was not called.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { calls.push_back(tag_ + ".Start"); }
    void Update() override { calls.push_back(tag_ + ".Update"); }
    void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

class LifecycleTest : public EngineTest {
protected:
    // The base set-up has to run first, as it prepares the engine the tests use; clearing
    // afterwards also drops whatever that logged.
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInTheirWrittenOrder) {
    GameObject& object = scene().create("a");
    object.add<Recorder>("a");
    // Both hooks have run by the time add returns, before any frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    calls.clear();
    object.setActive(false);
    frames(1);
    object.setActive(true);
    // Destroy just schedules the removal: the object still gets the Update of the coming frame,
    // then OnDisable and OnDestroy. Start is not repeated after the object was hidden and shown
    // again.
    Destroy(object);
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.OnDisable",
                                               "a.OnDestroy"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilTheBuilderHasDressedTheObjects) {
    struct Dressed : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Dressed* dressed = nullptr;
    {
        // While the scope is open, Awake is held back, so the builder can set fields after add.
        // Closing it runs the waiting Awake, which then sees 42 instead of the default 0.
        Scene::BuildScope scope(scene());
        dressed = &scene().create("d").add<Dressed>();
        dressed->value = 42;
        EXPECT_EQ(dressed->seenInAwake, -1);
    }
    EXPECT_EQ(dressed->seenInAwake, 42);
}

TEST_F(LifecycleTest, StartRunsInCreationOrderBeforeAnyUpdate) {
    scene().create("first").add<Recorder>("1");
    scene().create("second").add<Recorder>("2");
    calls.clear();
    frames(1);
    // All Starts come before the first Update, so an Update can count on components of the same
    // batch having started.
    EXPECT_EQ(calls, (std::vector<std::string>{"1.Start", "2.Start", "1.Update", "2.Update"}));
}

TEST_F(LifecycleTest, ComponentsCreatedDuringAFrameJoinTheNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            // Set before creating, so later frames do not spawn again and the log holds a single
            // late object.
            spawned = true;
            gameObject().scene().create("late").add<Recorder>("late");
        }
    };
    scene().create("spawner").add<Spawner>();
    frames(1);
    // Awake and OnEnable run inside the spawner's Update, but Start and Update wait a frame, so
    // the set of components being walked does not grow midway.
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnlyWhenShownAndStartThen) {
    GameObject& parent = scene().create("parent");
    GameObject& child = scene().create("child", &parent);
    parent.setActive(false);
    // The child itself is active, but its hidden parent makes it inactive in the hierarchy, so add
    // calls no hook. Showing the parent then runs Awake and OnEnable at once.
    child.add<Recorder>("c");
    frames(2);
    EXPECT_TRUE(calls.empty());
    parent.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    frames(1);
    EXPECT_EQ(calls.back(), "c.Update");
}

TEST_F(LifecycleTest, RefsReadEmptyOnceTheDestroyHasBeenCarriedOut) {
    GameObject& parent = scene().create("parent");
    GameObject& child = scene().create("child", &parent);
    auto& recorder = child.add<Recorder>("c");
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> recorderRef(recorder);
    // Due after 30 frames of 1/60 s. The checks stand at 29 and 31 frames, so rounding in the
    // summed time cannot tip either of them. The child and its component go with the parent, and
    // their Refs turn empty too.
    Destroy(parent, 0.5f);
    frames(29);  // 29/60 s: not due yet
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(recorderRef);
    frames(2);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(scene().objects().size(), 0u);
}

TEST_F(LifecycleTest, DestroyingDuringUpdateOfAnotherObjectIsSafe) {
    // Holds Refs rather than pointers, so a victim that is already gone is skipped instead of
    // being dereferenced.
    struct Killer : Component {
        std::vector<Ref<GameObject>> victims;
        void Update() override {
            for (auto& v : victims)
                if (v) Destroy(*v);
        }
    };
    auto& killer = scene().create("killer").add<Killer>();
    for (int i = 0; i < 5; ++i) {
        GameObject& v = scene().create("v" + std::to_string(i));
        v.add<Recorder>("v");
        killer.victims.emplace_back(v);
    }
    // With itself on the list, the killer goes on running its loop after its own object was
    // marked, which works because removal is deferred.
    killer.victims.emplace_back(killer.gameObject());  // itself too
    frames(2);
    EXPECT_EQ(scene().objects().size(), 0u);
}

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    scene().create("t").add<Thrower>();
    scene().create("r").add<Recorder>("r");
    // Taken before the frame so that earlier log lines do not count. The expected line names the
    // component type, the hook, the object and the exception's text.
    std::uint64_t from = logNextSequence();
    frames(1);
    auto lines = logLinesSince(from);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Thrower.Update on \"t\" failed: boom"), std::string::npos);
    // The recorder was created after the thrower, so its Update shows that the exception did not
    // end the walk over the components.
    EXPECT_EQ(calls.back(), "r.Update");
}

TEST_F(LifecycleTest, FindLooksUpActiveObjectsByNameAndPath) {
    GameObject& canvas = scene().create("Canvas");
    GameObject& panel = scene().create("Panel", &canvas);
    scene().create("Button", &panel);
    EXPECT_EQ(scene().find("Panel"), &panel);
    // A slash-separated path is followed from the root down through the children; a bare name
    // matches at any depth.
    EXPECT_NE(scene().find("Canvas/Panel/Button"), nullptr);
    panel.setActive(false);
    EXPECT_EQ(scene().find("Panel"), nullptr);
    EXPECT_EQ(canvas.findChild("Panel"), &panel);  // children are found even when hidden
}

TEST_F(LifecycleTest, HiddenComponentsLeaveTheFrameAndComeBackWhenShown) {
    GameObject& object = scene().create("a");
    auto& r = object.add<Recorder>("a");
    frames(1);
    r.setEnabled(false);
    frames(2);
    object.setActive(false);
    // Enabling a component on a hidden object calls nothing yet; OnEnable comes when the object is
    // shown. It started in its first frame, so no second Start follows.
    r.setEnabled(true);
    frames(2);
    calls.clear();
    object.setActive(true);
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.Update"}));
    // Shown for the first time after being hidden from the start: Start comes before its first Update.
    GameObject& late = scene().create("late");
    late.setActive(false);
    late.add<Recorder>("late");
    frames(3);
    calls.clear();
    late.setActive(true);
    frames(1);
    // The late Start precedes even the Update of the older object, because pending Starts run
    // before any Update. Updates then keep creation order.
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "a.Update",
                                               "late.Update"}));
}
