#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// Counts the pointer hooks its object receives.
struct PointerProbe : Component {
    int downs = 0, ups = 0;
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
};

}  // namespace

// The default head-less screen is 540 x 960: half the reference size, so a reference unit is 0.5 px.
class UIInput : public EngineTest {
protected:
    GameObject& canvas(int sortingOrder = 0) {
        GameObject& root = scene().create("Canvas");
        root.add<Canvas>().sortingOrder = sortingOrder;
        return root;
    }
    // A 400 x 200 button centred at a reference point; its screen rect is 200 x 100 px.
    Button& button(GameObject& parent, const std::string& name, Vec2 at, int* clicks, Vec2 anchor = {0, 0}) {
        GameObject& object = scene().create(name, &parent);
        object.add<UIRect>().place(anchor, at, {400, 200});
        object.add<Image>();
        Button& b = object.add<Button>();
        b.addListener([clicks] { ++*clicks; });
        return b;
    }
    void down(Vec2 p) {
        eng().injectPointer(true, false, p);
        frames(1);
    }
    void move(Vec2 p) {
        eng().injectPointer(false, false, p);
        frames(1);
    }
    void up(Vec2 p) {
        eng().injectPointer(false, true, p);
        frames(1);
    }
};

TEST_F(UIInput, AClickNeedsDownAndUpOverAnInteractableButton) {
    struct Case {
        const char* what;
        Vec2 downAt, upAt;
        bool interactable;
        int clicks;
    };
    const Vec2 in{270, 480}, alsoIn{330, 440}, out{270, 700};
    for (Case c : {Case{"down and up inside", in, alsoIn, true, 1}, Case{"up outside", in, out, true, 0},
                   Case{"down outside", out, in, true, 0}, Case{"not interactable", in, in, false, 0}}) {
        SCOPED_TRACE(c.what);
        TearDown();  // a fresh engine for each case
        SetUp();
        int clicks = 0;
        Button& b = button(canvas(), "Play", {540, 960}, &clicks);
        b.interactable = c.interactable;
        frames(1);
        down(c.downAt);
        EXPECT_EQ(b.pressed(), c.interactable && c.downAt == in);
        up(c.upAt);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(b.pressed());
    }
}

TEST_F(UIInput, DownAndUpWithinOneFrameIsAClickAndLeavingThenComingBackStillClicks) {
    int clicks = 0;
    Button& b = button(canvas(), "Play", {540, 960}, &clicks);
    frames(1);
    eng().injectPointer(true, false, {270, 480});
    eng().injectPointer(false, true, {270, 480});
    frames(1);
    EXPECT_EQ(clicks, 1);
    down({270, 480});
    move({270, 800});
    EXPECT_FALSE(b.pressed());  // shown released while the finger is off it
    move({271, 481});
    EXPECT_TRUE(b.pressed());
    up({271, 481});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIInput, TheFrontMostElementTakesThePress) {
    int backClicks = 0, frontClicks = 0, topCanvasClicks = 0;
    GameObject& high = canvas(10);  // made first, drawn last by its sorting order
    GameObject& low = canvas(0);
    button(low, "Back", {540, 960}, &backClicks);
    // Back spans 170..370 px across, Front (a later sibling) 220..420: they overlap in 220..370.
    Button& front = button(low, "Front", {640, 960}, &frontClicks);
    frames(1);
    down({190, 480});
    up({190, 480});
    EXPECT_EQ(backClicks, 1);
    down({300, 480});
    up({300, 480});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);

    // An element that does not take rays lets the press through to what lies behind it.
    front.gameObject().get<Image>()->raycastTarget = false;
    down({300, 480});
    up({300, 480});
    EXPECT_EQ(backClicks, 2);

    button(high, "Over", {540, 960}, &topCanvasClicks);
    frames(1);
    down({250, 480});
    up({250, 480});
    EXPECT_EQ(topCanvasClicks, 1);
    EXPECT_EQ(backClicks, 2);
}

