// The back key in every state of the level scene, and the pause control in the second before the win
// screen.
#include "flow/GameOver.h"
#include "support/board/BoardFixture.h"

using namespace boardtest;

namespace {

// How the level stands when the back key is pressed; BackKeyTest::enter() brings each one about.
// PauseOpenAgain is apart from PauseOpen because a pause screen that was closed and opened once
// more must still answer the key.
enum class State { Playing, PauseOpen, PauseOpenAgain, TutorialOpen, WinScreen, LoseScreen };

const char* nameOf(State s) {
    switch (s) {
        case State::Playing:
            return "playing";
        case State::PauseOpen:
            return "pause open";
        case State::PauseOpenAgain:
            return "pause open the second time";
        case State::TutorialOpen:
            return "tutorial open";
        case State::WinScreen:
            return "win screen";
        case State::LoseScreen:
            return "lose screen";
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return "";
}

class BackKeyTest : public BoardTest {
protected:
    GameOver& controller() { return *GameOver::instane; }
    // A null reference counts as hidden, and so does an object whose own flag is on but whose
    // parent is inactive.
    bool shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    bool pauseShown() { return shown(touch().PauseUI); }
    void back() {
        eng().injectBack();
        frames(40);  // longer than the click sound
    }
    // Goes through the pointer, so the control has to be hit where it is drawn. Press and release
    // fall in separate frames at the same spot. The ASSERT leaves only this helper, not the
    // calling test.
    void pressPause() {
        engine::GameObject* pause = eng().activeScene().find("pause");
        ASSERT_NE(pause, nullptr);
        eng().injectPointer(true, false,
                            engine::Camera::main()->worldToScreen(pause->transform().position()));
        frames(1);
        eng().injectPointer(false, true, engine::Input::pointerPosition());
        frames(40);
    }
    void enter(State state) {
        // Has to be stored before play(), or the level would start without the tutorial open.
        if (state == State::TutorialOpen) engine::preferences().setInt("Tutorial", 1);
        play();
        switch (state) {
            case State::Playing:
            case State::TutorialOpen:
                break;
            case State::PauseOpen:
                back();
                break;
            // Open, resume, open: three presses end on the pause screen again.
            case State::PauseOpenAgain:
                back();
                back();
                back();
                break;
            case State::WinScreen:
                // Reaching the target ends the level, but the win screen follows about a second
                // later; 120 frames are two seconds.
                GlobalValues::Score = GlobalValues::TargetScore;
                frames(120);
                break;
            case State::LoseScreen:
                // Less than one frame at 60 a second (about 0.017 s), so the game's own countdown
                // runs out on the next step and takes its usual path to the lose screen.
                GlobalValues::Countdown = 0.01f;
                frames(120);
                break;
        }
    }
};

}  // namespace

TEST_F(BackKeyTest, TheBackKeyPausesFromPlayResumesFromThePauseScreenAndElseDoesNothing) {
    struct Case {
        State state;
        bool pausedAfter;
        bool clockRunsAfter;
    };
    // On the win screen the pause flag is off and yet the clock stands, so the flag and the clock
    // are checked apart.
    for (Case c : {Case{State::Playing, true, false}, Case{State::PauseOpen, false, true},
                   Case{State::PauseOpenAgain, false, true}, Case{State::TutorialOpen, true, false},
                   Case{State::WinScreen, false, false}, Case{State::LoseScreen, true, false}}) {
        SCOPED_TRACE(nameOf(c.state));
        enter(c.state);
        // Taken before the key press, so the checks after it can tell a panel that changed from
        // one that was already open.
        const bool tutorialBefore = shown(controller().tutorialScreen);
        const bool winBefore = shown(controller().WinUI);
        const bool loseBefore = shown(controller().GameOverUI);
        EXPECT_EQ(tutorialBefore, c.state == State::TutorialOpen);
        EXPECT_EQ(pauseShown(), c.state == State::PauseOpen || c.state == State::PauseOpenAgain);
        back();
        EXPECT_EQ(GlobalValues::isPause, c.pausedAfter);
        EXPECT_EQ(pauseShown(), c.state == State::Playing);  // only play opens the pause screen
        // Every other panel stays as it was.
        EXPECT_EQ(shown(controller().tutorialScreen), tutorialBefore);
        EXPECT_EQ(shown(controller().WinUI), winBefore);
        EXPECT_EQ(shown(controller().GameOverUI), loseBefore);
        // Sixty frames take one second off a running countdown; a stopped one must keep its exact
        // value.
        const float clock = GlobalValues::Countdown;
        frames(60);
        if (c.clockRunsAfter)
            EXPECT_NEAR(GlobalValues::Countdown, clock - 1.0f, 0.05f);
        else
            EXPECT_FLOAT_EQ(GlobalValues::Countdown, clock);
    }
}

TEST_F(BackKeyTest, ThePauseControlInTheSecondBeforeTheWinScreenLeavesTheWinScreenInView) {
    play();
    GlobalValues::Score = GlobalValues::TargetScore;
    // Enough for the level to notice the score, and far short of the second before the win screen.
    frames(2);
    ASSERT_TRUE(controller().gameover);  // the win screen is a second away
    ASSERT_FALSE(shown(controller().WinUI));
    // The press and the back key both fall inside that second: 41 frames here, then 40 more. The
    // last 60 carry the run well past it.
    pressPause();
    back();
    frames(60);
    EXPECT_TRUE(shown(controller().WinUI));
    EXPECT_FALSE(pauseShown());
}

TEST_F(BackKeyTest, AnEndThatComesWhileThePauseClickPlaysKeepsThePauseScreenShut) {
    play();
    // Injected directly because back() would run 40 frames and let the click finish before the
    // score changes.
    eng().injectBack();
    frames(1);  // the pause routine is playing its click
    GlobalValues::Score = GlobalValues::TargetScore;
    frames(120);
    EXPECT_TRUE(shown(controller().WinUI));
    EXPECT_FALSE(pauseShown());
}

TEST_F(BackKeyTest, ThePauseControlDoesNothingUnderTheTutorial) {
    enter(State::TutorialOpen);
    const float clock = GlobalValues::Countdown;
    // Calls the handler itself, so the refusal must come from its own check and not from the
    // tutorial covering the control.
    touch().pauseButton();
    frames(40);
    EXPECT_FALSE(pauseShown());
    EXPECT_TRUE(shown(controller().tutorialScreen));
    EXPECT_TRUE(GlobalValues::isPause);
    EXPECT_FLOAT_EQ(GlobalValues::Countdown, clock);
}
