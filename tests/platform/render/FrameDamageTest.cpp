// What a frame repaints: only the places of the objects that changed, however the list of draws around
// them shifted, and the same pixels as a repaint of everything.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/FrameMove.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/RenderSupport.h"
#include "support/SurfacePixels.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::DrawingTest;
using testsupport::fixture;

namespace {

// The same size as the frames the drawing tests below read back, so areas in both kinds of test
// are parts of 518 400 pixels.
const SDL_Rect kScreen{0, 0, 540, 960};
// Stands in for textures: the comparison only reads their addresses.
SDL_Texture* const kArt = reinterpret_cast<SDL_Texture*>(0x1000);
SDL_Texture* const kOtherArt = reinterpret_cast<SDL_Texture*>(0x2000);

DrawOp clear(std::uint8_t grey) {
    DrawOp op = DrawOp::of(DrawOp::Clear);
    op.r = op.g = op.b = grey;
    op.a = 255;
    return op;
}

// A 20 x 20 copy owned by object `owner` at (x, y).
DrawOp copy(std::uintptr_t owner, int x, int y, SDL_Texture* texture = kArt) {
    DrawOp op = DrawOp::of(DrawOp::Copy);
    op.r = op.g = op.b = op.a = 255;
    op.texture = texture;
    op.owner = reinterpret_cast<const void*>(owner);
    op.src = {0, 0, 20, 20};
    op.rect = {x, y, 20, 20};
    return op;
}

// A row of pieces along the screen, each its own owner, after a clear.
std::vector<DrawOp> board(int pieces) {
    // The clear takes index 0, so piece i sits at index i + 1. Twenty pieces go to a row, 25
    // pixels apart and 20 wide, which leaves gaps of 5; rows are 40 apart. The last of 49 is at
    // index 49 and stands at (200, 80).
    std::vector<DrawOp> ops{clear(40)};
    for (int i = 0; i < pieces; ++i)
        ops.push_back(copy(100 + static_cast<std::uintptr_t>(i), 25 * (i % 20), 40 * (i / 20)));
    return ops;
}

// Both frames share the empty vertex and index lists, as no draw here uses geometry. The damage is
// kept from run to run, and run returns a reference to it: a second run overwrites what an earlier
// reference shows, so a result has to be checked before the next comparison.
struct Compared {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    FrameDamage damage;
    const FrameDamage& run(const std::vector<DrawOp>& now, const std::vector<DrawOp>& was,
                           const std::vector<SDL_Texture*>& dropped = {}) {
        damage.compare({now, vertices, indices}, {was, vertices, indices}, dropped, kScreen);
        return damage;
    }
};

// True only if one rectangle holds the whole of the wanted one. Two rectangles that cover it
// between them do not count, which makes this stricter than asking whether every pixel is
// repainted.
bool covers(const std::vector<SDL_Rect>& rects, SDL_Rect want) {
    for (const SDL_Rect& r : rects) {
        SDL_Rect both;
        if (SDL_IntersectRect(&r, &want, &both) && SDL_RectEquals(&both, &want)) return true;
    }
    return false;
}

}  // namespace

TEST(FrameDamage, TheSameFrameChangesNothing) {
    Compared c;
    // The two lists are built separately, so they have to be found equal by their contents.
    EXPECT_FALSE(c.run(board(49), board(49)).changed());
}

TEST(FrameDamage, ARemovedOrAddedObjectDamagesOnlyItsOwnPlaceThoughTheListShifted) {
    struct Case {
        const char* what;
        bool removeFromNow;  // else it is new this frame
    };
    for (Case k : {Case{"removed", true}, Case{"added", false}}) {
        SCOPED_TRACE(k.what);
        std::vector<DrawOp> full = board(49), less = board(49);
        // Every draw after this one moves down an index, so comparing the lists index by index
        // would find all the later pieces changed.
        less.erase(less.begin() + 5);  // the fifth piece, at (100, 0)
        Compared c;
        // The same two lists are compared in either direction, and the damage has to come out the
        // same.
        const FrameDamage& d = k.removeFromNow ? c.run(less, full) : c.run(full, less);
        ASSERT_TRUE(d.changed());
        EXPECT_FALSE(d.full());
        ASSERT_EQ(d.rects().size(), 1u);
        EXPECT_TRUE(covers(d.rects(), {100, 0, 20, 20}));
        // The piece alone is 400 pixels; a bound of 900 leaves room for a small margin around it
        // and not for a neighbour.
        EXPECT_LT(d.area(), 30 * 30);
    }
}