TEST_F(UIInput, PointerHooksGoToTheHitObjectAndTheUIHidesThePointerFromTheWorld) {
    int clicks = 0;
    Button& b = button(canvas(), "Pause", {540, 960}, &clicks);
    PointerProbe& probe = b.gameObject().add<PointerProbe>();
    bool seenOverUI = false;
    // Installed after the UI's, as the world's pointer module is.
    struct Looker final : EngineModule {
        bool& seen;
        explicit Looker(bool& s) : seen(s) {}
        void routePointer(Engine&) override { seen = UI::pointerOverUI(); }
    };
    eng().install(std::make_unique<Looker>(seenOverUI));
    frames(1);
    down({270, 480});
    EXPECT_TRUE(seenOverUI);
    EXPECT_EQ(probe.downs, 1);
    up({270, 480});
    EXPECT_EQ(probe.ups, 1);
    down({50, 50});
    EXPECT_FALSE(seenOverUI);
    up({50, 50});
    EXPECT_EQ(probe.downs, 1);
    EXPECT_FALSE(UI::pointerOverUI());
}

TEST_F(UIInput, AListenerThatThrowsIsLoggedAndTheOthersRun) {
    int clicks = 0;
    Button& b = button(canvas(), "Play", {540, 960}, &clicks);
    b.onClick.insert(b.onClick.begin(), [] { throw std::runtime_error("boom"); });
    frames(1);
    down({270, 480});
    up({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInput, DraggingAScrollViewMovesTheContentCancelsTheClickAndGlidesWithinBounds) {
    GameObject& root = canvas();
    GameObject& view = scene().create("Levels", &root);
    view.add<UIRect>().stretch();
    view.add<Image>();
    ScrollRect& scroll = view.add<ScrollRect>();
    GameObject& contentObject = scene().create("Content", &view);
    UIRect& content = contentObject.add<UIRect>();
    content.setAnchors({0, 1}, {1, 1});
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 5760};  // three screens tall
    scroll.content = content;
    int clicks = 0;
    button(contentObject, "Level1", {540, -300}, &clicks, {0, 1});  // near the top, under the first press
    int changes = 0;
    scroll.onValueChanged.push_back([&](Vec2) { ++changes; });
    frames(2);
    EXPECT_NEAR(scroll.normalizedPosition().y, 1, 1e-4);  // starts at the top

    down({270, 150});
    for (float y = 140; y >= 40; y -= 20) move({270, y});  // finger up 110 px: content scrolls up
    EXPECT_TRUE(scroll.dragging());
    EXPECT_NEAR(content.anchoredPosition.y, 220, 1e-3);  // 110 px at 0.5 px per unit
    up({270, 40});
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(changes, 0);
    const float released = content.anchoredPosition.y;
    frames(10);
    EXPECT_GT(content.anchoredPosition.y, released);  // glides on
    frames(600);
    EXPECT_EQ(scroll.velocity(), (Vec2{0, 0}));

    // Dragging down past the top stops at the top.
    down({270, 100});
    for (float y = 100; y <= 900; y += 50) move({270, y});
    up({270, 900});
    frames(2);
    EXPECT_NEAR(content.anchoredPosition.y, 0, 1e-3);
    scroll.setNormalizedPosition({0, 0});
    EXPECT_NEAR(content.anchoredPosition.y, 5760 - 1920, 1e-2);
    EXPECT_NEAR(scroll.normalizedPosition().y, 0, 1e-4);

    // A short tap on a button in the list still clicks it.
    scroll.setNormalizedPosition({0, 1});
    frames(1);
    down({270, 150});
    up({272, 152});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInput, SliderClampsItsValueAndDrivesTheFill) {
    GameObject& root = canvas();
    GameObject& bar = scene().create("ScoreBar", &root);
    bar.add<UIRect>().place({0.5f, 0.5f}, {}, {800, 50});
    Slider& slider = bar.add<Slider>();
    GameObject& fillObject = scene().create("Fill", &bar);
    UIRect& fill = fillObject.add<UIRect>().stretch();
    slider.fillRect = fill;
    slider.setMaxValue(1250);
    slider.setValue(600);
    EXPECT_NEAR(fill.anchorMax.x, 0.48f, 1e-5);
    EXPECT_NEAR(fill.screenRect().w, 400 * 0.48f, 1e-3);
    slider.setValue(5000);
    EXPECT_FLOAT_EQ(slider.value(), 1250);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 1);
    slider.setMaxValue(1000);  // a lower maximum pulls the value down with it
    EXPECT_FLOAT_EQ(slider.value(), 1000);
    slider.setMaxValue(slider.minValue());
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0);

    // Display-only by default: a press does not move it; made interactable, it does.
    slider.setMaxValue(100);
    slider.setValue(10);
    bar.add<Image>();
    frames(1);
    down({370, 480});
    up({370, 480});
    EXPECT_FLOAT_EQ(slider.value(), 10);
    slider.interactable = true;
    down({370, 480});  // 3/4 of the way across the 400 px bar
    up({370, 480});
    EXPECT_NEAR(slider.value(), 75, 0.5f);
}

