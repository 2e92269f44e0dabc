// Art a scene lists as what it can show is made on the raster worker after its first frame: a picture
// that then pops in, grows and settles makes no raster in any frame, at any pace of frames, and is drawn
// as one made on sight; without a worker, or with art that cannot be made, drawing goes on as without.
// The words listed are set ahead and held until shown.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RasterWorker.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/ui/ArtAhead.h"
#include "support/RenderSupport.h"

using namespace engine;
using testsupport::DrawingTest;
using testsupport::fixture;
using testsupport::Pixel;

namespace {

class ArtAheadTest : public DrawingTest {
protected:
    // A camera, and the square art listed as shown 1.3 units across, animated between `smallest` and
    // `largest` of that.
    void listSquare(float smallest, float largest) {
        scene().create("Main Camera").add<Camera>();
        square_ = Sprite::loadFile(fixture("square.svg"));
        scene().create("ahead").add<ArtAhead>().art.push_back(
            shownArt(square_, {1.3f, 1.3f}, smallest, largest));
        frames(2);  // the first frame is shown before the art is handed to the worker
    }
    // The square shown at rest, then swollen from `from` to `to` in steps of `pace` and back to rest.
    void popIn(float from, float to, float pace) {
        GameObject& object = scene().create("popup");
        object.add<SpriteRenderer>(square_);
        object.transform().setLocalScale(scaleFor(1));
        frames(1);  // a copy is drawn once at its template's size
        for (float s = from; s < to; s += pace) {
            object.transform().setLocalScale(scaleFor(s));
            frames(1);
        }
        object.transform().setLocalScale(scaleFor(1));
        frames(3);
        Destroy(object);
        frames(1);
    }
    Vec3 scaleFor(float s) const {
        const float side = 1.3f * square_.pixelsPerUnit() / square_.width();
        return {side * s, side * s, 1};
    }
    Sprite square_;
};

}  // namespace

TEST_F(ArtAheadTest, APictureMadeAheadGrowsAndSettlesWithoutARasterAtAnyPace) {
    listSquare(0.3f, 1.6f);
    RasterWorker::shared().drain();  // the moment a player looks before the first chain
    const auto before = Sprite::rastersMadeByDrawing();
    for (float pace : {0.037f, 0.05f, 0.071f, 0.13f}) {
        SCOPED_TRACE(pace);
        popIn(0.3f, 1.6f, pace);
        EXPECT_EQ(Sprite::rastersMadeByDrawing(), before);
    }
}

TEST_F(ArtAheadTest, ASizeOutsideWhatWasListedIsStillMadeOnSight) {
    listSquare(0.3f, 1.0f);
    RasterWorker::shared().drain();
    const auto before = Sprite::rastersMadeByDrawing();
    popIn(1.2f, 2.4f, 0.1f);  // larger than listed: rasterised as it shows, as before
    EXPECT_GT(Sprite::rastersMadeByDrawing(), before);
}

TEST_F(ArtAheadTest, WithoutAWorkerThreadTheArtIsMadeOnSightAndDrawnTheSame) {
    // Made ahead on the worker, the square's first pixels.
    listSquare(0.5f, 1.5f);
    RasterWorker::shared().drain();
    GameObject& shown = scene().create("popup");
    shown.add<SpriteRenderer>(square_).transform().setLocalScale(scaleFor(1));
    frames(1);
    const Pixel ahead = pixel(270, 480);
    // The page has no threads: nothing runs behind the frame's back, and the same art is made when seen.
    RasterWorker threadless(false);
    RasterWorker* before = RasterWorker::replaceShared(&threadless);
    open();
    listSquare(0.5f, 1.5f);
    GameObject& again = scene().create("popup");
    again.add<SpriteRenderer>(square_).transform().setLocalScale(scaleFor(1));
    frames(1);
    const Pixel onSight = pixel(270, 480);
    RasterWorker::replaceShared(before);
    EXPECT_EQ(onSight.r, ahead.r);
    EXPECT_EQ(onSight.g, ahead.g);
    EXPECT_EQ(onSight.b, ahead.b);
    EXPECT_GT(ahead.r + ahead.g + ahead.b, 0) << "the square was drawn";
}

TEST_F(ArtAheadTest, ArtThatCannotBeMadeAheadDrawsNothingAndTheFramesGoOn) {
    scene().create("Main Camera").add<Camera>();
    const Sprite broken = Sprite::loadFile(fixture("broken.svg"));
    const Sprite missing = Sprite::loadFile("/nonexistent/art.svg");
    auto& ahead = scene().create("ahead").add<ArtAhead>();
    for (const Sprite& s : {broken, missing}) ahead.art.push_back(shownArt(s, {1, 1}, 0.5f, 1.5f));
    ahead.art.push_back(shownArt(broken, {0, 0}));  // nothing to measure by
    frames(3);
    RasterWorker::shared().drain();
    GameObject& object = scene().create("popup");
    object.add<SpriteRenderer>(broken);
    frames(3);
    EXPECT_EQ(pixel(270, 480).r, pixel(5, 5).r) << "nothing drawn where the broken art stands";
}

TEST_F(ArtAheadTest, TheWordsListedAreSetOneAFrameAndHeldPastTheSweepsUntilShown) {
    auto& ahead = scene().create("ahead").add<ArtAhead>();
    ahead.texts = {{"+10", 50}, {"Great!", 84}};
    Renderer& renderer = *Renderer::of(eng());
    frames(1);
    const auto atFirstFrame = renderer.stats().texturesCreated;
    frames(1);
    EXPECT_EQ(renderer.stats().texturesCreated, atFirstFrame + 1) << "one a frame, from the second";
    frames(1200);  // twice as long as the caches keep what nobody holds
    const auto made = renderer.stats().texturesCreated;
    TextStyle style;  // as the overlay sets a label of 50 on a 1920-high screen, here 960 high
    style.pixelSize = 25;
    ASSERT_TRUE(renderer.textPicture("+10", style));
    style.pixelSize = 42;
    ASSERT_TRUE(renderer.textPicture("Great!", style));
    EXPECT_EQ(renderer.stats().texturesCreated, made);
}

TEST_F(ArtAheadTest, ArtWaitingForACueIsMadeOnlyOnceTheCueHolds) {
    scene().create("Main Camera").add<Camera>();
    square_ = Sprite::loadFile(fixture("square.svg"));
    bool powerOnBoard = false;
    ShownArt burst = shownArt(square_, {1.3f, 1.3f}, 0.5f, 1.5f);
    burst.when = [&powerOnBoard] { return powerOnBoard; };
    scene().create("ahead").add<ArtAhead>().art.push_back(burst);
    frames(30);
    RasterWorker::shared().drain();
    EXPECT_EQ(Renderer::of(eng())->stats().cachedTextures, 0u) << "an idle scene holds none of it";
    powerOnBoard = true;
    frames(1);
    RasterWorker::shared().drain();
    EXPECT_GT(Renderer::of(eng())->stats().cachedTextures, 10u);
    const auto before = Sprite::rastersMadeByDrawing();
    popIn(0.5f, 1.5f, 0.06f);
    EXPECT_EQ(Sprite::rastersMadeByDrawing(), before);
}
