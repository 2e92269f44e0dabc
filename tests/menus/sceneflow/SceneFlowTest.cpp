// The splash, the fader, the persistent music player and the click-then-load routines.
#include <gtest/gtest.h>

#include <memory>

#include "app/Startup.h"
#include "levels/player/PlayerInfo.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "menus/sceneflow/Fading.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/Preferences.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"

using namespace glimmer;

namespace {

// Gives each test its own engine with the scenes registered. The music player pointer, the sound
// flag and the preferences are reached globally rather than through the engine, so the game state
// is reset before and after a test as well.
class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetGameState();
        engine_ = engine::createEngine(testsupport::quietConfig());
        registerScenes(*engine_);
    }
    void TearDown() override {
        // The engine goes first, so that whatever its objects store while they are destroyed, such
        // as the sound flag, is wiped by the reset that follows.
        engine_.reset();
        testsupport::resetGameState();
    }
    engine::Engine& eng() { return *engine_; }
    // Returns how many frames it took, counted from 1, or -1 when the limit runs out. The name is
    // read after a frame has run, so a scene that is already active gives 1, not 0.
    int framesUntilScene(const std::string& name, int limit) {
        for (int i = 1; i <= limit; ++i) {
            eng().frame(1.0 / 60);
            if (eng().activeScene().name() == name) return i;
        }
        return -1;
    }
    // In the menu, a button with a click sound starts the click-then-load routine towards the splash.
    engine::AudioSource& pressButtonThatLoadsTheSplash(bool soundOn) {
        // An EXPECT, because gtest's ASSERT macros return nothing and cannot stand in a function
        // that returns a reference.
        EXPECT_TRUE(eng().loadSceneNow("welcome"));
        eng().frame(1.0 / 60);
        // Set after the scene is up, since a music player that starts with a scene takes this flag
        // from the stored preference, and before the routine starts, which depends on it.
        TraverseScreenScript::isMusic = soundOn;
        auto& button = eng().activeScene().create("Button");
        auto& click = button.add<engine::AudioSource>();
        click.setClip(engine::SoundBank::game().clip("click"));
        // A component with no behaviour of its own; the routine needs one to run on.
        struct Owner : engine::Component {};
        button.add<Owner>().StartCoroutine(PlayAudioClipAndLoadLevel(click, "splash"));
        return click;
    }
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

TEST(Fading, BeginFadeSetsTheDirectionAndReturnsTheSpeed) {
    Fading fader;
    EXPECT_FLOAT_EQ(fader.BeginFade(1), 0.5f);
    EXPECT_EQ(fader.fadeDir, 1);
}

TEST(Fading, AlphaMovesBySpeedAndStaysWithinZeroAndOne) {
    struct Case {
        float alpha;
        int dir;
        float seconds;
        float expected;
    };
    // Alpha moves by direction times speed times seconds: 1 - 0.5 * 1 gives 0.5, 0 + 0.5 * 0.5
    // gives 0.25. Three seconds down from 1 would reach -0.5 and stops at 0; 0.9 + 0.5 stops at 1.
    for (Case c : {Case{1, -1, 1, 0.5f}, Case{1, -1, 3, 0}, Case{0, 1, 0.5f, 0.25f}, Case{0.9f, 1, 1, 1}}) {
        EXPECT_FLOAT_EQ(nextFadeAlpha(c.alpha, c.dir, 0.5f, c.seconds), c.expected);
    }
}

TEST_F(SceneFlowTest, TheSplashLoadsTheMenuFourPointOneSecondsAfterItStarts) {
    ASSERT_TRUE(eng().loadSceneNow("splash"));
    const int frames = framesUntilScene("welcome", 600);
    // Stops here on -1, which would otherwise be turned into a time below.
    ASSERT_GT(frames, 0);
    // Start runs in frame 1; 3.6 s of splash and 0.5 s of fade later the menu is there.
    EXPECT_NEAR(frames / 60.0, 4.1 + 1.0 / 60, 1.5 / 60);
}

TEST_F(SceneFlowTest, TheFirstSceneGoesStraightOnToTheSplashOnceConsentIsSettled) {
    // Stored before the load, so the scene finds consent settled when it starts and leaves in its
    // first frame.
    engine::preferences().setInt("consentCheck", 1);
    ASSERT_TRUE(eng().loadSceneNow("consent"));
    EXPECT_EQ(framesUntilScene("splash", 2), 1);
}

