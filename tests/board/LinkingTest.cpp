// Touch linking through the pointer, the chain membership test, the start and the bad input.
#include "board/NumberShow.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "support/board/BoardFixture.h"

using namespace boardtest;

namespace {

// Presses, moves and lifts the pointer over grid places of a running level, then checks the chain
// in GlobalValues::FruitSelect, the connecting Lines, the marks on the pieces and the score. The
// linking tests call play() first, then paintBoard(), then set() for the pieces that matter, so
// the colours under the drag are known. Every injected event is followed by at least one frame,
// since its effect is read from the state after that frame. The BoardTest cases further down check
// what loading a level sets up: play state, HUD, special pieces, colours and theme sprites, and
// how ice follows selection.
class LinkingTest : public BoardTest {
protected:
    void down(int c, int r) {
        // The first flag is the press and the second the lift. With both false, as in move(), only
        // the position changes and a held drag goes on.
        eng().injectPointer(true, false, screenOf(c, r));
        frames(1);
    }
    void move(int c, int r) {
        eng().injectPointer(false, false, screenOf(c, r));
        frames(1);
    }
};

}  // namespace

TEST_F(LinkingTest, DiagonalStepsLinkAndDrawALineEach) {
    play();
    paintBoard();
    set(1, 1, 2);
    set(2, 2, 2);
    set(3, 1, 2);
    down(1, 1);
    move(2, 2);
    move(3, 1);
    EXPECT_EQ(chain(), (std::vector<GridPos>{{1, 1}, {2, 2}, {3, 1}}));
    // A line joins two neighbours in the chain, so three pieces have two lines.
    ASSERT_EQ(GlobalValues::Lines.size(), 2u);
    // The step from 1,1 to 2,2 rises to the right and gives -45; the step from 2,2 down to 3,1
    // gives 45.
    EXPECT_EQ(GlobalValues::Lines[0]->transform().localEulerAngles().z, -45);
    EXPECT_EQ(GlobalValues::Lines[1]->transform().localEulerAngles().z, 45);
    EXPECT_TRUE(at(2, 2).isSelected);
    lift();
    EXPECT_TRUE(GlobalValues::FruitSelect.empty());
    EXPECT_EQ(GlobalValues::Score, 30);
}

TEST_F(LinkingTest, OtherColoursChangeNothingAndAJumpOfTwoColumnsEndsTheDrag) {
    play();
    paintBoard();
    // The piece at 3,3 gets the same colour as the chain, so it is the distance from the last
    // link, 3 - 1 = 2 columns, that ends the drag and not a change of colour.
    Fruit& first = set(0, 3, 2);
    set(1, 3, 2);
    set(3, 3, 2);
    down(0, 3);
    move(1, 3);
    move(1, 4);  // another colour, a neighbour: nothing happens
    EXPECT_EQ(chain().size(), 2u);
    EXPECT_TRUE(touch().isHold);
    move(3, 3);  // two columns from the anchor: the drag is broken off and handed over next frame
    EXPECT_FALSE(touch().isHold);
    frames(1);
    EXPECT_TRUE(GlobalValues::FruitSelect.empty());
    EXPECT_FALSE(first.isSelected);
    EXPECT_EQ(GlobalValues::Score, 0);  // two plain pieces clear for -5 each, floored at 0
    EXPECT_EQ(marked(), 2);
}

TEST_F(LinkingTest, SteppingBackRemovesTheLastLinkAndItsLine) {
    play();
    paintBoard();
    for (int x = 0; x < 3; ++x) set(x, 0, 3);
    down(0, 0);
    move(1, 0);
    move(2, 0);
    ASSERT_EQ(GlobalValues::Lines.size(), 2u);
    // A Ref can still be tested after its object has gone, which is how the removal is confirmed
    // below.
    const engine::Ref<engine::GameObject> lastLine = GlobalValues::Lines.back();
    move(1, 0);
    EXPECT_EQ(chain(), (std::vector<GridPos>{{0, 0}, {1, 0}}));
    EXPECT_FALSE(at(2, 0).isSelected);
    EXPECT_EQ(GlobalValues::Lines.size(), 1u);
    EXPECT_FALSE(lastLine);  // removed at the end of that frame
    move(0, 0);
    EXPECT_EQ(chain(), (std::vector<GridPos>{{0, 0}}));
    EXPECT_TRUE(GlobalValues::Lines.empty());
    lift();
    EXPECT_FALSE(at(0, 0).isSelected);  // a chain of 1 is let go
    EXPECT_EQ(marked(), 0);
}

