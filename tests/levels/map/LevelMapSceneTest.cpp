// The level map and the level grid in the real "welcome" scene: button looks from the level file, the
// tap test, the popup and the start of a level; the level spinner.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "board/GlobalValues.h"
#include "levels/grid/Data.h"
#include "levels/grid/MapInf.h"
#include "levels/map/CameraMovement.h"
#include "levels/map/LevelMapRules.h"
#include "levels/map/MapUI.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/menus/MenuSceneFixture.h"

using namespace glimmer;
using menutest::MenuSceneTest;

namespace {

// Helpers for reaching the map's buttons and camera. They go through the statics DataLoader::Data
// and CameraMovement::mcamera, so a test has to open the level map before it uses them.
class LevelMapSceneTest : public MenuSceneTest {
protected:
    // Levels count from 1 and the list from 0. A level outside the list makes at() throw, and an
    // entry without an object throws here, so the test fails with an exception instead of
    // following a null pointer.
    engine::GameObject& button(int level) {
        auto& list = DataLoader::Data->listmap;
        engine::GameObject* b = list.at(static_cast<std::size_t>(level - 1)).get();
        if (!b) throw std::runtime_error("no button");
        return *b;
    }
    // The picture of the button itself is on child 0, and the three stars are on children 2 to 4,
    // so these helpers depend on the order of the button's children.
    const engine::Sprite& face(int level) {
        return button(level).children()[0]->get<engine::SpriteRenderer>()->sprite;
    }
    const engine::Sprite& star(int level, int k) {
        return button(level)
            .children()[static_cast<std::size_t>(2 + k)]
            ->get<engine::SpriteRenderer>()
            ->sprite;
    }
    // The indexes follow the numbers mapButtonLook gives: 0 locked, 1 open without stars, 2 won, 3
    // a won star and 4 an empty one.
    const engine::Sprite& mapSprite(int i) {
        return DataLoader::Data->MapSprite[static_cast<std::size_t>(i)];
    }
    // Worked out from where the camera stands now, so a point kept from before a scroll no longer
    // lies on the button.
    engine::Vec2 screenOf(int level) {
        return engine::Camera::main()->worldToScreen(button(level).transform().position());
    }
    // A frame runs after each injected event, so a press and its release are handled in separate
    // frames, as with a real finger.
    void press(engine::Vec2 at) {
        eng().injectPointer(true, false, at);
        frames(1);
    }
    void release(engine::Vec2 at) {
        eng().injectPointer(false, true, at);
        frames(1);
    }
    void tapLevel(int level) {
        press(screenOf(level));
        release(screenOf(level));
    }
    CameraMovement& camera() { return *CameraMovement::mcamera; }
};

}  // namespace

TEST_F(LevelMapSceneTest, OnAFreshDeviceLevelOneIsOpenWithEmptyStarsAndLevelTwoIsLockedWithoutACollider) {
    openMenu();
    openLevelMap();
    ASSERT_EQ(DataLoader::Data->listmap.size(), 300u);
    EXPECT_EQ(button(1).name(), "1");
    EXPECT_EQ(button(300).name(), "300");
    EXPECT_EQ(face(1), mapSprite(1));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(star(1, k), mapSprite(4));
    EXPECT_TRUE(button(1).get<engine::Collider2D>()->isActiveAndEnabled());
    EXPECT_EQ(face(2), mapSprite(0));
    // A locked button's stars have no sprite at all, which is different from the empty star
    // picture of an open level.
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(star(2, k));
    EXPECT_FALSE(button(2).get<engine::Collider2D>()->isActiveAndEnabled());
    EXPECT_TRUE(DataLoader::enableclick);
    // Rows of four: button 5 under button 1, button 6 one step right of it.
    EXPECT_FLOAT_EQ(button(5).transform().localPosition().x, button(1).transform().localPosition().x);
    EXPECT_LT(button(5).transform().localPosition().y, button(1).transform().localPosition().y);
}

