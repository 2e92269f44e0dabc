// The pause screen, the in-level tutorial and the text tutorial panel in a level scene.
#include <gtest/gtest.h>

#include "flow/IngameTutorial.h"
#include "flow/TutorialText.h"
#include "levels/player/ProductInfo.h"
#include "platform/audio/SoundBank.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "support/flow/FlowTestScene.h"

using namespace glimmer;
using flowtest::FlowTest;

namespace {

// The cases share one helper that puts a running level into the paused state; the checks then look
// at the panel, the static pause flag and the touch component separately, since each can go wrong
// alone.
class PauseTest : public FlowTest {
protected:
    // What the board's pause control does.
    void pause() {
        // Showing the panel and setting the flag are separate steps, and both are needed. The
        // frame that follows lets the screen's start step run, which is what switches the touch
        // off on the first showing.
        panels().pauseScreen->setActive(true);
        GlobalValues::isPause = true;
        frames(1);
    }
};

class TutorialTest : public FlowTest {};

}  // namespace

TEST_F(PauseTest, ThePauseStopsTheClockAndResumeWithSoundOffClosesInTheNextFrame) {
    play();
    pause();
    EXPECT_FALSE(touch().isActiveAndEnabled());
    // Read once the pause is in force, so that the 30 frames below, half a second at 60 a second,
    // would reveal a clock that still ticks.
    const float left = GlobalValues::Countdown;
    frames(30);
    EXPECT_FLOAT_EQ(GlobalValues::Countdown, left);
    ASSERT_TRUE(engine::UI::clickButton("PauseResume"));
    // The click alone does not close the panel: even with no sound to wait for, closing, clearing
    // the flag and switching the touch on come with the next frame.
    EXPECT_TRUE(shown(panels().pauseScreen));
    frames(1);
    EXPECT_FALSE(shown(panels().pauseScreen));
    EXPECT_FALSE(GlobalValues::isPause);
    EXPECT_TRUE(touch().isActiveAndEnabled());
    frames(1);
    EXPECT_LT(GlobalValues::Countdown, left);
}

TEST_F(PauseTest, WithSoundOnResumeWaitsTheClicksLength) {
    // The flag is static, so it can be set before play() starts the level.
    TraverseScreenScript::isMusic = true;
    play();
    pause();
    ASSERT_TRUE(engine::UI::clickButton("PauseResume"));
    const float click = engine::SoundBank::game().clip("click")->length();
    // If the click lasted no longer than two frames, the panel could rightly be gone after the
    // single frame below, and seeing it still shown would prove nothing.
    ASSERT_GT(click, 2.0f / 60);
    frames(1);
    EXPECT_TRUE(shown(panels().pauseScreen));
    // The wait ends on a whole frame, so two frames are added to the sound's length to keep
    // rounding from deciding the result.
    seconds(click + 2.0 / 60);
    EXPECT_FALSE(shown(panels().pauseScreen));
    EXPECT_FALSE(GlobalValues::isPause);
}

TEST_F(PauseTest, OnlyTheFirstShowingSwitchesTheTouchOffAndEveryHidingSwitchesItOn) {
    play();
    pause();
    // Taken after the first showing. An equal count at the end proves that the second showing
    // never switched the touch off, rather than off and on again.
    const int offs = touch().disables;
    panels().pauseScreen->setActive(false);
    EXPECT_TRUE(touch().isActiveAndEnabled());
    pause();
    EXPECT_TRUE(touch().isActiveAndEnabled());  // the start step ran on the first showing only
    EXPECT_EQ(touch().disables, offs);
}

TEST_F(PauseTest, RestartReloadsTheLevelMenuLeavesAndMoreGamesOpensTheStoreSearch) {
    // Level 7 makes a restart that fell back to the first level visible in the check after the
    // reload.
    play(7);
    pause();
    // This button goes first because it leaves the level and its pause screen in place, so Restart
    // can still be clicked afterwards. Comparing the whole vector also shows that just one address
    // was opened.
    ASSERT_TRUE(engine::UI::clickButton("PauseMoreGames"));
    EXPECT_EQ(opened->opened, std::vector<std::string>{ProductInfo::MoreGamesSearchUrl});
    ASSERT_TRUE(engine::UI::clickButton("PauseRestart"));
    frames(2);
    EXPECT_EQ(eng().activeScene().name(), "Play");  // asked for as "play"
    EXPECT_EQ(GlobalValues::level, 7);
    EXPECT_FALSE(GlobalValues::isPause);
    // The restarted level runs unpaused, so the pause screen has to be shown again before its Menu
    // button can be used.
    pause();
    ASSERT_TRUE(engine::UI::clickButton("PauseMenu"));
    frames(2);
    EXPECT_EQ(eng().activeScene().name(), "welcome");
}

