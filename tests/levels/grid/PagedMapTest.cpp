// The paged level map "MapScene" and the scene buttons' controller.
#include <gtest/gtest.h>

#include "board/GlobalValues.h"
#include "levels/grid/ButtonActionController.h"
#include "levels/grid/Data.h"
#include "levels/grid/selectMapMove.h"
#include "platform/render/Camera.h"
#include "support/menus/MenuSceneFixture.h"

using namespace glimmer;
using menutest::MenuSceneTest;

namespace {

// Drives the scenes through injected pointer events at the objects' own screen positions, so hit
// testing and the press and release rules are exercised along with the page logic.
class PagedMapTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        // The static handle outlives a test. Left set, it could make the next scene's controller
        // take itself for a second copy and remove itself.
        ButtonActionController::Click.reset();
    }
    // Looked up on each call, so it follows scene changes, but the result is dereferenced
    // unchecked: call it only while the paged map is loaded.
    selectMapMove& pages() { return *eng().activeScene().findObjectOfType<selectMapMove>(); }
    // The search does not find objects on hidden pages, so a name must belong to the page on show.
    // The exception ends the test with the missing name instead of a null access.
    engine::Vec2 screenOf(const std::string& name) {
        engine::GameObject* object = eng().find(name);
        if (!object) throw std::runtime_error("no " + name);
        return engine::Camera::main()->worldToScreen(object->transform().position());
    }
    // Press and release each get a frame of their own, so the game sees two separate events, and a
    // test can release over a different object.
    void pressOn(const std::string& name) {
        eng().injectPointer(true, false, screenOf(name));
        frames(1);
    }
    void releaseOn(const std::string& name) {
        eng().injectPointer(false, true, screenOf(name));
        frames(1);
    }
    void tap(const std::string& name) {
        pressOn(name);
        releaseOn(name);
    }
    // Returns the index of the page mark that carries the highlighted sprite, or -1 if none does;
    // with several highlighted, the last one wins.
    int markShown() {
        int shownAt = -1;
        for (std::size_t k = 0; k < pages().stick.size(); ++k)
            if (pages().stick[k]->sprite == pages().stickrsprite[1]) shownAt = static_cast<int>(k);
        return shownAt;
    }
};

}  // namespace

TEST_F(PagedMapTest, NextOnTheLastPageShowsTheFirstAndPreviousOnTheFirstShowsTheLast) {
    ASSERT_TRUE(eng().loadSceneNow("MapScene"));
    frames(2);
    EXPECT_EQ(pages().group, 0);
    EXPECT_EQ(markShown(), 0);
    // This button steps back. From page 0 it wraps to 5, the last of six pages, and Next then
    // wraps from 5 to 0.
    tap("ButtonReview");
    EXPECT_EQ(pages().group, 5);
    EXPECT_EQ(markShown(), 5);
    EXPECT_TRUE(pages().Group[5]->activeSelf());
    EXPECT_FALSE(pages().Group[0]->activeSelf());
    tap("ButtonNext");
    EXPECT_EQ(pages().group, 0);
    EXPECT_EQ(markShown(), 0);
    EXPECT_NE(eng().find("xing1"), nullptr);
    EXPECT_EQ(eng().find("xing300"), nullptr);  // on a hidden page
}

TEST_F(PagedMapTest, ALevelStartsOnlyWhenThePressEndsOnItAndOnlyWhenItIsOpen) {
    ASSERT_TRUE(eng().loadSceneNow("MapScene"));
    frames(2);
    pressOn("xing1");
    releaseOn("xing2");  // released over another object
    // A full second is enough for a wrongly started level to appear; the valid tap further down
    // gets the same time to reach its scene.
    frames(60);
    EXPECT_EQ(eng().activeScene().name(), "MapScene");
    tap("xing2");  // locked
    frames(60);
    EXPECT_EQ(eng().activeScene().name(), "MapScene");
    tap("xing1");
    // The level and its list are set at the release, before the scene changes, so they are checked
    // ahead of the wait.
    EXPECT_EQ(GlobalValues::level, 1);
    EXPECT_EQ(GlobalValues::Maps, Data::maps);
    frames(60);
    EXPECT_EQ(eng().activeScene().name(), "Play");
}

TEST_F(PagedMapTest, HoldingBackShowsItsPressedLookUntilTheFingerLiftsAndReleasingOnItGoesToTheMenu) {
    ASSERT_TRUE(eng().loadSceneNow("MapScene"));
    frames(2);
    pressOn("back");
    frames(2);
    EXPECT_TRUE(pages().BackButton[1]->activeSelf());
    // The release must restore the normal look even though it happens elsewhere, and it must not
    // count as a tap on the button under it either, so the page stays at 0.
    releaseOn("ButtonNext");
    EXPECT_FALSE(pages().BackButton[1]->activeSelf());
    EXPECT_EQ(pages().group, 0);  // released elsewhere: nothing
    tap("back");
    frames(60);
    EXPECT_EQ(eng().activeScene().name(), "welcome");
}