TEST_F(LevelMapSceneTest, AWonLevelShowsItsStarsAndDamagedRecordsShowSaneButtons) {
    // The file is written before the menu opens, so that the loader finds these records when the
    // scene starts.
    writeLevelFile([](MapList& maps) {
        maps[0].Stars = 2;
        maps[0].HightScore = 1900;
        maps[1].Locked = false;
        maps[1].Stars = 9;  // out of range
        maps[2].Locked = false;
        maps[2].Stars = -3;  // out of range
    });
    openMenu();
    openLevelMap();
    EXPECT_EQ(face(1), mapSprite(2));
    EXPECT_EQ(star(1, 0), mapSprite(3));
    EXPECT_EQ(star(1, 1), mapSprite(3));
    EXPECT_EQ(star(1, 2), mapSprite(4));
    EXPECT_EQ(face(2), mapSprite(2));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(star(2, k), mapSprite(3));  // three, never a fourth
    // -3 stars count as none, so the button looks like an open level that has not been won.
    EXPECT_EQ(face(3), mapSprite(1));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(star(3, k), mapSprite(4));

    tapLevel(1);
    ASSERT_TRUE(camera().isPopup);
    EXPECT_EQ(camera().levelText->text, "LEVEL 01");
    EXPECT_EQ(camera().scoreText->text, "HIGH SCORE 1900");
    // The popup has its own two pictures, star[0] for a won star and star[1] for an empty one.
    // With 2 stars the first two images are won and the third is empty.
    EXPECT_EQ(camera().popUpStarImages[0]->sprite, camera().star[0]);
    EXPECT_EQ(camera().popUpStarImages[1]->sprite, camera().star[0]);
    EXPECT_EQ(camera().popUpStarImages[2]->sprite, camera().star[1]);
}

TEST_F(LevelMapSceneTest, PressScrollReleaseOpensNoPopupAndTheNextCleanTapDoes) {
    openMenu();
    openLevelMap();
    const engine::Vec2 at = screenOf(1);
    const float cameraBefore = camera().transform().position().y;
    press(at);
    // Neither pressed nor released, the pointer moves 40 pixels a frame while it is held down, 240
    // in total. That makes the gesture a drag, so the release after it must not count as a tap.
    for (int step = 1; step <= 6; ++step) {
        eng().injectPointer(false, false, {at.x, at.y - 40.0f * static_cast<float>(step)});
        frames(1);
    }
    release({at.x, at.y - 240});
    frames(2);
    EXPECT_FALSE(camera().isPopup);
    EXPECT_LT(camera().transform().position().y, cameraBefore);  // the map moved on
    eng()
        .find("MapScroll")
        ->get<engine::ScrollRect>()
        ->setNormalizedPosition({0, 1});  // back to the top, still
    // The map gets time to settle before the next tap, and the button's place is asked for again
    // because the camera has moved since the first press.
    frames(30);
    press(screenOf(1));
    release(screenOf(1));
    EXPECT_TRUE(camera().isPopup);
    EXPECT_EQ(camera().currlevel, 1);
}

TEST_F(LevelMapSceneTest, WhileThePopupIsOpenOtherTapsDoNothingAndAfterClosingTapsWorkAgain) {
    // Level 2 has to be open, as a locked button would ignore the tap anyway and the check on
    // currlevel would show nothing.
    writeLevelFile([](MapList& maps) { maps[1].Locked = false; });
    openMenu();
    openLevelMap();
    tapLevel(1);
    ASSERT_TRUE(camera().isPopup);
    EXPECT_FALSE(DataLoader::enableclick);
    frames(30);
    camera().PopUp->setActive(false);  // even with the popup's window out of the way
    // The handlers are called directly, without the pointer, so nothing lying over the button can
    // be what stops the tap. The refusal has to come from the map's own state, here enableclick
    // being false.
    MapUI* two = button(2).get<MapUI>();
    two->OnPointerDown();
    two->OnPointerUp();
    EXPECT_EQ(camera().currlevel, 1);
    camera().PopUp->setActive(true);
    frames(30);
    click("UnfreezeMap");
    EXPECT_FALSE(camera().isPopup);
    EXPECT_TRUE(DataLoader::enableclick);
    tapLevel(2);
    EXPECT_TRUE(camera().isPopup);
    EXPECT_EQ(camera().currlevel, 2);
}