TEST_F(LinkingTest, SelectSoundsPlayInTurnAndWrapAfterTheLast) {
    play();
    paintBoard();
    touchSceen& t = touch();
    // With three sounds and four pieces the index must wrap: it runs 0, 1, 2 and then 0 again.
    t.selectItemSoundFiles.resize(3);
    for (int x = 0; x < 4; ++x) set(x, 5, 4);
    // Taken before the first press, so sounds played while the level was loading stay out of the
    // list.
    std::uint64_t from = engine::Audio::of(eng()).nextPlayedSequence();
    down(0, 5);
    EXPECT_EQ(t.currItem, 0);
    move(1, 5);
    move(2, 5);
    move(3, 5);  // the 4th piece: its sound, the first again, plays in the next frame over it
    EXPECT_EQ(t.currItem, 0);
    frames(1);
    std::vector<std::string> played;
    // rfind with position 0 matches only at the start of the name, so sounds other than the select
    // ones are ignored.
    for (const auto& s : engine::Audio::of(eng()).playedSince(from))
        if (s.name.rfind("select-", 0) == 0) played.push_back(s.name);
    EXPECT_EQ(played, (std::vector<std::string>{"select-1", "select-2", "select-3", "select-1"}));
}

TEST_F(LinkingTest, CheckFruitSelectComparesGridPlacesNotObjects) {
    play();
    // True means the place is not in the chain yet, so with an empty chain the answer is true.
    EXPECT_TRUE(GlobalValues::CheckFruitSelect(at(2, 2).gameObject()));
    Fruit& member = at(2, 2);
    GlobalValues::FruitSelect.push_back(member.gameObject());
    EXPECT_FALSE(GlobalValues::CheckFruitSelect(member.gameObject()));
    Fruit& other = at(5, 5);
    other.positionMap = {2, 2};  // a different piece on a member's place
    EXPECT_FALSE(GlobalValues::CheckFruitSelect(other.gameObject()));
    EXPECT_TRUE(GlobalValues::CheckFruitSelect(at(3, 2).gameObject()));
    touch().isHold = true;  // keep the chain from being handed over during teardown frames
}

TEST_F(LinkingTest, PressesBeforePlayStartsAreIgnored) {
    play();
    // Must follow play(), which leaves cdstart true.
    GlobalValues::cdstart = false;
    down(3, 3);
    move(3, 4);
    EXPECT_TRUE(GlobalValues::FruitSelect.empty());
    EXPECT_FALSE(touch().isHold);
}

TEST_F(LinkingTest, PointerEventsOutsideTheWindowFindNothing) {
    play();
    // Each point gets a press, a move to twice its coordinates and a lift, so no press is still
    // held when the next point begins.
    for (engine::Vec2 p : {engine::Vec2{-500, -500}, engine::Vec2{1e7f, 3}, engine::Vec2{270, 5000}}) {
        eng().injectPointer(true, false, p);
        frames(1);
        eng().injectPointer(false, false, {p.x * 2, p.y * 2});
        frames(1);
        eng().injectPointer(false, true, p);
        frames(1);
    }
    EXPECT_TRUE(GlobalValues::FruitSelect.empty());
    EXPECT_EQ(GlobalValues::FruitMap.size(), 49u);
    EXPECT_FALSE(GlobalValues::isPause);
}

TEST_F(LinkingTest, ThePauseObjectStartsThePauseAndTheBackKeyResumesEveryTime) {
    play();
    engine::GameObject* pause = eng().activeScene().find("pause");
    ASSERT_NE(pause, nullptr);
    auto pressPause = [&] {
        eng().injectPointer(true, false,
                            engine::Camera::main()->worldToScreen(pause->transform().position()));
        frames(1);
        // Lifts where the press was made, so press and lift both land on the pause object.
        eng().injectPointer(false, true, engine::Input::pointerPosition());
        frames(40);  // the click sound's length
    };
    // The first showing switches the touch input off; the back key resumes all the same.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        pressPause();
        EXPECT_TRUE(GlobalValues::isPause);
        EXPECT_TRUE(touch().PauseUI->activeSelf());
        eng().injectBack();
        frames(40);
        EXPECT_FALSE(GlobalValues::isPause);
        EXPECT_FALSE(touch().PauseUI->activeSelf());
        EXPECT_TRUE(touch().enabled());
    }
    // And the resume button as before.
    pressPause();
    ASSERT_TRUE(engine::UI::clickButton("PauseResume"));
    frames(40);
    EXPECT_FALSE(GlobalValues::isPause);
}