TEST_F(TutorialTest, TheFirstLevelEverOpensTheTutorialPausedUnderTheBlockingLayer) {
    engine::preferences().deleteKey("Tutorial");
    play();
    EXPECT_TRUE(shown(panels().tutorialScreen));
    EXPECT_TRUE(shown(panels().interactionUI));
    EXPECT_TRUE(GlobalValues::isPause);
    // The default of -1 tells a stored 0 from a key that is still missing.
    EXPECT_EQ(engine::preferences().getInt("Tutorial", -1), 0);
    const float left = GlobalValues::Countdown;
    frames(10);
    EXPECT_FLOAT_EQ(GlobalValues::Countdown, left);

    // The key now exists and the level is 2, so no tutorial opens. The pause flag was still true
    // when this start began, so the start must also clear it.
    play(2);
    EXPECT_FALSE(shown(panels().tutorialScreen));
    EXPECT_FALSE(shown(panels().interactionUI));
    EXPECT_FALSE(GlobalValues::isPause);
}

TEST_F(TutorialTest, PagingClampsAndPlayIsOnlyAvailableOnTheLastPage) {
    engine::preferences().deleteKey("Tutorial");
    play();
    frames(1);
    auto* tutorial = panels().tutorialScreen->get<IngameTutorial>();
    ASSERT_NE(tutorial, nullptr);
    auto* playButton =
        panels().tutorialScreen->findChild("TutorialWindow/TutorialPlay")->get<engine::Button>();
    EXPECT_EQ(tutorial->buttonId, 0);
    EXPECT_EQ(tutorial->tutorialText->text, ProductInfo::tutorialTextStrings[0]);
    EXPECT_FALSE(engine::UI::clickButton("TutorialPrev"));  // not interactable on page 0
    EXPECT_FALSE(playButton->interactable);
    // Pages run from 0 to 3, so three clicks move on and the last two find the button disabled.
    // That is why the click's result is not checked inside the loop.
    for (int k = 0; k < 5; ++k) {
        engine::UI::clickButton("TutorialNext");
        frames(1);
    }
    EXPECT_EQ(tutorial->buttonId, 3);
    EXPECT_EQ(tutorial->tutorialImage->sprite, tutorial->tutorialImages[3]);
    EXPECT_EQ(tutorial->tutorialText->text, ProductInfo::tutorialTextStrings[3]);
    EXPECT_TRUE(playButton->interactable);
    EXPECT_FALSE(engine::UI::clickButton("TutorialNext"));
    ASSERT_TRUE(engine::UI::clickButton("TutorialPrev"));
    frames(1);
    EXPECT_EQ(tutorial->buttonId, 2);
    EXPECT_TRUE(playButton->interactable);  // a middle page keeps it
    ASSERT_TRUE(engine::UI::clickButton("TutorialPlay"));
    // No frame runs after the click: Play hides the window and the layer and clears the flag at
    // once, unlike the pause screen's Resume.
    EXPECT_FALSE(shown(panels().tutorialScreen));
    EXPECT_FALSE(shown(panels().interactionUI));
    EXPECT_FALSE(GlobalValues::isPause);
}

TEST_F(TutorialTest, TheTextPanelFillsItsTextsAndPausesOnlyTheFlagWithoutAController) {
    play();
    engine::GameObject* made = nullptr;
    TutorialText* madeTexts = nullptr;
    {
        engine::Scene::BuildScope scope(eng().activeScene());  // configured before it wakes, as in a builder
        made = &eng().activeScene().create("TextTutorial");
        madeTexts = &made->add<TutorialText>();
        // All five slots are filled and the object is hidden before the scope ends, so the panel
        // does not pause the level until it is shown below.
        for (int k = 0; k < 5; ++k)
            madeTexts->tutorialText[k] = eng().activeScene().create("T", made).add<engine::Text>();
        made->setActive(false);
    }
    engine::GameObject& panel = *made;
    TutorialText& texts = *madeTexts;
    EXPECT_FALSE(GlobalValues::isPause);
    // Filling the texts, pausing and raising the blocking layer all happen inside this call, and
    // hiding undoes the pause and the layer just as directly.
    panel.setActive(true);
    EXPECT_EQ(texts.tutorialText[4]->text, ProductInfo::tutorialText[4]);
    EXPECT_TRUE(GlobalValues::isPause);
    EXPECT_TRUE(shown(panels().interactionUI));
    panel.setActive(false);
    EXPECT_FALSE(GlobalValues::isPause);
    EXPECT_FALSE(shown(panels().interactionUI));

    ASSERT_TRUE(eng().loadSceneNow("welcome"));  // no level controller any more
    engine::GameObject& alone = eng().activeScene().create("TextTutorial");
    // Added to an active object outside a build scope, the component wakes right here and sets the
    // flag, with its text slots left unfilled and no level panels around it.
    alone.add<TutorialText>();
    EXPECT_TRUE(GlobalValues::isPause);
    alone.setActive(false);
    EXPECT_FALSE(GlobalValues::isPause);
}
