// Drawing at the cost of the pixels: SVG art rasterised at the size it is shown, opaque art known as
// such, steady colours drawn from tinted copies, and frames that repaint only what changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TintedCopies.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "support/RenderSupport.h"
#include "support/SurfacePixels.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::DrawingTest;
using testsupport::fixture;
using testsupport::Pixel;
using testsupport::SoftTarget;

namespace {

// The pitch counts bytes and may exceed four per pixel of width, so the row is found on a byte
// pointer and only then read as 32-bit pixels. Nothing here checks x or y, or that a pixel really
// takes four bytes.
Uint32 at(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// The stream is a temporary, closed at the end of its statement, so the whole document is written
// before the returned path is loaded. Writing the same name again replaces the earlier art, so
// pictures needed together take different names.
std::string writeArt(const char* name, const char* document) {
    const auto path = testsupport::processTempDir() / name;
    std::ofstream(path) << document;
    return path.string();
}

}  // namespace

TEST(ExactRaster, TheRootIsResizedAndStretchedAndKeepsOrGainsItsViewBox) {
    struct Case {
        const char* document;
        const char* want;
    };
    // An empty result means the document could not be resized. In the first case the old sizes go
    // and the viewBox stays. The second has no viewBox, so 0 0 64 32 is made from the old width
    // and height; without it the drawing would not scale to 150 by 95. Percentages give no such
    // numbers, so the last case comes back empty like the one without markup.
    for (
        Case c :
        {Case{
             R"(<svg xmlns="x" width="64px" height="32px" viewBox="0 0 200 100"><g/></svg>)",
             R"(<svg xmlns="x" viewBox="0 0 200 100" width="150" height="95" preserveAspectRatio="none"><g/></svg>)"},
         Case{
             R"(<?xml version="1.0"?><svg width='64' height='32' preserveAspectRatio="xMidYMid"><g/></svg>)",
             R"(<?xml version="1.0"?><svg width="150" height="95" preserveAspectRatio="none" viewBox="0 0 64 32"><g/></svg>)"},
         Case{"no markup here", ""}, Case{R"(<svg width="100%" height="100%">)", ""}}) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(svgSizedTo(c.document, 150, 95), c.want);
    }
}