TEST_F(LevelMapSceneTest, ThePopupsPlayButtonHandsTheLevelAndTheMapsOwnListToThePlayState) {
    openMenu();
    openLevelMap();
    tapLevel(1);
    frames(30);
    click("loadLevel");
    // The level and the list are already handed over when the click returns, while the Play scene
    // is checked a frame later.
    EXPECT_EQ(GlobalValues::level, 1);
    EXPECT_EQ(GlobalValues::Maps, DataLoader::maps);  // the list itself, not a copy
    frames(1);
    EXPECT_EQ(eng().activeScene().name(), "Play");
}

TEST_F(LevelMapSceneTest, TapsWhileTheLevelSceneIsOnItsWayDoNoHarm) {
    openMenu();
    openLevelMap();
    tapLevel(1);
    frames(30);
    // Taken while the menu scene is still there, since the button can no longer be asked for its
    // place once the level scene has replaced it.
    const engine::Vec2 at = screenOf(1);
    click("loadLevel");
    // A second start and the closing of the popup arrive in the same frame as the first start,
    // before the scene changes. The press then runs that frame, so the release and the back key
    // reach the new scene.
    click("loadLevel");
    click("UnfreezeMap");
    press(at);  // the level scene replaces the menu at the end of this frame
    release(at);
    eng().injectBack();
    frames(1);
    EXPECT_EQ(eng().activeScene().name(), "Play");
    EXPECT_EQ(GlobalValues::level, 1);
    // A few more frames show that no late effect of those taps or of the back key leaves the level
    // again.
    frames(5);
    EXPECT_EQ(eng().activeScene().name(), "Play");
}

TEST_F(LevelMapSceneTest, TheLevelSpinnerCoversTwoSecondsAtFirstAndNotAtAllOnceTheMapIsBuilt) {
    openMenu();
    click("playGameButton");
    frames(125);
    click("Theme0");
    engine::GameObject* cover = menu().levelSelectionScreen->findChild("LevelsLoading");
    ASSERT_NE(cover, nullptr);
    // Two frames after the theme is chosen the cover is up, and 120 frames later it is gone, which
    // is two seconds at sixty frames a second.
    frames(2);
    EXPECT_TRUE(cover->activeSelf());
    frames(120);
    EXPECT_FALSE(cover->activeSelf());
    // The second visit finds the map already built, so the cover has to be gone after the same two
    // frames in which it was still showing the first time.
    click("levelSelectionBackButton");
    click("Theme0");
    frames(2);
    EXPECT_FALSE(cover->activeSelf());
}

TEST_F(LevelMapSceneTest, ScrollingToTheBottomTakesTheCameraItsWholeTravel) {
    openMenu();
    openLevelMap();
    EXPECT_NEAR(camera().transform().position().y, 0, 1e-3f);
    auto* scroll = eng().find("MapScroll")->get<engine::ScrollRect>();
    // A normalized y of 1 is the top of the scroll and 0 the bottom, so this jumps over the whole
    // range at once.
    scroll->setNormalizedPosition({0, 0});
    frames(1);
    EXPECT_NEAR(camera().transform().position().y, -camera().distance, 0.01f);
    // The last row is in view at the bottom.
    const float bottom = camera().transform().position().y - engine::Camera::main()->orthographicSize;
    EXPECT_GT(button(300).transform().position().y, bottom);
}

