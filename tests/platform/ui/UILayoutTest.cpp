/*
 * Checks UI geometry by its numbers rather than by drawn pixels: how a canvas scales to a screen,
 * where anchored, stretched, turned and scaled rects land, and which polygon a partly filled image
 * covers. The layout tests build a headless engine of a chosen size, hang rects under a canvas and
 * read them back at once. No frame is run in between, so a rect has to reflect its latest anchors,
 * pivot and size whenever it is asked. Anchors and offsets are in reference units with y up, while
 * screen rects are in pixels with y down from the top left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "support/EngineFixture.h"
#include "support/RenderSupport.h"

using namespace engine;

namespace {

// The caller owns the engine and must hold it for as long as it uses the scene and objects reached
// through it.
std::unique_ptr<Engine> engineOfSize(int w, int h) {
    EngineConfig config = testsupport::quietConfig();
    config.width = w;
    config.height = h;
    return createEngine(config);
}

// Compares in pixels with a tolerance of 0.01, since scaling and turning leave float rounding
// behind.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.w, want.w, 0.01f);
    EXPECT_NEAR(got.h, want.h, 0.01f);
}

}  // namespace

TEST(CanvasScale, FitTakesTheSmallerRatioAndMatchBlendsGeometrically) {
    struct Case {
        Vec2 screen;
        CanvasScaling scaling;
        float match;
        float scale;
    };
    // At match 0.5 the ratios 1 and 2 give sqrt(1 * 2) = 1.414, where a plain average would give
    // 1.5. A screen with no width falls back to scale 1 instead of 0.
    for (Case c : {Case{{540, 960}, CanvasScaling::Fit, 0, 0.5f},
                   Case{{1080, 2340}, CanvasScaling::Fit, 0, 1.0f},     // tall phone: width decides
                   Case{{1536, 2048}, CanvasScaling::Fit, 0, 1.0667f},  // tablet: height decides
                   Case{{1080, 2340}, CanvasScaling::MatchWidthOrHeight, 1, 1.21875f},
                   Case{{1080, 2340}, CanvasScaling::MatchWidthOrHeight, 0, 1.0f},
                   Case{{1080, 3840}, CanvasScaling::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
                   Case{{0, 960}, CanvasScaling::Fit, 0, 1.0f}}) {
        EXPECT_NEAR(canvasScale(c.screen, {1080, 1920}, c.scaling, c.match), c.scale, 1e-3)
            << c.screen.x << "x" << c.screen.y;
    }
}

TEST(UILayout, AnchorsAndStretchFollowTheScreenAtTwoSizes) {
    struct Size {
        int w, h;
        float scale;  // Fit: both give the width ratio
    };
    // The second screen is 420 units taller than the 1920 reference, so a rect anchored to an edge
    // by the reference height would miss there.
    for (Size size : {Size{540, 960, 0.5f}, Size{1080, 2340, 1.0f}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        auto eng = engineOfSize(size.w, size.h);
        Scene& scene = eng->activeScene();
        GameObject& root = scene.create("Canvas");
        root.add<Canvas>();
        const float W = static_cast<float>(size.w), H = static_cast<float>(size.h), s = size.scale;

        UIRect& full = scene.create("full", &root).add<UIRect>();
        full.stretch();
        expectRect(full.screenRect(), {0, 0, W, H});

        // A bar across the top, 200 high, pivot on its top edge.
        UIRect& bar = scene.create("bar", &root).add<UIRect>();
        bar.setAnchors({0, 1}, {1, 1});
        bar.pivot = {0.5f, 1};
        // With the anchors spread across the width, sizeDelta.x is added to the parent's width, so
        // 0 means exactly as wide; the y anchors coincide, so 200 is the height itself.
        bar.sizeDelta = {0, 200};
        expectRect(bar.screenRect(), {0, 0, W, 200 * s});

        // A 300 x 100 box pinned 100 above the centre.
        UIRect& box = scene.create("box", &root).add<UIRect>();
        box.place({0.5f, 0.5f}, {0, 100}, {300, 100});
        // The centre is 100 above the middle and half the height is 50, so the top edge lies 150
        // units above it.
        expectRect(box.screenRect(), {W / 2 - 150 * s, H / 2 - 150 * s, 300 * s, 100 * s});

        // A child of the bar stretched with a 20-unit margin, and a child pinned to its bottom-right.
        UIRect& inset = scene.create("inset", &bar.gameObject()).add<UIRect>();
        inset.stretch();
        inset.sizeDelta = {-40, -40};
        expectRect(inset.screenRect(), {20 * s, 20 * s, W - 40 * s, 160 * s});
        UIRect& corner = scene.create("corner", &bar.gameObject()).add<UIRect>();
        corner.place({1, 0}, {-10, 10}, {50, 50});
        corner.pivot = {1, 0};
        // The bar's bottom is 200 units down; 10 up from it and 50 of height put the top at 140.
        expectRect(corner.screenRect(), {W - 60 * s, 140 * s, 50 * s, 50 * s});

        // A bottom-left element keeps its distance from the real screen corner.
        UIRect& foot = scene.create("foot", &root).add<UIRect>();
        foot.place({0, 0}, {50, 50}, {100, 100});
        foot.pivot = {0, 0};
        expectRect(foot.screenRect(), {50 * s, H - 150 * s, 100 * s, 100 * s});
    }
}

TEST(UILayout, RotationAndScaleTurnAboutThePivotAndReachChildren) {
    auto eng = engineOfSize(540, 960);
    Scene& scene = eng->activeScene();
    GameObject& root = scene.create("Canvas");
    root.add<Canvas>();
    UIRect& wheel = scene.create("wheel", &root).add<UIRect>();
    wheel.place({0.5f, 0.5f}, {}, {400, 200});
    wheel.transform().setLocalEulerAngles({0, 0, 90});
    expectRect(wheel.screenRect(), {270 - 50, 480 - 100, 100, 200});  // 200 x 100 px turned upright

    UIRect& child = scene.create("child", &wheel.gameObject()).add<UIRect>();
    child.place({1, 0.5f}, {-50, 0}, {100, 100});  // at the wheel's right end, before turning
    // The child's centre is 200 - 50 = 150 units, or 75 px, from the wheel's centre; doubling
    // makes that 150 px.
    wheel.transform().setLocalScale({2, 2, 1});
    // Turned 90 degrees counter-clockwise and doubled, the right end goes to the top.
    expectRect(child.screenRect(), {270 - 50, 480 - 150 - 50, 100, 100});
    EXPECT_EQ(child.box(), (UIBox{{640, 910}, {740, 1010}}));  // layout itself ignores the turn
}

TEST(UILayout, NativeSizeTakesTheSpritePixels) {
    auto eng = engineOfSize(540, 960);
    GameObject& object = eng->activeScene().create("star");
    UIRect& rect = object.add<UIRect>();
    // Starts with the anchors apart, where sizeDelta would only add to the parent's size;
    // setNativeSize must bring them together for 64 x 32 to be the real size.
    rect.stretch();
    Image& image = object.add<Image>(Sprite::loadFile(testsupport::fixture("halves.svg")));
    image.setNativeSize();
    EXPECT_EQ(rect.sizeDelta, (Vec2{64, 32}));
    EXPECT_EQ(rect.anchorMin, rect.anchorMax);
}

TEST(ImageFill, ShapesCoverTheFillFractionFromTheirOrigin) {
    auto area = [](const std::vector<Vec2>& p) {
        float a = 0;  // shoelace formula over the polygon
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vec2 u = p[i], v = p[(i + 1) % p.size()];
            a += u.x * v.y - v.x * u.y;
        }
        // The sign depends on the winding, which differs between clockwise and counter-clockwise
        // fills.
        return std::fabs(a) / 2;
    };
    std::vector<Vec2> shape;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    // The radial amounts are multiples of 1/8 because a sweep by angle covers an equal share of
    // the square's area only at steps of 45 degrees. The amount of 7 must be clamped to a full
    // square.
    for (Case c :
         {Case{FillMethod::Horizontal, 0, true, 0.5f}, Case{FillMethod::Horizontal, 1, true, 0.3f},
          Case{FillMethod::Vertical, 0, true, 0.75f}, Case{FillMethod::Radial360, 0, true, 0.125f},
          Case{FillMethod::Radial360, 2, false, 0.375f}, Case{FillMethod::Radial360, 1, true, 0.625f},
          Case{FillMethod::Radial360, 3, true, 1.0f}, Case{FillMethod::Horizontal, 0, true, 7.0f}}) {
        fillShape(c.method, c.origin, c.clockwise, c.amount, shape);
        EXPECT_NEAR(area(shape), std::min(1.0f, c.amount), 1e-4)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
    fillShape(FillMethod::Horizontal, 1, true, 0.25f, shape);  // from the right edge
    for (Vec2 p : shape) EXPECT_GE(p.x, 0.75f - 1e-6f);
    fillShape(FillMethod::Radial360, 2, true, 0.25f,
              shape);  // from the top, clockwise: the top-right quarter
    for (Vec2 p : shape) EXPECT_GE(p.x, 0.5f - 1e-6f);
    // The sweep is by angle: 40 % from the bottom, clockwise, ends 144 degrees round, on the top edge left of
    // centre.
    fillShape(FillMethod::Radial360, 0, true, 0.4f, shape);
    // Relies on the last vertex being the point where the sweep ends, taken relative to the
    // square's centre.
    const Vec2 end = shape.back() - Vec2{0.5f, 0.5f};
    EXPECT_NEAR(std::atan2(end.y, end.x) / kDegToRad, 270 - 144, 0.01);
    EXPECT_NEAR(end.y, 0.5f, 1e-5);
    // NaN fails every ordered comparison, so it needs its own case. The shape still holds the
    // previous polygon on entry, so an empty result shows that it was cleared.
    for (float nothing : {0.0f, -1.0f, std::nanf("")}) {
        fillShape(FillMethod::Radial360, 0, true, nothing, shape);
        EXPECT_TRUE(shape.empty());
    }
}
