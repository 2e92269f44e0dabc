// The seams core offers the libraries above it: modules called at fixed points of the frame, a surface
// that sets the screen and the clock, and per-scene extensions stepped with the fixed steps. A bare
// Engine, so nothing but core takes part.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneExtension.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One log shared by modules, components and extensions, so a single comparison checks their order
// against each other. It is global because destructors still write to it while an engine is being
// torn down.
std::vector<std::string> calls;

// The tag tells two installed instances apart in the shared log, which is what makes install order
// visible.
struct Hooks final : EngineModule {
    explicit Hooks(std::string tag) : tag(std::move(tag)) {}
    ~Hooks() override { calls.push_back(tag + " gone"); }
    void pollEvents(Engine&) override { calls.push_back(tag + ".pollEvents"); }
    void draw(Engine&) override { calls.push_back(tag + ".draw"); }
    void beginGUI(Engine&) override { calls.push_back(tag + ".beginGUI"); }
    void endGUI(Engine&) override { calls.push_back(tag + ".endGUI"); }
    void present(Engine&) override { calls.push_back(tag + ".present"); }
    std::string tag;
};

// Records the component side of a frame. Its routine begins in Start, so a watcher has to be
// through its first frame before a whole frame can be compared.
struct FrameWatcher : Component {
    void Start() override { StartCoroutine(Ends()); }
    void FixedUpdate() override { calls.push_back("FixedUpdate"); }
    void Update() override { calls.push_back("Update"); }
    void OnGUI() override { calls.push_back("OnGUI"); }
    void OnDestroy() override { calls.push_back("OnDestroy"); }
    // Waits before it records, so starting it logs nothing and each end of frame adds one entry.
    Routine Ends() {
        for (;;) {
            co_await endOfFrame();
            calls.push_back("end of frame");
        }
    }
};

struct Stepper final : SceneExtension {
    explicit Stepper(Scene& scene) : scene(scene) {}
    // Reads the scene's name while being destroyed, so the scene must still be intact when its
    // extensions go.
    ~Stepper() override { calls.push_back("Stepper gone from " + scene.name()); }
    void fixedStep(float seconds) override {
        calls.push_back("fixedStep");
        total += seconds;
    }
    Scene& scene;
    float total = 0;
};

// Gives a size and a frame time that differ from the configured ones, so a test can tell which
// source the engine used. The shown flag switches the real clock between the surface's frame time
// and the wall time.
struct FixedSurface final : Surface {
    int width() const override { return 300; }
    int height() const override { return 200; }
    double frameSeconds() override { return 0.25; }
    bool realTime() const override { return shown; }
    bool shown = false;
};

class EngineModuleTest : public ::testing::Test {
protected:
    // The engine is a member and is built before this runs, so anything logged during its
    // construction is dropped as well.
    void SetUp() override { calls.clear(); }
    Engine eng{testsupport::quietConfig()};
};

}  // namespace

TEST_F(EngineModuleTest, HooksRunAtTheirPointsOfTheFrameInInstallOrder) {
    eng.install(std::make_unique<Hooks>("a"));
    eng.install(std::make_unique<Hooks>("b"));
    eng.activeScene().create("watcher").add<FrameWatcher>();
    eng.frame(1.0 / 60);  // the watcher joins
    calls.clear();
    eng.frame(1.0 / 60);
    // The end hooks run in install order too, not mirrored, so a's GUI is not nested around b's.
    // End-of-frame routines resume after the GUI is closed and before the first present.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.pollEvents", "b.pollEvents", "FixedUpdate", "Update", "a.draw",
                                        "b.draw", "a.beginGUI", "b.beginGUI", "OnGUI", "a.endGUI", "b.endGUI",
                                        "end of frame", "a.present", "b.present"}));
}

TEST(EngineModule, ModulesOutliveTheObjectsAndGoInReverseInstallOrder) {
    calls.clear();
    {
        Engine own(testsupport::quietConfig());
        own.install(std::make_unique<Hooks>("first"));
        own.install(std::make_unique<Hooks>("second"));
        own.activeScene().create("watcher").add<FrameWatcher>();
        own.frame(1.0 / 60);
        // Start and the first frame are dropped, leaving just what the engine's destruction logs
        // at the closing brace.
        calls.clear();
    }
    // OnDestroy comes first, so a component may still use a module while it is being destroyed.
    // Reverse order lets a later module rely on an earlier one until its own end.
    EXPECT_EQ(calls, (std::vector<std::string>{"OnDestroy", "second gone", "first gone"}));
}