// Listeners hear each change from the list as it stood when the value changed: one added by a listener
// hears the next change, and a listener may set the value again from inside a change.
TEST_F(UIInput, SliderListenersMayAddListenersAndSetTheValueAgain) {
    GameObject& bar = scene().create("ScoreBar", &canvas());
    Slider& slider = bar.add<Slider>();
    slider.setMaxValue(100);
    std::vector<std::string> heard;
    slider.onValueChanged.push_back([&](float v) {
        heard.push_back("first " + std::to_string(static_cast<int>(v)));
        if (v == 10)
            slider.onValueChanged.push_back(
                [&](float w) { heard.push_back("added " + std::to_string(static_cast<int>(w))); });
        if (v == 20) slider.setValue(30);  // snaps to the next step from inside the change
    });
    slider.onValueChanged.push_back(
        [&](float v) { heard.push_back("second " + std::to_string(static_cast<int>(v))); });
    slider.setValue(10);
    slider.setValue(20);
    // The change to 20 is heard by the first listener, which moves it on to 30: everyone hears 30 from
    // inside, then the rest of the 20 round hear the value as it is by then.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 10", "second 10", "first 20", "first 30", "second 30",
                                               "added 30", "second 30", "added 30"}));
    EXPECT_FLOAT_EQ(slider.value(), 30);
}

TEST_F(UIInput, DriverQueriesSeeOnlyWhatIsActive) {
    GameObject& root = canvas();
    int clicks = 0;
    Button& play = button(root, "PlayButton", {540, 960}, &clicks);
    Button& hidden = button(root, "HiddenButton", {540, 400}, &clicks);
    hidden.gameObject().setActive(false);
    GameObject& label = scene().create("scoreText", &root);
    label.add<UIRect>();
    label.add<Text>("SCORE\n0");
    GameObject& off = scene().create("offText", &root);
    off.add<Text>("gone").setEnabled(false);

    EXPECT_TRUE(UI::clickButton("PlayButton"));
    EXPECT_FALSE(UI::clickButton("HiddenButton"));
    EXPECT_FALSE(UI::clickButton("NoSuchButton"));
    play.interactable = false;
    EXPECT_FALSE(UI::clickButton("PlayButton"));
    EXPECT_EQ(clicks, 1);

    std::vector<TextInfo> texts;
    UI::activeTexts(texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].object, "scoreText");
    EXPECT_EQ(texts[0].text, "SCORE\n0");

    std::vector<std::string> panels;
    UI::activePanels(panels);
    EXPECT_EQ(panels, (std::vector<std::string>{"Canvas", "PlayButton"}));
}