TEST_F(PagedMapTest, BMusicOnAFreshDeviceStoresOneThenZeroAndBSoundSwapsTheLook) {
    ASSERT_TRUE(eng().loadSceneNow("HomeScene"));
    frames(1);
    ButtonActionController& c = *ButtonActionController::Click;
    EXPECT_FALSE(engine::preferences().hasKey("MUSIC"));
    // A missing key counts as off, so the first call stores 1 and the second goes back to 0. The
    // sound button below follows the same pattern, with sprite 3 for on and 2 for off.
    c.BMusic({});
    EXPECT_EQ(engine::preferences().getInt("MUSIC", -1), 1);
    c.BMusic({});
    EXPECT_EQ(engine::preferences().getInt("MUSIC", -1), 0);
    engine::Image* look = eng().find("BSound")->get<engine::Image>();
    click("BSound");
    EXPECT_EQ(engine::preferences().getInt("SOUND", -1), 1);
    EXPECT_EQ(look->sprite, c.ButtonSprite[3]);
    click("BSound");
    EXPECT_EQ(engine::preferences().getInt("SOUND", -1), 0);
    EXPECT_EQ(look->sprite, c.ButtonSprite[2]);
}

TEST_F(PagedMapTest, ASecondControllerInANewSceneRemovesItselfAndTheFirstKeepsWorking) {
    ASSERT_TRUE(eng().loadSceneNow("HomeScene"));
    frames(1);
    auto first = ButtonActionController::Click;
    ASSERT_TRUE(first);
    first->SelectMap(1);
    frames(2);
    EXPECT_EQ(eng().activeScene().name(), "MapScene");
    // The map scene brings a controller of its own, yet the handle still names the first one,
    // which survived the load.
    EXPECT_EQ(ButtonActionController::Click, first);
    std::vector<ButtonActionController*> all;
    eng().activeScene().findObjectsOfType(all);
    // The survivor may live outside the active scene, so both scenes are searched into one vector
    // and a leftover copy in either would raise the count.
    eng().persistentScene().findObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
    first->SelectMap(0);  // any other mode: the home scene
    frames(2);
    EXPECT_EQ(eng().activeScene().name(), "HomeScene");
    first->ArcadeScene(1);
    frames(2);
    EXPECT_EQ(eng().activeScene().name(), "Play");
    // The arcade start takes its list from DataLoader, while a level opened on the paged map takes
    // the one from Data.
    EXPECT_EQ(GlobalValues::Maps, DataLoader::maps);
    ASSERT_TRUE(GlobalValues::Maps);
    EXPECT_EQ(GlobalValues::Maps->size(), 300u);
}

TEST_F(PagedMapTest, TheBackKeyLeavesThePagedMapForTheMenuOnce) {
    ASSERT_TRUE(eng().loadSceneNow("MapScene"));
    frames(2);
    played();
    eng().injectBack();
    frames(1);
    eng().injectBack();  // a second press while the click plays starts nothing more
    frames(1);
    // One click sound shows that the second press was ignored and did not start the exit again.
    EXPECT_EQ(clicksPlayed(), 1);
    frames(60);
    EXPECT_EQ(eng().activeScene().name(), "welcome");
}

TEST_F(PagedMapTest, HomeScenesButtonsWorkAfterTheMenuHasRun) {
    ASSERT_TRUE(eng().loadSceneNow("welcome"));
    frames(2);
    auto live = ButtonActionController::Click;
    ASSERT_TRUE(live) << "the menu made the controller that survives";
    ASSERT_TRUE(eng().loadSceneNow("HomeScene"));
    frames(2);
    EXPECT_EQ(ButtonActionController::Click, live) << "the home scene's own copy removed itself";
    engine::Image* look = eng().find("BSound")->get<engine::Image>();
    // The controller that answers here was made by the menu, so it has to act on this scene's
    // button image and not on anything from the scene it came from.
    click("BSound");
    EXPECT_EQ(engine::preferences().getInt("SOUND", -1), 1);
    // Checked ahead of the comparison because two empty sprites would also compare equal.
    EXPECT_TRUE(look->sprite) << "the sound button keeps a look";
    EXPECT_EQ(look->sprite, live->ButtonSprite[3]);
    click("HomeMap");
    frames(2);
    EXPECT_EQ(eng().activeScene().name(), "MapScene");
}

TEST_F(PagedMapTest, TheClassicMapsStarTurnsOneDegreeASecond) {
    ASSERT_TRUE(eng().loadSceneNow("MapScene"));
    frames(2);
    engine::GameObject* star = eng().find("TurningStar");
    ASSERT_NE(star, nullptr);
    const float before = star->transform().localEulerAngles().z;
    frames(600);  // ten seconds of 1/60 s frames
    // 600 frames at 1/60 s are 10 seconds, so one degree a second gives 10 degrees. Comparing with
    // the earlier angle makes the starting angle irrelevant as long as the turn does not wrap past
    // 360.
    EXPECT_NEAR(star->transform().localEulerAngles().z - before, 10.0f, 0.05f);
}