TEST(ExactRaster, ASpriteIsRasterisedAtExactlyTheSizeAskedEvenStretched) {
    Sprite halves = Sprite::loadFile(fixture("halves.svg"));  // 64 x 32: red left, blue right, green top
    for (auto [w, h] : {std::pair{64, 32}, {150, 95}, {33, 200}, {1, 1}, {72, 72}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_Surface* s = halves.rasterise(w, h);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        // The colour points need room between the regions, so 1 x 1 is checked for its size alone.
        // At 150 x 95 they fall at (37, 71), (112, 71) and (75, 9). The mask drops alpha, leaving
        // only the colour to compare.
        if (w >= 32 && h >= 32) {
            EXPECT_EQ(at(s, w / 4, h * 3 / 4) & 0xFFFFFF, 0xFF0000u);      // red stays on the left half
            EXPECT_EQ(at(s, w * 3 / 4, h * 3 / 4) & 0xFFFFFF, 0x0000FFu);  // blue on the right
            EXPECT_EQ(at(s, w / 2, h / 10) & 0xFFFFFF, 0x00FF00u);         // the band still spans the top
        }
        // The surface belongs to the caller, who has to free it on each turn.
        SDL_FreeSurface(s);
    }
}

TEST(ExactRaster, TheCacheDrawsSteadySizesExactlyAndAZoomFromBuckets) {
    SoftTarget target;
    TextureCache cache(target.renderer);
    Sprite square = Sprite::loadFile(fixture("square.svg"));
    const Raster* first = cache.get(square, 72.2f, 72.2f, 1);  // first sight: its own size at once
    ASSERT_NE(first, nullptr);
    // The fraction is dropped: 72.2 gives 72 whole pixels.
    EXPECT_EQ(first->width, 72);
    EXPECT_EQ(first->height, 72);
    EXPECT_TRUE(first->opaque);
    // A zoom over seven sizes: each shown once is drawn from a bucket raster at least as large, a few
    // rasters in all rather than one a frame.
    std::uint64_t frame = 2;
    // Frames 2 to 8 ask for 80, 81.5, 83, 84.5, 86, 87.5 and 89, no size twice, so none of them
    // counts as steady. The loop leaves frame at 9, and the checks after it carry on from there.
    for (float size = 80; size < 90; size += 1.5f, ++frame) {
        const Raster* r = cache.get(square, size, size, frame);
        ASSERT_NE(r, nullptr);
        // A multiple of 8 no smaller than 81 is at least 88, so a bucket raster is shrunk to the
        // size shown and not blown up.
        EXPECT_GE(r->width, static_cast<int>(size));
        EXPECT_EQ(r->width % 8, 0);
    }
    // The count includes the exact 72 made first, which leaves at most three rasters for the seven
    // sizes of the zoom.
    EXPECT_LE(cache.created(), 4u);
    // The zoom ends at 95: the first frame still from a bucket, the next exact.
    EXPECT_NE(cache.get(square, 95, 95, frame)->width, 95);
    // Asking for 95 on a second frame running is what makes the size steady. As 95 is no multiple
    // of 8, a width of 95 cannot have come from a bucket.
    const Raster* settled = cache.get(square, 95, 95, frame + 1);
    EXPECT_EQ(settled->width, 95);
    EXPECT_EQ(settled->height, 95);
    EXPECT_EQ(cache.get(square, 95, 95, frame + 2), settled);  // and kept
}

TEST(ExactRaster, RasterisingSeveralAtOnceGivesWhatOneByOneGives) {
    const Sprite halves = Sprite::loadFile(fixture("halves.svg"));
    const Sprite square = Sprite::loadFile(fixture("square.svg"));
    // A height of 0 leaves the height to follow from the width, as the one-argument rasterise
    // does. The empty Sprite has nothing to draw: its surface must stay null without disturbing
    // the requests around it.
    std::vector<RasterRequest> requests = {
        {halves, 150, 95}, {square, 72, 72}, {halves, 64, 0}, {square, 33, 200}, {Sprite(), 10, 10}};
    Sprite::rasteriseAll(requests);
    for (const RasterRequest& r : requests) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
        SDL_Surface* alone =
            r.height > 0 ? r.sprite.rasterise(r.width, r.height) : r.sprite.rasterise(r.width);
        // Null has to match null. The empty sprite passes here and is then skipped, since it has
        // no surface to compare or free.
        ASSERT_EQ(r.surface == nullptr, alone == nullptr);
        if (!alone) continue;
        ASSERT_EQ(r.surface->w, alone->w);
        ASSERT_EQ(r.surface->h, alone->h);
        // Rows are compared one at a time over four bytes per pixel of width, because the two
        // surfaces may pad their rows differently and the padding is not part of the picture.
        for (int y = 0; y < alone->h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<const Uint8*>(r.surface->pixels) + y * r.surface->pitch,
                                  static_cast<const Uint8*>(alone->pixels) + y * alone->pitch, alone->w * 4u),
                      0)
                << "row " << y;
        SDL_FreeSurface(alone);
        SDL_FreeSurface(r.surface);
    }
}

