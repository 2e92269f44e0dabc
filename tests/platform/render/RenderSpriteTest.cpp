/*
 * Checks how sprites get their size, raster size and pixels, how they appear on the screen, and
 * how large the ad banner is. The loading and banner tests compare returned values without
 * drawing. The drawing tests build a scene, run frames and read the screen back, so a change to an
 * object is visible to them only after the next frame. Tests of the log take its next sequence
 * number before they act and then count the lines written since.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/AdStrip.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/RenderSupport.h"

using namespace engine;
using testsupport::DrawingTest;
using testsupport::fixture;
using testsupport::Pixel;

namespace {

// Adds one for each line that holds the text, however often it occurs in that line. The sequence
// number must be taken before the action under test, or its lines are missed.
int countLinesContaining(std::uint64_t from, const std::string& needle) {
    int n = 0;
    for (const std::string& line : logLinesSince(from)) n += line.find(needle) != std::string::npos;
    return n;
}

}  // namespace

TEST(SpriteLoading, SvgSizeComesFromWidthAndHeightInPixelsElseTheViewBox) {
    struct Case {
        const char* document;
        Vec2 size;
    };
    // Only the opening tag is needed, so the documents are left unclosed. Millimetres and per cent
    // give no pixel size, and the viewBox, with spaces or commas, steps in. A tag that merely
    // starts with svg and an attribute that merely ends in width must not match. A negative
    // viewBox, or no usable size at all, gives 0 x 0.
    for (Case c : {Case{R"(<svg width="64" height="32" viewBox="0 0 200 100">)", {64, 32}},
                   Case{R"(<svg width='64px' height='32px'>)", {64, 32}},
                   Case{R"(<svg width="10mm" height="5mm" viewBox="0,0,120,60">)", {120, 60}},
                   Case{R"(<?xml version="1.0"?><svg xmlns="x" viewBox=" 0 0 1080 1920 ">)", {1080, 1920}},
                   Case{R"(<svgfoo width="3" height="3"><svg viewBox="0 0 7 9">)", {7, 9}},
                   Case{R"(<svg stroke-width="5" viewBox="0 0 20 10">)", {20, 10}},
                   Case{R"(<svg viewBox="0 0 -5 10">)", {0, 0}},
                   Case{R"(<svg width="100%" height="100%">)", {0, 0}}, Case{"no markup here", {0, 0}}}) {
        SCOPED_TRACE(c.document);
        const Vec2 got = svgNaturalSize(c.document);
        EXPECT_FLOAT_EQ(got.x, c.size.x);
        EXPECT_FLOAT_EQ(got.y, c.size.y);
    }
}

TEST(SpriteLoading, RasterBucketsCoverTheSizeAndChangeRarelyWhileScaling) {
    int buckets = 0, last = 0;
    for (float w = 100; w <= 200; w += 0.5f) {
        // The bucket may not be smaller than the size asked for, or the picture would be scaled up
        // and blurred, nor much larger: for 100 pixels it lies between 100 and 123.
        const int b = rasterBucket(w);
        EXPECT_GE(b, static_cast<int>(std::ceil(w)));
        EXPECT_LE(b, w * 1.15f + 8);
        // Counts each change of bucket, the first included as last starts at 0. The comma keeps
        // both steps under the one condition.
        if (b != last) ++buckets, last = b;
    }
    EXPECT_LE(buckets, 12);  // a zoom from 100 to 200 pixels rasterises a handful of times, not 200
    EXPECT_EQ(rasterBucket(1e9f), kMaxRasterSide);
    // NaN compares false with every number, so a plain range check does not catch it; it has to
    // end at 8 like a negative size.
    EXPECT_EQ(rasterBucket(std::nanf("")), 8);
    EXPECT_EQ(rasterBucket(-3), 8);
}

TEST(SpriteLoading, FixtureSvgKeepsItsNaturalSizeAndSharesOnePicturePerPath) {
    Sprite a = Sprite::loadFile(fixture("halves.svg"));
    ASSERT_TRUE(a.loaded());
    EXPECT_EQ(a.size(), (Vec2{64, 32}));
    EXPECT_FLOAT_EQ(a.pixelsPerUnit(), 100);
    EXPECT_EQ(a.pivot(), (Vec2{0.5f, 0.5f}));
    // Equality covers the settings as well as the path: the same file at 50 pixels per unit is a
    // different sprite.
    EXPECT_EQ(Sprite::loadFile(fixture("halves.svg")), a);
    EXPECT_FALSE(Sprite::loadFile(fixture("halves.svg"), {.pixelsPerUnit = 50}) == a);
}

TEST(SpriteLoading, MissingOrBrokenFilesAreLoggedOnceAndHaveNoPixels) {
    setLogEcho(false);
    std::uint64_t from = logNextSequence();
    Sprite missing = Sprite::load("no/such/picture.svg");
    Sprite again = Sprite::load("no/such/picture.svg");
    // A sprite whose file is missing still tests true, so only loaded() tells whether there is a
    // picture to draw.
    EXPECT_TRUE(missing);
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.size(), (Vec2{0, 0}));
    // Two loads of the same path, but one line: the failure is remembered.
    EXPECT_EQ(countLinesContaining(from, "no/such/picture.svg"), 1);

    // A fresh start, so that only lines about the broken file are counted.
    from = logNextSequence();
    Sprite broken = Sprite::loadFile(fixture("broken.svg"));
    EXPECT_FALSE(broken.loaded());
    EXPECT_EQ(countLinesContaining(from, "broken.svg"), 1);
}

TEST(SpriteLoading, DownloadedBytesMustBePngOrJpeg) {
    // A well-formed picture that is refused only for its format, as the bytes path takes no SVG.
    const std::string svg = R"(<svg width="4" height="4"><rect width="4" height="4"/></svg>)";
    Sprite s =
        Sprite::fromImageBytes({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()}, "banner");
    EXPECT_FALSE(s.loaded());
    EXPECT_FALSE(Sprite::fromImageBytes({}, "empty").loaded());
    // A PNG header followed by garbage is refused by the decoder without harm.
    const std::uint8_t damaged[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(Sprite::fromImageBytes(damaged, "damaged").loaded());
}

// The pixel tests rely on a black background: a channel above 200 means the picture is drawn
// there, and one below 30 means it is not.
class SpriteDrawing : public DrawingTest {
protected:
    // Each call makes another camera object, so a test calls it once, before its first frame.
    Camera& camera() {
        GameObject& object = scene().create("Main Camera");
        Camera& cam = object.add<Camera>();
        cam.backgroundColor = Color::black();
        return cam;
    }
};

// The piece lies one unit right of the camera and one below it. At 96 pixels per unit its centre
// falls on (366, 576) and its half side is 72 pixels. The probes sit 3 pixels inside a corner and
// 3 pixels outside two edges, clear of blended edge pixels.
TEST_F(SpriteDrawing, ASpriteIsDrawnWhereTheCameraPutsItsWorldPosition) {
    Camera& cam = camera();
    cam.transform().setPosition({1, 2, -10});
    GameObject& piece = scene().create("piece");
    piece.transform().setPosition({2, 1, 0});
    piece.transform().setLocalScale({1.5f, 1.5f, 1});  // 100 px at 100 px/unit: 1.5 x 1.5 units
    piece.add<SpriteRenderer>(Sprite::loadFile(fixture("square.svg")));
    frames(1);

    const Vec2 centre = cam.worldToScreen({2, 1, 0});
    const float half = 0.75f * cam.pixelsPerUnit().y;
    EXPECT_GT(pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)).r, 200);
    EXPECT_GT(pixel(static_cast<int>(centre.x + half - 3), static_cast<int>(centre.y - half + 3)).r, 200);
    EXPECT_LT(pixel(static_cast<int>(centre.x + half + 3), static_cast<int>(centre.y)).r, 30);
    EXPECT_LT(pixel(static_cast<int>(centre.x), static_cast<int>(centre.y + half + 3)).r, 30);
    const int covered = whiteCount(0, 0, 540, 960);
    // The area is 144 * 144 = 20736 pixels. The tolerance of 576 is one pixel along each of the
    // four sides.
    EXPECT_NEAR(covered, (2 * half) * (2 * half), 2 * half * 4);
}

// The red, blue and green parts make every orientation distinct. The probes, 60 pixels across and
// 50 up or down from the centre, lie well inside the half extents of about 123 and 61 pixels.
TEST_F(SpriteDrawing, FlipAndRotationTurnThePicture) {
    camera();
    GameObject& piece = scene().create("piece");
    piece.transform().setLocalScale({4, 4, 1});  // 64 x 32 px -> 2.56 x 1.28 units, about 246 x 123 px
    SpriteRenderer& r = piece.add<SpriteRenderer>(Sprite::loadFile(fixture("halves.svg")));
    frames(1);
    EXPECT_GT(pixel(270 - 60, 480).r, 200);  // red half on the left
    EXPECT_GT(pixel(270 + 60, 480).b, 200);
    EXPECT_GT(pixel(270, 480 - 50).g, 200);  // green band on top
    EXPECT_LT(pixel(270, 480 + 50).g, 30);
    r.flipX = true;
    frames(1);
    EXPECT_GT(pixel(270 - 60, 480).b, 200);
    EXPECT_GT(pixel(270 + 60, 480).r, 200);
    // Taken back first, since a flip and a negative scale together would cancel out.
    r.flipX = false;
    piece.transform().setLocalScale({-4, 4, 1});  // a negative scale mirrors like a flip
    frames(1);
    EXPECT_GT(pixel(270 - 60, 480).b, 200);
    EXPECT_GT(pixel(270 + 60, 480).r, 200);
    EXPECT_GT(pixel(270, 480 - 50).g, 200);
    piece.transform().setLocalScale({4, -4, 1});  // mirrored top to bottom: left and right stay
    frames(1);
    EXPECT_GT(pixel(270 - 60, 480).r, 200);
    EXPECT_GT(pixel(270, 480 + 50).g, 200);
    EXPECT_LT(pixel(270, 480 - 50).g, 30);
    piece.transform().setLocalScale({4, 4, 1});
    piece.transform().setRotationZ(90);  // counter-clockwise: the left half ends up at the bottom
    frames(1);
    // Turned upright the picture is about 123 pixels wide and 246 high, so 60 pixels above and
    // below the centre are still inside it.
    EXPECT_GT(pixel(270, 480 + 60).r, 200);
    EXPECT_GT(pixel(270, 480 - 60).b, 200);
}

TEST_F(SpriteDrawing, HigherSortingOrderIsDrawnOverEarlierAndDisabledRenderersAreNot) {
    camera();
    Sprite square = Sprite::loadFile(fixture("square.svg"));
    auto& top = scene().create("top").add<SpriteRenderer>(square);
    // The white square takes on the tint, so the colour at the centre names the renderer on top.
    // All three lie on the same spot.
    top.color = Color::hex(0xFF0000);
    top.sortingOrder = 5;
    auto& bottom = scene().create("bottom").add<SpriteRenderer>(square);
    bottom.color = Color::hex(0x00FF00);
    auto& later = scene().create("later").add<SpriteRenderer>(square);
    later.color = Color::hex(0x0000FF);  // same order as bottom, made later: over it
    frames(1);
    Pixel p = pixel(270, 480);
    EXPECT_GT(p.r, 200);
    EXPECT_LT(p.b, 30);
    // Removing the front renderer uncovers the next one: blue once the red is disabled, then green
    // once the blue object is inactive.
    top.setEnabled(false);
    frames(1);
    p = pixel(270, 480);
    EXPECT_GT(p.b, 200);
    EXPECT_LT(p.g, 30);
    later.gameObject().setActive(false);
    frames(1);
    EXPECT_GT(pixel(270, 480).g, 200);
}

TEST_F(SpriteDrawing, SteadyFramesAndSmallScaleChangesCreateNoTextures) {
    camera();
    GameObject& piece = scene().create("piece");
    piece.add<SpriteRenderer>(Sprite::loadFile(fixture("square.svg")));
    // Lets the first textures be made before the count is taken as the baseline.
    frames(2);
    const auto before = stats().texturesCreated;
    EXPECT_GE(before, 1u);
    frames(5);
    EXPECT_EQ(stats().texturesCreated, before);
    // A pulse of a few per cent rasterises at most once more, on its first beat only.
    for (int beat = 0; beat < 3; ++beat) {
        for (float s : {1.01f, 1.02f, 1.03f, 1.02f, 1.01f, 1.0f}) {
            piece.transform().setLocalScale({s, s, 1});
            frames(1);
        }
        // The baseline is not moved between beats, so the one extra texture is the allowance for
        // all three together.
        EXPECT_LE(stats().texturesCreated, before + 1);
    }
}

TEST_F(SpriteDrawing, AMissingSpriteDrawsNothingAndLogsNoMore) {
    camera();
    // Taken before the load, so the one line expected covers the load and the three frames
    // together.
    std::uint64_t from = logNextSequence();
    scene().create("ghost").add<SpriteRenderer>(Sprite::load("gone/ghost.svg"));
    frames(3);
    EXPECT_EQ(countLinesContaining(from, "ghost.svg"), 1);
    EXPECT_EQ(whiteCount(200, 400, 340, 560), 0);
}

TEST_F(SpriteDrawing, AClippedSpriteShowsOnlyItsPartInsideTheClip) {
    Camera& cam = camera();
    GameObject& piece = scene().create("piece");
    piece.transform().setLocalScale({2, 2, 1});  // 2 x 2 units around the origin
    SpriteRenderer& r = piece.add<SpriteRenderer>(Sprite::loadFile(fixture("square.svg")));
    GameObject& other = scene().create("unclipped");
    // It spans y from 2.5 to 3.5 and the clipped square ends at 1, so the two never overlap and
    // their areas can be added.
    other.transform().setPosition({0, 3, 0});
    other.add<SpriteRenderer>(Sprite::loadFile(fixture("square.svg")));
    // Left, bottom, width and height: y runs from -1 to 0, as the bottom edge comes first.
    r.clip = Rect{-1, -1, 2, 1};  // the lower half of the square
    frames(1);
    const float unit = cam.pixelsPerUnit().y;
    const Vec2 centre = cam.worldToScreen({0, 0, 0});
    EXPECT_GT(pixel(static_cast<int>(centre.x), static_cast<int>(centre.y + unit / 2)).r,
              200);  // below: drawn
    EXPECT_LT(pixel(static_cast<int>(centre.x), static_cast<int>(centre.y - unit / 2)).r, 30);  // above: cut
    const Vec2 above = cam.worldToScreen({0, 3, 0});
    EXPECT_GT(pixel(static_cast<int>(above.x), static_cast<int>(above.y)).r, 200);  // others are not clipped
    // Half of the 2 x 2 square and the whole 1 x 1 one make three square units: at 96 pixels per
    // unit 27648 pixels, give or take 768.
    EXPECT_NEAR(whiteCount(0, 0, 540, 960), 2 * unit * unit + unit * unit, 8 * unit);
    // The clip is optional; without it the upper half is drawn again.
    r.clip.reset();
    frames(1);
    EXPECT_GT(pixel(static_cast<int>(centre.x), static_cast<int>(centre.y - unit / 2)).r, 200);
}

TEST(AdStrip, TheBannerIsTheStandardSizeAtTheDensityAndNeverStretchedToTheWindow) {
    struct Case {
        engine::Vec2 screen;
        float density;
        engine::Vec2 banner;
    };
    // Density 2 doubles 320 x 50, while a wide screen at density 1 changes nothing. A screen
    // narrower than the banner shrinks it in proportion: 300 / 320 * 50 = 46.875, rounded to 47. A
    // density of 0 counts as 1.
    for (Case c : {Case{{540, 960}, 1, {320, 50}},
                   {{1280, 720}, 1, {320, 50}},
                   {{1100, 700}, 1, {320, 50}},
                   {{1080, 2340}, 2, {640, 100}},
                   {{300, 600}, 1, {300, 47}},
                   {{900, 900}, 0, {320, 50}}}) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        const engine::Vec2 b = engine::bannerPixels(c.screen, c.density);
        EXPECT_FLOAT_EQ(b.x, c.banner.x);
        EXPECT_FLOAT_EQ(b.y, c.banner.y);
    }
    EXPECT_FLOAT_EQ(engine::densityFor(1, 96), 1);
    EXPECT_FLOAT_EQ(engine::densityFor(2, 96), 2) << "a HiDPI window";
    EXPECT_FLOAT_EQ(engine::densityFor(1, 192), 2) << "a dense display";
    EXPECT_FLOAT_EQ(engine::densityFor(1, 0), 1) << "an unknown one";
    // Both 0.5 and 72 / 96 = 0.75 fall short of 1 and are raised to it.
    EXPECT_FLOAT_EQ(engine::densityFor(0.5f, 72), 1) << "never below 1";
}
