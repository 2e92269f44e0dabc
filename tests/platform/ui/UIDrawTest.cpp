#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GUI.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/RenderSupport.h"

using namespace engine;
using testsupport::DrawingTest;
using testsupport::fixture;
using testsupport::Pixel;

namespace {

// Draws the overlay from OnGUI, as the screen fader does.
struct Overlay : Component {
    Sprite texture;
    Color color;
    int depth = 0;
    void OnGUI() override {
        GUI::color = color;
        GUI::depth = depth;
        GUI::DrawTexture({0, 0, 540, 960}, texture);
    }
};

}  // namespace

// 540 x 960: a reference unit is half a pixel.
class UIDraw : public DrawingTest {
protected:
    GameObject& canvas() {
        GameObject& root = scene().create("Canvas");
        root.add<Canvas>();
        return root;
    }
    // A 400 x 400 white image in the middle of the screen: 200 x 200 px over 170..370 x 380..580.
    Image& image(GameObject& parent, Sprite sprite = {}) {
        GameObject& object = scene().create("Image", &parent);
        object.add<UIRect>().place({0.5f, 0.5f}, {}, {400, 400});
        return object.add<Image>(std::move(sprite));
    }
};

TEST_F(UIDraw, AHalfFilledImageCoversHalfItsRectFromTheLeft) {
    Image& bar = image(canvas());
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    frames(1);
    EXPECT_NEAR(whiteCount(170, 380, 370, 580), 100 * 200, 400);
    EXPECT_EQ(whiteCount(275, 380, 370, 580), 0);
    EXPECT_EQ(whiteCount(170, 380, 265, 580), 95 * 200);
    bar.fillAmount = 0;
    frames(1);
    EXPECT_EQ(whiteCount(170, 380, 370, 580), 0);
}

TEST_F(UIDraw, ARadialQuarterFromTheTopClockwiseFillsTheTopRight) {
    Image& dial = image(canvas(), Sprite::loadFile(fixture("square.svg")));
    dial.fillMethod = FillMethod::Radial360;
    dial.fillOrigin = 2;
    dial.fillAmount = 0.25f;
    frames(1);
    EXPECT_NEAR(whiteCount(270, 380, 370, 480), 100 * 100, 300);
    EXPECT_EQ(whiteCount(170, 380, 266, 580), 0);
    EXPECT_EQ(whiteCount(274, 484, 370, 580), 0);
}

TEST_F(UIDraw, ButtonStateTintsItsImageAndUIIsDrawnOverTheWorld) {
    GameObject& cam = scene().create("Main Camera");
    cam.add<Camera>();
    auto& world = scene().create("board").add<SpriteRenderer>(Sprite::loadFile(fixture("square.svg")));
    world.color = Color::hex(0xFF0000);
    world.transform().setLocalScale({5, 5, 1});
    Image& face = image(canvas());
    Button& button = face.gameObject().add<Button>();
    frames(1);
    EXPECT_GT(whiteCount(170, 380, 370, 580), 39000);
    button.interactable = false;  // 0.78 grey at half opacity over red
    frames(1);
    const Pixel p = pixel(270, 480);
    EXPECT_NEAR(p.r, 227, 6);
    EXPECT_NEAR(p.g, 100, 6);
}

TEST_F(UIDraw, ScrollViewClipsContentOutsideItsView) {
    GameObject& root = canvas();
    GameObject& view = scene().create("View", &root);
    view.add<UIRect>().place({0.5f, 0.5f}, {}, {400, 400});
    ScrollRect& scroll = view.add<ScrollRect>();
    GameObject& content = scene().create("Content", &view);
    scroll.content = content.add<UIRect>().stretch();
    GameObject& tile = scene().create("Tile", &content);
    tile.add<UIRect>().place({0.5f, 0.5f}, {0, 300}, {200, 400});  // half inside, half above the view
    tile.add<Image>();
    frames(1);
    EXPECT_EQ(whiteCount(220, 300, 320, 380), 0);         // the part above the view is cut
    EXPECT_EQ(whiteCount(220, 380, 320, 430), 100 * 50);  // the part inside shows
}

TEST_F(UIDraw, TextShowsPixelsAndItsPictureIsReusedUntilTheStringChanges) {
    GameObject& root = canvas();
    GameObject& object = scene().create("scoreText", &root);
    object.add<UIRect>().place({0.5f, 0.5f}, {}, {800, 400});
    Text& label = object.add<Text>("SCORE\n120");
    label.fontSize = 96;
    frames(1);
    const int inked = whiteCount(70, 380, 470, 580);
    EXPECT_GT(inked, 500);
    EXPECT_EQ(whiteCount(0, 0, 540, 370), 0);
    const auto made = stats().texturesCreated;

    frames(3);
    label.color = Color::hex(0xFFFF00);  // tinted, not re-rendered
    frames(1);
    EXPECT_EQ(stats().texturesCreated, made);
    EXPECT_EQ(whiteCount(70, 380, 470, 580), 0);

    label.text = "SCORE\n130";
    frames(1);
    EXPECT_EQ(stats().texturesCreated, made + 1);
    label.text = "SCORE\n120";  // still cached
    frames(1);
    EXPECT_EQ(stats().texturesCreated, made + 1);
}