TEST_F(LevelMapSceneTest, TheGridShowsTheLevelFileAndStartsOnlyOpenLevels) {
    writeLevelFile([](MapList& maps) { maps[0].Stars = 3; });
    openMenu();
    openLevelMap();
    click("GridToggle");
    frames(2);
    engine::GameObject* content = eng().find("GridContent");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->children().size(), 300u);
    MapInf* one = content->children()[0]->get<MapInf>();
    MapInf* two = content->children()[1]->get<MapInf>();
    EXPECT_FALSE(one->Locked);
    EXPECT_TRUE(two->Locked);
    // A grid cell has one label for the locked look and one for the open look, and the lock
    // decides which of them is active.
    EXPECT_TRUE(two->levelTextLocked->gameObject().activeSelf());
    EXPECT_FALSE(two->levelText->gameObject().activeSelf());
    EXPECT_EQ(one->levelText->text, "1");
    Data* data = eng().find("levelGridScreen")->get<Data>();
    // Level 1 is open with 3 stars, which gives picture 3 + 1 = 4; a locked level gives picture 0.
    // This is the same numbering gridStarIndex uses.
    EXPECT_EQ(content->children()[0]->get<engine::Image>()->sprite, data->MapStar[4]);
    EXPECT_EQ(content->children()[1]->get<engine::Image>()->sprite, data->MapStar[0]);
    // Level 2 is locked, so choosing it must leave the menu scene in place even after the frames
    // have run.
    two->selectLevel();
    frames(2);
    EXPECT_EQ(eng().activeScene().name(), "welcome");
    one->selectLevel();
    one->selectLevel();  // a second tap while the click plays starts nothing more
    EXPECT_EQ(GlobalValues::level, 1);
    // The grid hands over its own list, where the popup on the map hands over DataLoader::maps.
    EXPECT_EQ(GlobalValues::Maps, Data::maps);
    // The scene changes some time after the tap, not at once, so the test lets sixty frames pass
    // before it looks.
    frames(60);
    EXPECT_EQ(eng().activeScene().name(), "Play");
}

TEST_F(LevelMapSceneTest, ScrolledByFractionsOfAPixelTheCameraStandsOnWholePixelsAndTheMapMovesAsOne) {
    openMenu();
    openLevelMap();
    auto* scroll = eng().find("MapScroll")->get<engine::ScrollRect>();
    const engine::Camera& cam = *engine::Camera::main();
    const float ppu = cam.pixelsPerUnit().y;
    ASSERT_GT(ppu, 0);
    engine::Vec2 lastNear, lastFar;
    // Up to step 20 t grows from 0 to 0.0004. Step 21 then jumps to 0.0273 and step 40 ends at
    // 0.052, so both tiny and larger moves are covered.
    for (int step = 0; step <= 40; ++step) {
        // Steps of a few hundredths of a pixel and then of several pixels and a fraction.
        const float t = step <= 20 ? 0.00002f * static_cast<float>(step) : 0.0013f * static_cast<float>(step);
        scroll->setNormalizedPosition({0, 1 - t});
        frames(1);
        const float drawnY = camera().transform().position().y;
        // Works out where the scroll alone would put the camera, before any rounding, to compare
        // with the place it is drawn at.
        const float onMap =
            cameraYForScroll(camera().container->anchoredPosition.y, camera().containerStartYPos,
                             camera().distance, camera().containerHeight);
        SCOPED_TRACE(step);
        // Compared exactly, because mapY has to be the unrounded place. If it were taken from the
        // drawn one, rounding could creep into the scroll.
        EXPECT_EQ(camera().mapY(), onMap);  // the scroll's own place is kept as it was
        // In pixels the drawn place has to be a whole number. The tolerance grows with the value,
        // as a float has less absolute precision the larger it gets.
        EXPECT_NEAR(drawnY * ppu, std::round(drawnY * ppu), 1e-3f * std::max(1.0f, std::abs(drawnY * ppu)));
        // Rounding to the nearest pixel shifts the camera by half a pixel at most; the small extra
        // allows for float error.
        EXPECT_LE(std::abs(drawnY - onMap) * ppu, 0.5f + 1e-3f);
        // Levels 1 and 12 lie in the first and third rows. If their pictures were rounded
        // separately, they could move by different amounts in the same step.
        const engine::Vec2 nearNow = screenOf(1), farNow = screenOf(12);
        if (step > 0) {
            const float moved = nearNow.y - lastNear.y;
            EXPECT_NEAR(moved, std::round(moved), 0.02f);
            EXPECT_NEAR(farNow.y - lastFar.y, moved, 0.02f);  // every picture by the same pixels
        }
        lastNear = nearNow, lastFar = farNow;
    }
}