TEST(FrameDamage, ChangesFarApartStayApartAndMoreThanTheCapAreMerged) {
    std::vector<DrawOp> was = board(49), now = board(49);
    now[1].rect.y += 3;   // top left
    now[49].rect.x += 3;  // the last piece, lower right
    Compared c;
    const FrameDamage& d = c.run(now, was);
    // One rectangle holds both the old and the new place of a piece. The last one went from x 200
    // to 203, so its rectangle must span at least 23 pixels.
    EXPECT_EQ(d.rects().size(), 2u);
    EXPECT_TRUE(covers(d.rects(), now[1].rect));
    EXPECT_TRUE(covers(d.rects(), now[49].rect));
    EXPECT_TRUE(covers(d.rects(), was[49].rect));

    std::vector<DrawOp> many = board(49);
    // Indices 1, 3 and so on up to 49 make 25 faded pieces. Index 0 is left alone, since a changed
    // clear would repaint the whole frame.
    for (std::size_t i = 1; i < many.size(); i += 2) many[i].a = 128;  // every other piece fades
    const FrameDamage& merged = c.run(many, was);
    // Merging may repaint unchanged pixels between the pieces, but it may not lose a changed one,
    // so each faded piece is looked for again below.
    EXPECT_LE(merged.rects().size(), FrameDamage::kMaxRects);
    for (std::size_t i = 1; i < many.size(); i += 2) EXPECT_TRUE(covers(merged.rects(), many[i].rect));
}

TEST(FrameDamage, AnObjectDrawnInAnotherOrderIsRepaintedWhereItIsAndWas) {
    std::vector<DrawOp> was = board(10), now = board(10);
    // No rectangle, colour or texture differs between the two lists, only the order, so a
    // comparison of each object's own draw would miss it. Order matters wherever draws overlap.
    std::swap(now[1], now[10]);  // the first piece now drawn last, over its neighbours
    Compared c;
    const FrameDamage& d = c.run(now, was);
    ASSERT_TRUE(d.changed());
    EXPECT_TRUE(covers(d.rects(), was[1].rect));
}

TEST(FrameDamage, ANewTextureAtADroppedOnesAddressIsAChange) {
    std::vector<DrawOp> ops = board(10);
    Compared c;
    // The same list is passed as both frames, so the dropped texture is the only thing that can
    // make a difference. A new texture may be given a freed one's address, so an equal pointer
    // does not prove an equal picture.
    const FrameDamage& d = c.run(ops, ops, {kArt});
    ASSERT_TRUE(d.changed());
    EXPECT_TRUE(covers(d.rects(), ops[3].rect));
    // No draw in the list uses this texture, so its loss changes nothing.
    EXPECT_FALSE(c.run(ops, ops, {kOtherArt}).changed());
}

TEST(FrameDamage, AnotherClearOrChangesOverHalfTheFrameRepaintItAll) {
    Compared c;
    std::vector<DrawOp> darker = board(10);
    // Any pixel not covered by an opaque draw takes its colour from the clear, so a change from
    // grey 40 to 10 can show anywhere.
    darker[0] = clear(10);
    EXPECT_TRUE(c.run(darker, board(10)).full());

    std::vector<DrawOp> big = board(2), bigger = board(2);
    // 540 x 600 is 324 000 pixels, more than half of the frame's 518 400.
    bigger[1].rect = {0, 0, 540, 600};
    EXPECT_TRUE(c.run(bigger, big).full());
}

