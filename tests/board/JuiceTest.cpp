// The level's juice draws and never plays: a power's burst and shake, the line to the finger and the
// idle twinkles, all off under reduced motion, and the camera back at rest when a shake ends.
#include "board/BoardJuice.h"
#include "board/ReducedMotion.h"
#include "board/Twinkles.h"
#include "flow/WinUI.h"
#include "platform/render/SpriteRenderer.h"
#include "support/board/BoardFixture.h"

using namespace boardtest;

namespace {

class JuiceTest : public BoardTest {
protected:
    // The flag is static and would outlive the test, leaving later ones without motion.
    void TearDown() override {
        ReducedMotion::forced = false;
        BoardTest::TearDown();
    }
    // Counts the active objects of that name; the whole condition adds 1 or 0, and an empty entry
    // in the list is passed over.
    int count(const char* name) {
        int n = 0;
        for (const auto& o : eng().activeScene().objects())
            n += o && o->name() == name && o->activeInHierarchy();
        return n;
    }
    // Clears a chain of three with an area power in it, and watches the frames after.
    struct Seen {
        int bursts = 0;
        float furthest = 0;  // the camera's furthest step from rest
        engine::Vec3 after;  // where the camera is once it has settled
    };
    // Takes the camera's rest position before the release, then looks at the scene before each of
    // 40 frame steps, so the state right after the release is seen too. The shake has to be over
    // within those 40 frames, as the camera is then compared with its rest position.
    Seen blastAnAreaPower() {
        play();
        paintBoard();
        set(2, 2, 1);
        set(3, 2, 1, kAreaPower);
        set(4, 2, 1);
        frames(2);
        const engine::Vec3 rest = engine::Camera::main()->transform().position();
        Seen seen;
        release({{2, 2}, {3, 2}, {4, 2}});
        for (int i = 0; i < 40; ++i) {
            // The largest count at one time, not a sum: a burst that stays for several frames
            // still counts as one.
            seen.bursts = std::max(seen.bursts, count("powerBurst"));
            const engine::Vec3 at = engine::Camera::main()->transform().position();
            // Adds the sideways and upward offsets, which is never less than the straight
            // distance: 0.1 and 0.2 give 0.3.
            seen.furthest = std::max(seen.furthest, std::fabs(at.x - rest.x) + std::fabs(at.y - rest.y));
            frames(1);
        }
        seen.after = engine::Camera::main()->transform().position();
        EXPECT_FLOAT_EQ(seen.after.x, rest.x);
        EXPECT_FLOAT_EQ(seen.after.y, rest.y);
        return seen;
    }
};

}  // namespace

TEST_F(JuiceTest, APowerBurstsAndShakesTheViewThenItIsBackAtRest) {
    const Seen seen = blastAnAreaPower();
    EXPECT_EQ(seen.bursts, 1);
    EXPECT_GT(seen.furthest, 0.005f);
    EXPECT_LT(seen.furthest, 0.3f) << "a small shake, not a jolt";
}

TEST_F(JuiceTest, UnderReducedMotionThereIsNoBurstNoShakeAndNoTwinkle) {
    // Set before the level is played, so the scene runs under it from its first frame.
    ReducedMotion::forced = true;
    const Seen seen = blastAnAreaPower();
    EXPECT_EQ(seen.bursts, 0);
    EXPECT_FLOAT_EQ(seen.furthest, 0);
    int twinkled = 0;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        twinkled += count("twinkle");
    }
    EXPECT_EQ(twinkled, 0);
}

TEST_F(JuiceTest, TheBoardTwinklesNowAndThenInAFewSteps) {
    play();
    int framesShown = 0, twinkles = 0;
    bool was = false;
    for (int i = 0; i < 600; ++i) {  // ten seconds
        frames(1);
        const bool now = count("twinkle") > 0;
        framesShown += now;
        // Counts only the change from none to some. Frames showing off, on, on, off, on add 3 to
        // framesShown but 2 to twinkles.
        twinkles += now && !was;
        was = now;
    }
    EXPECT_GE(twinkles, 3);
    EXPECT_LE(twinkles, 6);
    EXPECT_LT(framesShown, 600 / 3) << "most of the time the board is still";
}

TEST_F(JuiceTest, ALineRunsFromTheLastLinkedStarToTheFingerWhileItIsDown) {
    play();
    paintBoard();
    set(1, 1, 2);
    set(2, 1, 2);
    frames(2);
    eng().injectPointer(true, false, screenOf(1, 1));
    frames(1);
    eng().injectPointer(false, false, screenOf(2, 1));
    frames(1);
    // Holds the finger 40 pixels away from the centre of the last linked piece, so that the line
    // has a length to measure.
    const engine::Vec2 past = screenOf(2, 1) + engine::Vec2{0, -40};
    eng().injectPointer(false, false, past);
    frames(1);
    engine::GameObject* line = eng().activeScene().find("fingerLine");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeInHierarchy());
    EXPECT_GT(line->transform().localScale().x, 0.1f) << "as long as the way to the finger";
    lift();
    // Reads the pointer found before the lift, so letting go must hide the line's object and not
    // destroy it.
    EXPECT_FALSE(line->activeInHierarchy());
}

TEST(WinScreen, TheScoreCountsUpAndEndsOnTheScore) {
    EXPECT_EQ(countUpValue(1700, 0, 20), 0);
    EXPECT_EQ(countUpValue(1700, 20, 20), 1700);
    // Starts below zero so that the first value, 0, passes; equal neighbours are allowed, a step
    // back is not.
    int last = -1;
    for (int step = 0; step <= 20; ++step) {
        const int v = countUpValue(1700, step, 20);
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1700);
        last = v;
    }
    // A score of zero stays at zero in the middle of the count too.
    EXPECT_EQ(countUpValue(0, 7, 20), 0);
}

TEST_F(JuiceTest, ScorePopupsAndBurstsAreDrawnInsideTheBoardFrameOnly) {
    play();
    paintBoard();
    for (int x = 0; x < 3; ++x) set(x, 6, 1);  // the top row, where a popup would reach over the frame
    release({{0, 6}, {1, 6}, {2, 6}});
    frames(1);
    const auto* board = eng().activeScene().findObjectOfType<fruitSpawn>();
    ASSERT_TRUE(board && board->boardClip);
    int drawn = 0;
    for (const engine::SpriteRenderer* r : engine::SpriteRenderer::enabledRenderers()) {
        const engine::GameObject& o = r->gameObject();
        // The search starts at the parent, so a piece's own sprite is not taken for one of its
        // effects, and climbs to the nearest ancestor with a Fruit. Renderers with no such
        // ancestor are skipped.
        const engine::GameObject* piece = o.parent();
        while (piece && !piece->get<Fruit>()) piece = piece->parent();
        if (!piece || &o == piece || !piece->get<Fruit>()->des) continue;  // the cleared pieces' effects
        ++drawn;
        ASSERT_TRUE(r->clip.has_value()) << o.name();
        EXPECT_EQ(r->clip->y, board->boardClip->y);
        EXPECT_EQ(r->clip->h, board->boardClip->h);
    }
    // Without this count the test would pass even if the loop had found no effect to check.
    EXPECT_GE(drawn, 3) << "a popup and a burst for each cleared piece";
}