TEST(ExactRaster, ACacheBatchHandsOutPlacesFirstAndFillsThemAsGetWouldHave) {
    // Textures belong to the renderer that made them, so each cache draws to a target of its own.
    SoftTarget oneByOne, batched;
    TextureCache plain(oneByOne.renderer), batch(batched.renderer);
    const Sprite halves = Sprite::loadFile(fixture("halves.svg"));
    const Sprite square = Sprite::loadFile(fixture("square.svg"));
    // The third request repeats the first, so three calls ask for only two pictures, and the batch
    // must notice the repeat just as the plain cache does.
    const Raster* want[3] = {plain.get(square, 72, 72, 1), plain.get(halves, 150, 95, 1),
                             plain.get(square, 72, 72, 1)};

    batch.beginBatch();
    const Raster* got[3] = {batch.get(square, 72, 72, 1), batch.get(halves, 150, 95, 1),
                            batch.get(square, 72, 72, 1)};
    EXPECT_EQ(got[0], got[2]) << "the same picture and size is made once";
    // Until the batch ends a Raster is only a place: its pointer may be kept, but it has no
    // texture to draw.
    for (const Raster* r : got) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->texture, nullptr) << "nothing is made before the batch ends";
    }
    // The same Raster objects are filled in place, so the pointers taken during the batch are
    // still good afterwards.
    batch.endBatch();

    EXPECT_EQ(batch.created(), plain.created());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(got[i]->texture, nullptr);
        EXPECT_EQ(got[i]->width, want[i]->width);
        EXPECT_EQ(got[i]->height, want[i]->height);
        EXPECT_EQ(got[i]->opaque, want[i]->opaque);
    }
    EXPECT_EQ(batch.get(halves, 150, 95, 2), got[1]) << "and kept like any other";
}