TEST_F(UIDraw, TextAlignmentPlacesTheLinesInTheRect) {
    GameObject& object = scene().create("label", &canvas());
    object.add<UIRect>().stretch();
    Text& label = object.add<Text>("Time\n1:15");
    label.fontSize = 80;
    struct Case {
        TextAnchor anchor;
        Rect inked;  // where the ink must be
    };
    for (Case c :
         {Case{TextAnchor::UpperLeft, {0, 0, 270, 480}}, Case{TextAnchor::LowerRight, {270, 480, 270, 480}},
          Case{TextAnchor::MiddleCenter, {135, 240, 270, 480}}}) {
        label.alignment = c.anchor;
        frames(1);
        const int x0 = static_cast<int>(c.inked.x), y0 = static_cast<int>(c.inked.y);
        const int inside =
            whiteCount(x0, y0, x0 + static_cast<int>(c.inked.w), y0 + static_cast<int>(c.inked.h));
        EXPECT_GT(inside, 300) << static_cast<int>(c.anchor);
        EXPECT_EQ(whiteCount(0, 0, 540, 960), inside) << static_cast<int>(c.anchor);
    }
}

TEST_F(UIDraw, AnOutlineDrawsAroundTheGlyphs) {
    GameObject& root = canvas();
    Image& panel = image(root);
    panel.color = Color::hex(0x808080);
    GameObject& object = scene().create("label", &root);
    object.add<UIRect>().place({0.5f, 0.5f}, {}, {400, 400});
    Text& label = object.add<Text>("88");
    label.fontSize = 150;
    auto darkPixels = [&] {
        int n = 0;
        for (int y = 380; y < 580; ++y)
            for (int x = 170; x < 370; ++x) n += pixel(x, y).r < 40;
        return n;
    };
    frames(1);
    EXPECT_EQ(darkPixels(), 0);
    label.outlineWidth = 6;
    frames(1);
    EXPECT_GT(darkPixels(), 200);
}

TEST_F(UIDraw, OverlayIsDrawnOverTheUIWithLowerDepthInFront) {
    image(canvas());
    Sprite white = Sprite::loadFile(fixture("square.svg"));
    Overlay& back = scene().create("back").add<Overlay>();
    back.texture = white;
    back.color = Color::hex(0x0000FF);
    back.depth = 0;
    Overlay& front = scene().create("front").add<Overlay>();  // issued later, but deeper
    front.texture = white;
    front.color = Color::hex(0xFF0000, 0.5f);
    front.depth = 10;
    frames(1);
    Pixel p = pixel(20, 20);
    EXPECT_GT(p.b, 240);  // the blue cover at depth 0 lies over the red one at depth 10
    EXPECT_LT(p.r, 15);
    front.depth = -1000;
    frames(1);
    p = pixel(20, 20);  // half-transparent red over blue
    EXPECT_NEAR(p.r, 128, 4);
    EXPECT_NEAR(p.b, 127, 4);
    back.setEnabled(false);
    frames(1);
    EXPECT_NEAR(pixel(270, 480).r, 255, 2);  // red at half over the white image
    EXPECT_NEAR(pixel(270, 480).g, 128, 4);
    EXPECT_NEAR(pixel(20, 20).r, 128, 4);  // and over the black background
}

TEST_F(UIDraw, PicturesNobodyShowsAnyMoreAreDroppedAfterAWhile) {
    GameObject& root = canvas();
    GameObject& object = scene().create("timer", &root);
    object.add<UIRect>().place({0.5f, 0.5f}, {}, {800, 200});
    Text& label = object.add<Text>();
    Image& icon = image(root, Sprite::loadFile(fixture("square.svg")));
    for (int second = 60; second > 50; --second) {
        label.text = "Time\n0:" + std::to_string(second);
        frames(1);
    }
    EXPECT_EQ(stats().cachedTexts, 10u);
    EXPECT_EQ(stats().cachedTextures, 1u);
    icon.gameObject().setActive(false);
    frames(800);                            // about 13 s of frames
    EXPECT_EQ(stats().cachedTexts, 1u);     // only the one on screen stays
    EXPECT_EQ(stats().cachedTextures, 1u);  // the scene may show its icon again: it is kept while it stands
    EXPECT_GT(whiteCount(70, 430, 470, 530), 100);

    eng().registerScene("next", [](Scene&) {});
    ASSERT_TRUE(eng().loadSceneNow("next"));
    frames(800);
    EXPECT_EQ(stats().cachedTextures, 0u);  // a scene gone, its pictures go after a while
}

// A backdrop that fills the screen with opaque pixels hides the world: none of it is drawn under it,
// and what is drawn over the backdrop still is.
TEST_F(UIDraw, AnOpaqueFullScreenImageHidesTheWorldUnderIt) {
    scene().create("Main Camera").add<Camera>();
    for (int i = 0; i < 3; ++i) {
        auto& world = scene().create("board").add<SpriteRenderer>(Sprite::loadFile(fixture("halves.svg")));
        world.transform().setPosition({static_cast<float>(i) - 1, 0, 0});
    }
    GameObject& root = canvas();
    GameObject& backdrop = scene().create("Backdrop", &root);
    backdrop.add<UIRect>().place({0.5f, 0.5f}, {}, {1080, 1920});
    Image& picture = backdrop.add<Image>(Sprite::loadFile(fixture("square.svg")));
    picture.color = Color::hex(0x3050A0);
    Image& over = image(root);
    over.color = Color::white();
    frames(1);
    EXPECT_EQ(Renderer::of(eng())->stats().drawCalls, 2);  // the backdrop and the image over it
    EXPECT_EQ(whiteCount(170, 380, 370, 580), 200 * 200);
    const Pixel corner = pixel(5, 5);
    EXPECT_EQ(corner.b, 0xA0);
    EXPECT_EQ(corner.r, 0x30);

    picture.color = Color{0.19f, 0.31f, 0.63f, 0.5f};  // see-through: the world shows and is drawn
    frames(1);
    EXPECT_GT(Renderer::of(eng())->stats().drawCalls, 2);
}
