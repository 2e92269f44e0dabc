/*
 * Checks scene changes by name and by index, and what outlives them. The fixture registers three
 * scenes whose builders create named objects, so looking up a name tells which scene is present.
 * loadSceneNow switches at once, whereas loadScene is carried out in the next frame, so a frame
 * must run before the result is checked.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// Lives on the kept object, so its count spans several scenes.
struct Counter : Component {
    int loads = 0;
    void OnSceneLoaded() override { ++loads; }
};

class SceneLoadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registration order sets the build index: Splash is 0, welcome 1 and Play 2. The builder
        // marks Keeper to survive loads, while SplashOnly goes with its scene.
        eng().registerScene("Splash", [](Scene& s) {
            GameObject& keeper = s.create("Keeper");
            keeper.add<Counter>();
            Engine::current().dontDestroyOnLoad(keeper);
            s.create("SplashOnly");
        });
        eng().registerScene("welcome", [](Scene& s) { s.create("Menu"); });
        eng().registerScene("Play", [](Scene& s) { s.create("Board"); });
    }
};

}  // namespace

TEST_F(SceneLoadTest, SurvivingObjectsOutliveTwoLoadsAndNamesIgnoreCase) {
    eng().loadSceneNow("splash");
    ASSERT_NE(eng().find("Keeper"), nullptr);
    Ref<GameObject> keeper(eng().find("Keeper"));
    EXPECT_EQ(eng().activeScene().buildIndex(), 0);

    eng().loadScene("WELCOME");
    frames(1);
    // The scene keeps its registered spelling, whatever case the request used.
    EXPECT_EQ(eng().activeScene().name(), "welcome");
    EXPECT_EQ(eng().find("SplashOnly"), nullptr);
    EXPECT_NE(eng().find("Menu"), nullptr);

    eng().loadScene("play");
    frames(1);
    EXPECT_EQ(eng().activeScene().name(), "Play");
    EXPECT_EQ(eng().activeScene().buildIndex(), 2);
    EXPECT_TRUE(keeper);
    // Two, not three: the load that created Keeper is not reported to it, just the two that
    // followed.
    EXPECT_EQ(keeper->get<Counter>()->loads, 2);
}

TEST_F(SceneLoadTest, LoadingByBuildIndexAndUnknownNames) {
    eng().loadSceneNow("Splash");
    eng().loadScene(2);
    frames(1);
    EXPECT_EQ(eng().activeScene().name(), "Play");
    std::uint64_t from = logNextSequence();
    eng().loadScene("nowhere");
    eng().loadScene(7);
    frames(1);
    EXPECT_EQ(eng().activeScene().name(), "Play");
    // An unknown name and an index past the last scene log one line apiece, and the current scene
    // stays.
    EXPECT_EQ(logLinesSince(from).size(), 2u);
}

TEST_F(SceneLoadTest, ObjectsOfTheOldSceneAreGoneAfterALoad) {
    eng().loadSceneNow("Splash");
    Ref<GameObject> splashOnly(eng().find("SplashOnly"));
    ASSERT_TRUE(splashOnly);
    eng().loadScene("welcome");
    frames(1);
    // The Ref turns empty once the old scene is gone, so holders can test it instead of keeping a
    // dangling pointer.
    EXPECT_FALSE(splashOnly);
}