TEST(FrameDamage, AClippedDrawDamagesNoMoreThanItsClip) {
    std::vector<DrawOp> was = board(2), now = board(2);
    // Both frames get the same clip, so the fade set below is the only change. The piece is 20 x
    // 20 but shows only 10 x 10 of itself, and even a margin around the damage may not reach past
    // the clip.
    for (auto* ops : {&was, &now}) {
        (*ops)[1].clipped = 1;
        (*ops)[1].clip = {0, 0, 10, 10};
    }
    now[1].a = 100;
    Compared c;
    const FrameDamage& d = c.run(now, was);
    ASSERT_EQ(d.rects().size(), 1u);
    EXPECT_LE(d.rects()[0].w, 10);
    EXPECT_LE(d.rects()[0].h, 10);
}

class PaintingByObject : public DrawingTest {
protected:
    std::vector<Uint32> screen() {
        return testsupport::shownPixels(Display::of(eng())->renderer(), 540, 960);
    }
};

TEST_F(PaintingByObject, ClearingOnePieceOfABoardRepaintsItsPlaceAndMatchesAFullRepaint) {
    scene().create("Main Camera").add<Camera>().backgroundColor = Color::hex(0x203040);
    const Sprite art = Sprite::loadFile(fixture("halves.svg"));
    std::vector<GameObject*> pieces;
    // Seven by seven pieces 0.7 units apart, centred on the origin. The inner loop runs over rows,
    // so the fourth object made is in the first column and the middle row.
    for (int col = 0; col < 7; ++col)
        for (int row = 0; row < 7; ++row) {
            GameObject& p = scene().create("piece");
            p.transform().setPosition({(col - 3) * 0.7f, (row - 3) * 0.7f, 0});
            p.transform().setLocalScale({0.3f, 0.3f, 1});
            p.add<SpriteRenderer>(art);
            pieces.push_back(&p);
        }
    frames(3);
    Destroy(*pieces[3]);  // early in the list: every later draw shifts by one
    frames(2);            // it goes at the end of the first
    Renderer& renderer = *Renderer::of(eng());
    EXPECT_GT(renderer.stats().lastPaintedArea, 0);
    EXPECT_LT(renderer.stats().lastPaintedArea, 540 * 960 / 20);
    // The partial result has to be copied before the frame is invalidated, as the full repaint
    // draws over it.
    const auto partly = screen();
    renderer.invalidate();
    frames(1);
    EXPECT_EQ(renderer.stats().lastPaintedArea, 540 * 960);
    EXPECT_EQ(partly, screen());
}

namespace {

// A scrolled view: a fixed backdrop, `tiles` opaque strips across the screen moved by `by` (each its own
// owner), a translucent piece on them moved too, and a fixed title bar over it all.
std::vector<DrawOp> scrolled(int by, bool opaqueTiles = true) {
    // The list runs clear, backdrop, five tiles, translucent piece, title bar. The tiles start 300
    // apart and are 310 high, so they overlap by 10 and reach from -300 to 1210, and 600 wide from
    // -20 they pass both sides. Moved by a few pixels they still cover the whole screen, so no gap
    // shows the backdrop.
    std::vector<DrawOp> ops{clear(40)};
    DrawOp backdrop = copy(1, 0, 0);
    backdrop.src = {0, 0, 540, 960};
    backdrop.rect = {0, 0, 540, 960};
    backdrop.blendNone = 1;
    ops.push_back(backdrop);
    for (int i = 0; i < 5; ++i) {
        DrawOp tile = copy(10 + static_cast<std::uintptr_t>(i), -20, -300 + 300 * i + by, kOtherArt);
        tile.src = {0, 0, 600, 310};
        tile.rect.w = 600;
        tile.rect.h = 310;
        // Without this the tiles are blended, and the backdrop that stays behind them shows
        // through.
        tile.blendNone = opaqueTiles;
        ops.push_back(tile);
    }
    ops.push_back(copy(50, 200, 500 + by));
    DrawOp title = copy(60, 0, 0);
    title.src = title.rect = {0, 0, 540, 80};
    ops.push_back(title);
    return ops;
}

}  // namespace