TEST(ExactRaster, RastersNotShownAreKeptWithinABudgetOldestGoingFirst) {
    SoftTarget target;
    TextureCache cache(target.renderer);
    std::vector<Sprite> art;
    for (const char* name :
         {"glimmer_trim_a.svg", "glimmer_trim_b.svg", "glimmer_trim_c.svg", "glimmer_trim_d.svg"})
        art.push_back(Sprite::loadFile(writeArt(
            name,
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20" fill="#0a0"/></svg>)")));
    // Frames 10, 20 and 30 leave a raster of 100 x 100 (40 000 bytes) each behind; frame 40 shows the last.
    for (std::size_t i = 0; i < art.size(); ++i)
        ASSERT_NE(cache.get(art[i], 100, 100, 10 * (i + 1)), nullptr);
    // This raster was made in frame 40 already, so the call finds it and the size stays at four.
    // The rasters were last shown in frames 10, 20, 30 and 40.
    const Raster* shown = cache.get(art[3], 100, 100, 40);
    ASSERT_EQ(cache.size(), 4u);

    // The raster shown in frame 40 does not count against the budget. The other three hold 120 000
    // bytes, and dropping the one from frame 10 brings them down to 80 000.
    cache.trim(40, 90'000);  // room for two of the three left behind
    EXPECT_EQ(cache.size(), 3u);
    // The count grows only when a raster is made, so it tells a find from a remake. The dropped
    // art has to be asked for last, or its remake would raise the count that the other two are
    // checked against.
    const std::uint64_t made = cache.created();
    EXPECT_EQ(cache.get(art[3], 100, 100, 41), shown) << "what is on screen stays";
    cache.get(art[1], 100, 100, 41);
    cache.get(art[2], 100, 100, 41);
    EXPECT_EQ(cache.created(), made) << "the two most recent stayed";
    cache.get(art[0], 100, 100, 41);
    EXPECT_EQ(cache.created(), made + 1) << "the oldest went and is made again";

    // All four were last shown in frame 41, so in frame 42 all of them count: 160 000 bytes of the
    // million allowed.
    cache.trim(42, 1'000'000);  // within the budget: nothing goes
    EXPECT_EQ(cache.size(), 4u);
}

TEST(TextPictures, ChangingTextLeavesNoMoreThanTheBudgetBehindAndHeldPicturesStay) {
    SoftTarget target;
    TextCache texts;
    TextStyle style;
    style.pixelSize = 40;
    style.outline = 3;
    const auto held = texts.get(target.renderer, "held", style, 1);  // a label still holds its picture
    ASSERT_NE(held, nullptr);
    std::size_t each = 0;
    // Each picture goes out of scope at the end of its turn, so the test keeps no hold on it,
    // unlike the first one. The frames run from 2 to 102.
    for (int percent = 0; percent <= 100; ++percent) {  // a loading bar's percentage, a picture a frame
        auto picture = texts.get(target.renderer, std::to_string(percent) + "%", style, 2 + percent);
        ASSERT_NE(picture, nullptr);
        each = std::max(each, picture->bytes());
    }
    ASSERT_EQ(texts.size(), 102u);
    // By frame 103 no percentage is on screen any more, so all 101 compete for the budget. Even
    // ten of the largest size fit, so at least ten stay, and the held picture makes the lower
    // bound 11.
    texts.trim(103, 10 * each);
    EXPECT_LT(texts.size(), 20u) << "the narrower pictures fit a few more into the budget, not all";
    EXPECT_GE(texts.size(), 11u);
    // Last asked for in frame 1, this is the oldest picture and would go first by age. The same
    // pointer coming back shows that being held kept it.
    EXPECT_EQ(texts.get(target.renderer, "held", style, 104), held);
    const std::uint64_t made = texts.created();
    texts.get(target.renderer, "100%", style, 104);
    EXPECT_EQ(texts.created(), made) << "the latest stayed";
}

TEST(ExactRaster, ArtWithSeeThroughPixelsIsNotOpaque) {
    SoftTarget target;
    TextureCache cache(target.renderer);
    const Sprite dot = Sprite::loadFile(writeArt(
        "glimmer_exact_dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="18" fill="#f00"/></svg>)"));
    // A circle of radius 18 does not reach the corners of its 40 x 40 box, so the pixels there
    // stay transparent.
    const Raster* r = cache.get(dot, 40, 40, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->opaque);
}

TEST(TintedCopies, TintMultipliesEachChannelLikeSdlsModulation) {
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    static_cast<Uint32*>(white->pixels)[0] = 0xFFFFFFFF;
    static_cast<Uint32*>(white->pixels)[1] = 0x80FFFFFF;
    // The colour is 200, 100, 50 with alpha 128. White turns into C8, 64 and 32 in hex, with alpha
    // 255 * 128 / 255 = 128. The half-clear pixel gets alpha 128 * 128 / 255, rounded down to 64,
    // while its colour channels come out the same, as they are not scaled by alpha.
    SDL_Surface* t = TintedCopies::tint(white, Color{200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 128 / 255.0f});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(at(t, 0, 0), 0x80C86432u);
    EXPECT_EQ(at(t, 1, 0), (0x80u * 128 / 255) << 24 | 0xC86432u);
    SDL_FreeSurface(t);
    SDL_FreeSurface(white);
    // A tint that changes nothing needs full alpha as well as white.
    EXPECT_TRUE(TintedCopies::identity(Color::white()));
    EXPECT_FALSE(TintedCopies::identity(Color{1, 1, 1, 0.5f}));
}

class FramePainting : public DrawingTest {
protected:
    SpriteRenderer& piece(float x, float y) {
        GameObject& object = scene().create("piece");
        object.transform().setPosition({x, y, 0});
        object.transform().setLocalScale({0.5f, 0.5f, 1});
        return object.add<SpriteRenderer>(Sprite::loadFile(fixture("halves.svg")));
    }
    // Every third pixel across the 540 gives 180 samples of one pixel row.
    std::vector<Pixel> row(int y) {
        std::vector<Pixel> out;
        for (int x = 0; x < 540; x += 3) out.push_back(pixel(x, y));
        return out;
    }
};

TEST_F(FramePainting, AStillFramePaintsNothingAndAMovePaintsOnlyAroundIt) {
    scene().create("Main Camera").add<Camera>().backgroundColor = Color::hex(0x203040);
    SpriteRenderer& a = piece(-1, 0);
    piece(1, 2);
    frames(3);
    const auto painted = stats().framesPainted;
    frames(5);
    EXPECT_EQ(stats().framesPainted, painted);  // nothing changed: nothing drawn

    a.transform().setPosition({-1, 0.3f, 0});
    frames(1);
    EXPECT_EQ(stats().framesPainted, painted + 1);
    // A twentieth of the frame is 25 920 of its 518 400 pixels.
    EXPECT_LT(stats().lastPaintedArea, 540 * 960 / 20);
    const int y = static_cast<int>(Camera::main()->worldToScreen({-1, 0.3f, 0}).y);
    const auto partly = row(y);
    // Both rows have to be read before the frame is invalidated, because the full repaint replaces
    // the pixels they are meant to record.
    const auto old = row(static_cast<int>(Camera::main()->worldToScreen({-1, 0, 0}).y) + 10);

    engine::Renderer::of(eng())->invalidate();  // the same frame painted in full gives the same pixels
    frames(1);
    EXPECT_EQ(stats().lastPaintedArea, 540 * 960);
    const auto whole = row(y);
    ASSERT_EQ(partly.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(partly[i].r, whole[i].r);
        EXPECT_EQ(partly[i].g, whole[i].g);
        EXPECT_EQ(partly[i].b, whole[i].b);
    }
    // Anything the partial paint had left of the piece at its old place would show in the earlier
    // row and be gone from this one.
    const auto oldNow = row(static_cast<int>(Camera::main()->worldToScreen({-1, 0, 0}).y) + 10);
    for (std::size_t i = 0; i < oldNow.size(); ++i)
        EXPECT_EQ(old[i].b, oldNow[i].b);  // the old place was cleaned
}

TEST_F(FramePainting, ALabelInASteadyColourLooksTheSameFromItsTintedCopy) {
    scene().create("Main Camera").add<Camera>().backgroundColor = Color::black();
    GameObject& canvas = scene().create("canvas");
    canvas.add<Canvas>();
    GameObject& object = scene().create("label", &canvas);
    object.add<UIRect>().place({0.5f, 0.5f}, {}, {500, 200});
    Text& label = object.add<Text>("0:59");
    label.fontSize = 80;
    label.color = Color::hex(0xFAC828, 0.8f);
    frames(1);  // the first frame modulates the white glyphs
    // Row 480 is the middle of the 960 high frame, where the anchor puts the label. It must be
    // read before the next frames, once the colour has held.
    const auto modulated = row(480);
    frames(2);  // the colour held: the copy with the colour in it
    const auto copied = row(480);
    // Two black rows would agree as well, so the samples where text shows are counted. Red 250 at
    // opacity 0.8 over black comes to about 200, well above the 100 asked for.
    int lit = 0;
    for (std::size_t i = 0; i < copied.size(); ++i) {
        // Two levels of difference are allowed, since modulating while drawing and tinting
        // beforehand may round at different steps.
        EXPECT_NEAR(modulated[i].r, copied[i].r, 2);
        EXPECT_NEAR(modulated[i].g, copied[i].g, 2);
        EXPECT_NEAR(modulated[i].b, copied[i].b, 2);
        lit += copied[i].r > 100;
    }
    EXPECT_GT(lit, 5);
}

TEST(ExactRaster, PreloadsStopAtTheCeilingOfHeldBytes) {
    SoftTarget target;
    TextureCache cache(target.renderer);
    const Sprite square = Sprite::loadFile(fixture("square.svg"));
    // 4096 x 4096 rasters, 64 MB each: three fit under the ceiling, the fourth waits to be seen.
    for (int i = 0; i < 4; ++i) cache.preload(square, 4096, 4096 - static_cast<float>(i), 1);
    // Each preload is a row shorter than the last, so these are four different sizes and none is
    // served by an earlier one.
    EXPECT_EQ(cache.preloading(), 3u);
    EXPECT_LE(cache.heldBytes(), TextureCache::kPreloadCeiling);
    cache.sweep(2);  // dropped unseen: their bytes go with them
    EXPECT_EQ(cache.preloading(), 0u);
    EXPECT_EQ(cache.heldBytes(), 0u);
}