TEST_F(SceneFlowTest, ASecondMusicPlayerRemovesItselfAndStoresTheSoundFlag) {
    ASSERT_TRUE(eng().loadSceneNow("splash"));
    eng().frame(1.0 / 60);
    auto first = TraverseScreenScript::traverScreen;
    ASSERT_TRUE(first);
    TraverseScreenScript::isMusic = false;  // as if the player had turned sound off
    eng().loadScene("welcome");
    // Unlike loadSceneNow, loadScene leaves the change to a coming frame. The second frame gives
    // the extra player time to be gone.
    eng().frame(1.0 / 60);
    eng().frame(1.0 / 60);
    EXPECT_EQ(TraverseScreenScript::traverScreen, first);
    // The default of -1 is neither stored value, so a flag that was not written fails here too.
    EXPECT_EQ(engine::preferences().getInt("SoundOn", -1), 0);
    int players = 0;
    // The surviving player may be in the persistent scene and a newcomer in the active one, so
    // both are searched. Objects marked destroyed may still be listed and are not counted.
    for (engine::Scene* s : {&eng().persistentScene(), &eng().activeScene()})
        for (const auto& o : s->objects()) players += o->name() == "SoundEff" && !o->destroyed();
    EXPECT_EQ(players, 1);
}

TEST_F(SceneFlowTest, AGameSentAwayStoresTheSoundFlagThoughNothingIsDestroyed) {
    // A phone's system or a closed browser page may end the game without destroying the player.
    watchSaveMoments(eng());
    ASSERT_TRUE(eng().loadSceneNow("splash"));
    eng().frame(1.0 / 60);
    ASSERT_TRUE(TraverseScreenScript::traverScreen);
    TraverseScreenScript::isMusic = false;  // as if the player had turned sound off
    for (auto moment : {engine::Engine::Moment::WillEnterBackground, engine::Engine::Moment::Terminating}) {
        // Put back to 1 before each moment, so the 0 read afterwards must have been written by
        // that moment.
        engine::preferences().setInt("SoundOn", 1);
        eng().notify(moment);
        EXPECT_TRUE(TraverseScreenScript::traverScreen);
        EXPECT_EQ(engine::preferences().getInt("SoundOn", -1), 0);
    }
    engine::preferences().setInt("SoundOn", 1);
    eng().notify(engine::Engine::Moment::SceneLoaded);  // a scene change leaves it to the player's end
    EXPECT_EQ(engine::preferences().getInt("SoundOn", -1), 1);
}

TEST_F(SceneFlowTest, StoredSoundOffStartsMutedAndSoundOnUnmutes) {
    for (int stored : {0, 1, 2}) {
        // The old engine ends before the preferences are replaced, so its player cannot write over
        // the value under test. That value is stored before the new scene loads, because the
        // player reads it while loading: no frame runs before the checks.
        engine_.reset();
        PlayerInfo::resetToInitial();
        engine::installPreferences(nullptr);
        engine::preferences().setInt("SoundOn", stored);
        engine_ = engine::createEngine(testsupport::quietConfig());
        registerScenes(*engine_);
        ASSERT_TRUE(eng().loadSceneNow("splash"));
        auto* player = TraverseScreenScript::traverScreen.get();
        ASSERT_NE(player, nullptr);
        // Just the value 1 means sound on; 2 mutes as 0 does.
        EXPECT_EQ(TraverseScreenScript::isMusic, stored == 1) << stored;
        EXPECT_EQ(player->audioSrc->mute(), stored != 1) << stored;
    }
}

TEST_F(SceneFlowTest, WithSoundOffTheClickThenLoadLoadsInTheNextFrameWithoutAClick) {
    engine::AudioSource& click = pressButtonThatLoadsTheSplash(false);
    EXPECT_FALSE(click.isPlaying());
    eng().frame(1.0 / 60);
    EXPECT_EQ(eng().activeScene().name(), "splash");
}

TEST_F(SceneFlowTest, WithSoundOnTheClickPlaysAndTheLoadWaitsForIt) {
    engine::AudioSource& click = pressButtonThatLoadsTheSplash(true);
    EXPECT_TRUE(click.isPlaying());
    const float clip = click.clip()->length();
    // The clip's length rounded up to whole frames: 0.11 s is 6.6 frames and gives 7. The small
    // subtraction keeps float error from adding a frame to a length that is already whole, such as
    // 0.1 s, which gives 6.
    const int expectedFrames = static_cast<int>(std::ceil(clip * 60 - 1e-4));
    for (int i = 1; i < expectedFrames; ++i) {
        eng().frame(1.0 / 60);
        ASSERT_EQ(eng().activeScene().name(), "welcome") << "frame " << i;
    }
    eng().frame(1.0 / 60);
    EXPECT_EQ(eng().activeScene().name(), "splash");
}