TEST(FrameMove, AViewScrolledByWholePixelsDamagesTheUncoveredStripAndWhatStayedInPlace) {
    Compared c;
    const std::vector<DrawOp> now = scrolled(-6), was = scrolled(0);
    // The move is worked out from the two lists first and then handed to the comparison, which
    // takes the last frame's pixels as already shifted by it.
    const SDL_Point by = c.damage.commonMove({now, c.vertices, c.indices}, {was, c.vertices, c.indices});
    EXPECT_EQ(by.x, 0);
    EXPECT_EQ(by.y, -6);
    c.damage.compare({now, c.vertices, c.indices}, {was, c.vertices, c.indices}, {}, kScreen, by);
    ASSERT_FALSE(c.damage.full());
    // Moving everything up by 6 leaves rows 954 to 959 with no pixels from the last frame to take.
    EXPECT_TRUE(covers(c.damage.rects(), {0, 954, 540, 6})) << "the strip the move uncovered";
    // The title bar did not move, but its pixels in the last frame were shifted with the rest, so
    // it has to be drawn again in place.
    EXPECT_TRUE(covers(c.damage.rects(), {0, 0, 540, 80})) << "the title bar where it is";
    // ...and where its moved copy went (6 rows higher, off the top): nothing more than about the bar.
    EXPECT_LT(c.damage.area(), 540 * (80 + 2 + 6 + 2) + 540 * 8);
}

TEST(FrameMove, ABackdropThatShowsThroughOrTooFewMovedPicturesMeanAFullRepaint) {
    Compared c;
    // Translucent tiles: the fixed backdrop shows through everywhere, so every pixel changes.
    std::vector<DrawOp> now = scrolled(-6, false), was = scrolled(0, false);
    // The move is given by hand here, so what is tested is the comparison turning it down and not
    // the search for it.
    c.damage.compare({now, c.vertices, c.indices}, {was, c.vertices, c.indices}, {}, kScreen, {0, -6});
    EXPECT_TRUE(c.damage.full());
    // Two pictures moving among many still ones is no scrolled view.
    now = board(49), was = board(49);
    for (int i = 1; i <= 2; ++i) now[static_cast<std::size_t>(i)].rect.y += 7;
    // Only 2 of the 49 pieces moved, and a move of zero is the answer for no common move.
    const SDL_Point by = c.damage.commonMove({now, c.vertices, c.indices}, {was, c.vertices, c.indices});
    EXPECT_EQ(by.x, 0);
    EXPECT_EQ(by.y, 0);
}