TEST_F(LevelMapSceneTest, ALevelNumberThatStaysInViewKeepsItsLabelAsTheMapScrolls) {
    openMenu();
    openLevelMap();
    // Maps the text of each number in view to the object showing it. The pointer tells whether a
    // level still has the same label object or its number was passed to another one.
    auto labels = [&] {
        std::map<std::string, const engine::GameObject*> byText;
        for (const auto& object : eng().activeScene().objects())
            if (object->name() == "MapNumber" && object->activeInHierarchy())
                byText[object->get<engine::Text>()->text] = object.get();
        return byText;
    };
    const auto before = labels();
    ASSERT_TRUE(before.contains("1"));
    auto* scroll = eng().find("MapScroll")->get<engine::ScrollRect>();
    int kept = 0;
    // Thirty small steps end at 0.97, near enough to the top for some of the first numbers to stay
    // in view.
    for (int step = 1; step <= 30; ++step) {
        scroll->setNormalizedPosition({0, 1 - 0.001f * static_cast<float>(step)});
        frames(1);
    }
    // Numbers that have scrolled in or out since the start are skipped; the rule is for those
    // present both before and after.
    for (const auto& [text, object] : labels())
        if (auto it = before.find(text); it != before.end()) {
            EXPECT_EQ(it->second, object) << text;
            ++kept;
        }
    // Without this the test would also pass if no number had stayed in view and nothing had been
    // compared.
    EXPECT_GT(kept, 0);
}

TEST_F(LevelMapSceneTest, ButtonsFarFromTheCameraAreLeftOutOfTheDrawingAndBackAScreenBeforeTheyScrollIn) {
    openMenu();
    openLevelMap();
    frames(1);
    auto* scroll = eng().find("MapScroll")->get<engine::ScrollRect>();
    // Half the view's height. A button 2 * half from the camera's centre is half a screen past the
    // edge, and one 3 * half away is a full screen past it.
    const float half = engine::Camera::main()->orthographicSize;
    auto faceOn = [&](int level) {
        return button(level).children()[0]->get<engine::SpriteRenderer>()->isActiveAndEnabled();
    };
    // From the top to the bottom in jumps, and back up: wherever the camera stands, each button within the
    // view and half a screen's height beyond it draws, and those a screen and a half away and more do not.
    engine::GameObject& world = *eng().find("MapWorld");
    // The last place leaves the camera where it was and moves the map itself two screens down.
    for (float place : {1.0f, 0.7f, 0.3f, 0.0f, 0.55f, 1.0f, -1.0f}) {
        SCOPED_TRACE(place);
        // The place -1 is no scroll position but a mark for the step that moves the map's world
        // object instead. The drawing has to follow the buttons' distance from the camera even
        // when the camera has not moved.
        if (place >= 0) {
            scroll->setNormalizedPosition({0, place});
        } else {
            const engine::Vec3 at = world.transform().position();
            world.transform().setPosition({at.x, at.y - 4 * half, at.z});
        }
        frames(1);
        const float cameraY = camera().transform().position().y;
        int on = 0;
        for (int level = 1; level <= 300; ++level) {
            const float away = std::abs(button(level).transform().position().y - cameraY);
            // Between 2 and 3 half heights both answers are accepted, so the exact margin can
            // change within that band without failing the test.
            if (away <= 2 * half) {
                EXPECT_TRUE(faceOn(level)) << "level " << level;
            }
            if (away > 3 * half) {
                EXPECT_FALSE(faceOn(level)) << "level " << level;
            }
            on += faceOn(level);
        }
        // Counts the faces left on: fewer than half of the 300 may draw at any of these places.
        EXPECT_LT(on, 150);
    }
}
