// What a frame repaints: only the places of the objects that changed, however the list of draws around
// them shifted, and the same pixels as a repaint of everything.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/RenderSupport.h"

using namespace engine;
using testsupport::DrawingTest;
using testsupport::fixture;

namespace {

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
    std::vector<DrawOp> ops{clear(40)};
    for (int i = 0; i < pieces; ++i)
        ops.push_back(copy(100 + static_cast<std::uintptr_t>(i), 25 * (i % 20), 40 * (i / 20)));
    return ops;
}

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
        less.erase(less.begin() + 5);  // the fifth piece, at (100, 0)
        Compared c;
        const FrameDamage& d = k.removeFromNow ? c.run(less, full) : c.run(full, less);
        ASSERT_TRUE(d.changed());
        EXPECT_FALSE(d.full());
        ASSERT_EQ(d.rects().size(), 1u);
        EXPECT_TRUE(covers(d.rects(), {100, 0, 20, 20}));
        EXPECT_LT(d.area(), 30 * 30);
    }
}

TEST(FrameDamage, ChangesFarApartStayApartAndMoreThanTheCapAreMerged) {
    std::vector<DrawOp> was = board(49), now = board(49);
    now[1].rect.y += 3;   // top left
    now[49].rect.x += 3;  // the last piece, lower right
    Compared c;
    const FrameDamage& d = c.run(now, was);
    EXPECT_EQ(d.rects().size(), 2u);
    EXPECT_TRUE(covers(d.rects(), now[1].rect));
    EXPECT_TRUE(covers(d.rects(), now[49].rect));
    EXPECT_TRUE(covers(d.rects(), was[49].rect));

    std::vector<DrawOp> many = board(49);
    for (std::size_t i = 1; i < many.size(); i += 2) many[i].a = 128;  // every other piece fades
    const FrameDamage& merged = c.run(many, was);
    EXPECT_LE(merged.rects().size(), FrameDamage::kMaxRects);
    for (std::size_t i = 1; i < many.size(); i += 2) EXPECT_TRUE(covers(merged.rects(), many[i].rect));
}

TEST(FrameDamage, AnObjectDrawnInAnotherOrderIsRepaintedWhereItIsAndWas) {
    std::vector<DrawOp> was = board(10), now = board(10);
    std::swap(now[1], now[10]);  // the first piece now drawn last, over its neighbours
    Compared c;
    const FrameDamage& d = c.run(now, was);
    ASSERT_TRUE(d.changed());
    EXPECT_TRUE(covers(d.rects(), was[1].rect));
}

TEST(FrameDamage, ANewTextureAtADroppedOnesAddressIsAChange) {
    std::vector<DrawOp> ops = board(10);
    Compared c;
    const FrameDamage& d = c.run(ops, ops, {kArt});
    ASSERT_TRUE(d.changed());
    EXPECT_TRUE(covers(d.rects(), ops[3].rect));
    EXPECT_FALSE(c.run(ops, ops, {kOtherArt}).changed());
}

TEST(FrameDamage, AnotherClearOrChangesOverHalfTheFrameRepaintItAll) {
    Compared c;
    std::vector<DrawOp> darker = board(10);
    darker[0] = clear(10);
    EXPECT_TRUE(c.run(darker, board(10)).full());

    std::vector<DrawOp> big = board(2), bigger = board(2);
    bigger[1].rect = {0, 0, 540, 600};
    EXPECT_TRUE(c.run(bigger, big).full());
}

TEST(FrameDamage, AClippedDrawDamagesNoMoreThanItsClip) {
    std::vector<DrawOp> was = board(2), now = board(2);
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
        std::vector<Uint32> pixels(540 * 960);
        SDL_RenderReadPixels(Display::of(eng())->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             540 * 4);
        return pixels;
    }
};

TEST_F(PaintingByObject, ClearingOnePieceOfABoardRepaintsItsPlaceAndMatchesAFullRepaint) {
    scene().create("Main Camera").add<Camera>().backgroundColor = Color::hex(0x203040);
    const Sprite art = Sprite::loadFile(fixture("halves.svg"));
    std::vector<GameObject*> pieces;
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
    const auto partly = screen();
    renderer.invalidate();
    frames(1);
    EXPECT_EQ(renderer.stats().lastPaintedArea, 540 * 960);
    EXPECT_EQ(partly, screen());
}