TEST(EngineModule, ModuleFindsTheFirstOfItsType) {
    Engine eng(testsupport::quietConfig());
    EXPECT_EQ(eng.module<Hooks>(), nullptr);
    // The engine takes ownership and hands back a reference, which stays usable as long as the
    // engine lives.
    Hooks& first = eng.install(std::make_unique<Hooks>("a"));
    eng.install(std::make_unique<Hooks>("b"));
    EXPECT_EQ(eng.module<Hooks>(), &first);
    // A base type matches as well, so asking for EngineModule gives whichever module was installed
    // first. Hooks is no Surface, hence the null surface below.
    EXPECT_EQ(eng.module<EngineModule>(), &first);
    EXPECT_EQ(eng.surface(), nullptr);
}

TEST(EngineModule, TheSurfaceSetsScreenSizeFrameTimeAndTheRealClock) {
    EngineConfig config = testsupport::quietConfig();
    config.width = 50;
    config.height = 40;
    Engine eng(config);
    EXPECT_EQ(eng.screenWidth(), 50);  // the configured size without a surface
    FixedSurface& surface = eng.install(std::make_unique<FixedSurface>());
    EXPECT_EQ(eng.surface(), &surface);
    EXPECT_EQ(eng.screenWidth(), 300);
    EXPECT_EQ(eng.screenHeight(), 200);

    eng.injectPointer(false, false, {250, 150});  // outside the configured size, inside the surface
    // Without an argument the frame length comes from the surface: 0.25 s, which becomes both the
    // delta and the first reading of the real clock.
    eng.frame();
    EXPECT_TRUE(eng.input().inside);
    EXPECT_FLOAT_EQ(eng.time().unscaledDeltaTime, 0.25f);
    EXPECT_DOUBLE_EQ(eng.time().realTime, 0.25);

    surface.shown = true;  // a shown frame's real time is its wall time, clamping aside
    // An explicit length replaces the surface's 0.25 s. The delta is cut to kMaxDeltaTime, but the
    // real clock takes the full second: 0.25 + 1.0 = 1.25.
    eng.frame(1.0);
    EXPECT_FLOAT_EQ(eng.time().unscaledDeltaTime, TimeState::kMaxDeltaTime);
    EXPECT_DOUBLE_EQ(eng.time().realTime, 1.25);
}

TEST_F(EngineModuleTest, AnExtensionIsMadeOnceSteppedAfterFixedUpdateAndGoesWithItsScene) {
    eng.registerScene("level", [](Scene& s) { s.create("watcher").add<FrameWatcher>(); });
    ASSERT_TRUE(eng.loadSceneNow("level"));
    Scene& scene = eng.activeScene();
    // Looking up does not create; the extension call does so on first use and returns the same
    // object after that.
    EXPECT_EQ(scene.findExtension<Stepper>(), nullptr);
    Stepper& stepper = scene.extension<Stepper>();
    EXPECT_EQ(&scene.extension<Stepper>(), &stepper);
    EXPECT_EQ(scene.findExtension<Stepper>(), &stepper);
    EXPECT_EQ(eng.persistentScene().findExtension<Stepper>(), nullptr);  // per scene

    eng.frame(1.0 / 60);  // the watcher joins
    calls.clear();
    // The frame in which the watcher joined may have stepped the extension already, so the sum
    // starts afresh.
    stepper.total = 0;
    // The small excess keeps rounding from leaving the accumulated time just short of the second
    // step.
    eng.frame(2.0 / 60 + 1e-4);  // two fixed steps
    const std::vector<std::string> twoSteps{"FixedUpdate", "fixedStep", "FixedUpdate", "fixedStep"};
    // Just the first four entries are compared, since the Update, GUI and end-of-frame entries of
    // the same frame follow them.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4), twoSteps);
    EXPECT_NEAR(stepper.total, 2.0f / 60, 1e-6f);

    calls.clear();
    // Loading the scene that is already active still replaces it, so the references to the old
    // scene and stepper must not be used after this. The new watcher logs nothing yet because its
    // Start waits for a frame.
    ASSERT_TRUE(eng.loadSceneNow("level"));
    EXPECT_EQ(calls, (std::vector<std::string>{"OnDestroy", "Stepper gone from level"}));
    EXPECT_EQ(eng.activeScene().findExtension<Stepper>(), nullptr);
}