TEST(FrameMove, ACopyCountsAsMovedOnlyWhereItsMovedPixelsAreExactlyWhatItDrawsNow) {
    auto floating = [](float x, float y, int w, int h, int srcW, int srcH) {
        DrawOp op = DrawOp::of(DrawOp::CopyF);
        op.r = op.g = op.b = op.a = 255;
        op.texture = kArt;
        op.src = {0, 0, srcW, srcH};
        op.frect = {x, y, static_cast<float>(w), static_cast<float>(h)};
        return op;
    };
    DrawOp clippedNow = copy(1, 10, 110), clippedThen = copy(1, 10, 100);
    clippedNow.clipped = clippedThen.clipped = 1;
    // The clip starts at row 50 here. Moved along by 10 it starts at 60, which is the one that
    // matches; left at 50 it would let through other rows of the picture than the shifted pixels
    // hold.
    clippedThen.clip = {0, 50, 540, 400};
    DrawOp clipAlong = clippedNow;
    clipAlong.clip = {0, 60, 540, 400};
    DrawOp clipFixed = clippedNow;
    clipFixed.clip = clippedThen.clip;
    DrawOp tinted = copy(1, 10, 110);
    tinted.a = 200;
    // The move asked about is 10 down. Float places count after the fraction is cut: 100.75 and
    // 110.25 become 100 and 110, a match though they differ by 9.5, while -0.5 and 9.5 become 0
    // and 9, no match though they differ by 10. A scaled copy matches within the frame, but not
    // when the frame's edge cuts it, whereas an unscaled copy may be cut.
    struct Case {
        const char* what;
        DrawOp now, was;
        bool moved;
    } cases[] = {
        {"a copy moved by as much", copy(1, 10, 110), copy(1, 10, 100), true},
        {"a copy moved by another amount", copy(1, 10, 111), copy(1, 10, 100), false},
        {"a copy moved and faded", tinted, copy(1, 10, 100), false},
        {"a copy half off the screen, unscaled", copy(1, 10, -5), copy(1, 10, -15), true},
        {"its clip moved along", clipAlong, clippedThen, true},
        {"its clip stayed", clipFixed, clippedThen, false},
        {"a float copy whose cut corner moved by as much", floating(10.5f, 110.25f, 20, 20, 20, 20),
         floating(10.5f, 100.75f, 20, 20, 20, 20), true},
        {"one cut toward zero across the edge", floating(10, 9.5f, 20, 20, 20, 20),
         floating(10, -0.5f, 20, 20, 20, 20), false},
        {"a scaled copy within the frame", floating(10, 110, 40, 40, 20, 20),
         floating(10, 100, 40, 40, 20, 20), true},
        {"a scaled copy cut by the frame's edge", floating(10, 5, 40, 40, 20, 20),
         floating(10, -5, 40, 40, 20, 20), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(movedCopyOf(k.now, k.was, {0, 10}, kScreen), k.moved);
    }
}

TEST_F(PaintingByObject, AScrolledViewMovesTheLastFramesPixelsAndMatchesAFullRepaint) {
    scene().create("Main Camera").add<Camera>().backgroundColor = Color::hex(0x203040);
    const Sprite art = Sprite::loadFile(fixture("halves.svg"));
    const auto glass = testsupport::processTempDir() / "scroll_glass.svg";
    std::ofstream(glass) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                            R"(<circle cx="20" cy="20" r="18" fill="#80ffe0" fill-opacity="0.6"/></svg>)";
    const Sprite piece = Sprite::loadFile(glass.string());
    GameObject& backdrop = scene().create("backdrop");  // stays, hidden under the view's opaque tiles
    backdrop.transform().setLocalScale({20, 40, 1});
    backdrop.add<SpriteRenderer>(art).sortingOrder = -1;
    GameObject& view = scene().create("view");
    // The centres lie 3 units apart, from -8 to 7, so the tiles reach past the screen and still
    // cover it after the small moves below.
    for (int i = 0; i < 6; ++i) {
        GameObject& tile = scene().create("tile", &view);
        tile.transform().setLocalPosition({0, -8.0f + 3.0f * static_cast<float>(i), 0});  // overlapping
        tile.transform().setLocalScale({10, 10, 1});
        tile.add<SpriteRenderer>(art);
    }
    for (int i = 0; i < 8; ++i) {
        GameObject& p = scene().create("piece", &view);
        p.transform().setLocalPosition(
            {-2.0f + 0.6f * static_cast<float>(i), -4.0f + 1.1f * static_cast<float>(i), 0});
        p.add<SpriteRenderer>(piece).sortingOrder = 1;
    }
    // Not a child of the view, so it keeps its place while the view moves under it. As it is
    // translucent, the moving view shows through and its area has to be repainted.
    GameObject& bar = scene().create("bar");  // stays over the view
    bar.transform().setPosition({0, 4.6f, 0});
    bar.transform().setLocalScale({9, 2, 1});
    SpriteRenderer& barArt = bar.add<SpriteRenderer>(piece);
    barArt.sortingOrder = 2;
    frames(3);
    Renderer& renderer = *Renderer::of(eng());
    float y = 0;
    // Whole pixels (96 to a unit here) up and down, and a step of a fraction of a pixel.
    for (float step : {0.0625f, 0.0625f, -0.125f, 0.03f, 0.25f}) {
        SCOPED_TRACE(step);
        y += step;
        view.transform().setPosition({0, y, 0});
        const auto movedBefore = renderer.stats().framesMoved;
        frames(1);
        // Only the two steps of 6 pixels have to be done by moving pixels. How the others are
        // painted is left open, as long as the result matches.
        if (step == 0.0625f) {
            EXPECT_EQ(renderer.stats().framesMoved, movedBefore + 1) << "the frame was painted in full";
        }
        const auto partly = screen();
        // The full repaint also gives the next step a correct last frame to start from, so a
        // mistake in one step cannot carry over into the next.
        renderer.invalidate();
        frames(1);
        EXPECT_TRUE(partly == screen());
    }
}