TEST_F(BoardTest, TheSceneAppliesTheRecordResetsThePlayStateAndShowsTheHud) {
    // Leftovers from an earlier game are planted before loading; otherwise a score of 0 and an
    // empty line list could just be the starting values.
    GlobalValues::Score = 999;
    GlobalValues::Lines.push_back({});
    play(levelRecord(), 2);
    EXPECT_EQ(GlobalValues::Score, 0);
    EXPECT_TRUE(GlobalValues::Lines.empty());
    // Two frames at 60 a second take about 0.033 seconds off the limit of 61, and that is the
    // whole tolerance.
    EXPECT_NEAR(GlobalValues::Countdown, 61, 2.0 / 60);  // reset to the limit, then the clock runs
    EXPECT_TRUE(GlobalValues::cdstart);
    EXPECT_EQ(GlobalValues::FruitMap.size(), 49u);
    auto* hud = eng().activeScene().findObjectOfType<NumberShow>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->scoreText->text, "SCORE\n0");
    EXPECT_EQ(hud->levelText->text, "LEVEL\n1");
    EXPECT_EQ(hud->targetText->text, "TARGET\n1700");
}

TEST_F(BoardTest, ThePlacedSpecialPiecesMatchTheLevelsCounts) {
    // After the colours come the number of frozen pieces and then the numbers for powers 1, 2 and
    // 3.
    play(levelRecord({1, 2, 3, 4, 5}, 3, 2, 1, 1));
    int counts[5] = {};
    // Frozen is -1, so adding 1 makes the power an index: frozen counts in slot 0, plain in slot
    // 1, and powers 1 to 3 in slots 2 to 4.
    for (const auto& entry : GlobalValues::FruitMap) ++counts[fruitOf(entry)->FruitPower + 1];
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[2], 2);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(counts[4], 1);
}

TEST_F(BoardTest, SpecialPieceCountsOverTheBoardStopWhenNoPlainPieceIsLeft) {
    play(levelRecord({1, 2, 3, 4, 5}, 40, 30, 0, 0), 5);
    int frozen = 0, area = 0;
    for (const auto& entry : GlobalValues::FruitMap) {
        frozen += fruitOf(entry)->FruitPower == kFrozen;
        area += fruitOf(entry)->FruitPower == kAreaPower;
    }
    EXPECT_EQ(frozen, 40);
    // The 40 frozen pieces are placed first and leave 49 - 40 = 9 plain ones, so only 9 of the 30
    // area pieces find a place.
    EXPECT_EQ(area, 9);
    EXPECT_TRUE(logged("no plain piece left for special pieces of kind 1; placed 9 of 30"));
}

TEST_F(BoardTest, AColourListHoldingEightDrawsOnlyColoursThatHaveSprites) {
    // Colour 2 is the only entry with a sprite, so whichever entry is drawn, the piece must come
    // out as 2.
    play(levelRecord({8, 8, 2, 8, 8}), 5);
    for (const auto& entry : GlobalValues::FruitMap) {
        const Fruit* f = fruitOf(entry);
        EXPECT_EQ(f->type, 2);
        EXPECT_TRUE(f->renderer()->sprite.loaded());
    }
    EXPECT_TRUE(logged("colour 8 of the level has no sprite; drawing 2 in its place"));
}

TEST_F(BoardTest, ThemesWithFewerThanTwoOutlinesUseTheirPieceSprites) {
    // The theme is chosen before play(), because the sprites compared here are those the loaded
    // board holds.
    PlayerInfo::currLoadedtheme = 3;
    play(levelRecord(), 2);
    const fruitSpawn& plain = board();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(plain.fruitsSpriteStrocke[i], plain.fruitsSpriteShawdow[i]);
    // The counterpart: theme 1 has outlines of its own, so here the two sprite lists must differ.
    PlayerInfo::currLoadedtheme = 1;
    play(levelRecord(), 2);
    EXPECT_FALSE(board().fruitsSpriteStrocke[0] == board().fruitsSpriteShawdow[0]);
    // The theme is a static that outlives this test, so it is put back for the tests that follow.
    PlayerInfo::currLoadedtheme = 0;
}

TEST_F(BoardTest, AFrozenPieceHidesItsIceWhileSelectedAndShowsItAgainAfter) {
    play();
    Fruit& f = set(3, 3, 1, kFrozen);
    engine::GameObject* ice = f.gameObject().findChild("frozen");
    // The overlay follows the piece's state when a frame runs, so each change below is given one
    // before it is checked.
    frames(1);
    EXPECT_TRUE(ice->activeSelf());
    f.isSelected = true;
    frames(1);
    EXPECT_FALSE(ice->activeSelf());
    EXPECT_TRUE(f.gameObject().findChild("bingdongselected")->activeSelf());
    // While selected, the piece's own renderer is off and the selected child is shown in its
    // place.
    EXPECT_FALSE(f.renderer()->enabled());
    f.isSelected = false;
    frames(1);
    EXPECT_TRUE(ice->activeSelf());
    EXPECT_TRUE(f.renderer()->enabled());
}
