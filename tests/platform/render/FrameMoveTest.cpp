// A scrolled frame drawn by moving the last one's pixels: rows painted anew are left where they are, a fixed
// title bar over the view keeps its pixels exact, and turned pictures that came along cost nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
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

constexpr int kWidth = 6, kHeight = 10;

// A frame whose every pixel says its own row and column.
SDL_Surface* numberedFrame() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = static_cast<Uint32>(100 * y + x);
    return s;
}

Uint32 at(const SDL_Surface& s, int x, int y) {
    return static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
}

DrawOp turnedCopy(float x, float y, double angle) {
    DrawOp op = DrawOp::of(DrawOp::CopyExF);
    op.r = op.g = op.b = op.a = 255;
    op.texture = reinterpret_cast<SDL_Texture*>(0x1000);
    op.src = {0, 0, 28, 28};
    op.frect = {x, y, 43, 43};
    op.angle = angle;
    return op;
}

}  // namespace

TEST(FrameMove, RowsSpannedByARepaintedRectangleAreNeitherMovedNorWrittenOver) {
    struct Case {
        const char* what;
        SDL_Point by;
        std::vector<SDL_Rect> repainted;
        std::vector<int> keptRows;  // rows that must still hold their own pixels
    };
    const Case cases[] = {
        {"scrolled up under a title bar", {0, -2}, {{0, 0, kWidth, 3}}, {0, 1, 2}},
        {"scrolled down under a title bar", {0, 3}, {{0, 0, kWidth, 4}}, {0, 1, 2, 3}},
        {"a bar at the bottom and one at the top",
         {0, -1},
         {{-5, 8, kWidth + 10, 2}, {0, 0, kWidth, 1}},
         {0, 8, 9}},
        {"a rectangle short of the frame's width moves its rows", {0, -2}, {{1, 0, kWidth - 1, 3}}, {}},
        {"moved sideways and up", {2, -1}, {{0, 0, kWidth, 2}}, {0, 1}},
        {"moved sideways and down", {-1, 2}, {{0, 7, kWidth, 3}}, {7, 8, 9}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SDL_Surface* frame = numberedFrame();
        moveFramePixels(*frame, k.by, k.repainted);
        for (int y = 0; y < kHeight; ++y) {
            const bool kept = std::find(k.keptRows.begin(), k.keptRows.end(), y) != k.keptRows.end();
            const int from = y - k.by.y;
            if (!kept && (from < 0 || from >= kHeight)) continue;  // uncovered: stale, repainted
            for (int x = 0; x < kWidth; ++x) {
                const int fromX = kept ? x : x - k.by.x;
                if (fromX < 0 || fromX >= kWidth) continue;
                ASSERT_EQ(at(*frame, x, y), static_cast<Uint32>(100 * (kept ? y : from) + fromX))
                    << "row " << y << " column " << x;
            }
        }
        SDL_FreeSurface(frame);
    }
}

TEST(FrameMove, ATurnedCopyCountsAsMovedOnlyWhereItsWholeTurningCircleStaysInTheFrameAndClip) {
    const SDL_Rect screen{0, 0, 540, 960};
    DrawOp clippedNow = turnedCopy(100, 210, 14), clippedThen = turnedCopy(100, 200, 14);
    clippedNow.clipped = clippedThen.clipped = 1;
    clippedNow.clip = {0, 160, 540, 400};
    clippedThen.clip = {0, 150, 540, 400};
    struct Case {
        const char* what;
        DrawOp now, was;
        bool moved;
    } cases[] = {
        {"turned and moved by as much", turnedCopy(100.5f, 210.25f, 14), turnedCopy(100.5f, 200.75f, 14),
         true},
        {"turned by another angle", turnedCopy(100, 210, 14), turnedCopy(100, 200, -14), false},
        {"moved by another amount", turnedCopy(100, 211, 14), turnedCopy(100, 200, 14), false},
        {"its turning circle cut by the frame's top", turnedCopy(100, 8, 14), turnedCopy(100, -2, 14), false},
        {"cut by the frame's side", turnedCopy(-3, 210, 14), turnedCopy(-3, 200, 14), false},
        {"within its clip, moved along", clippedNow, clippedThen, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(movedCopyOf(k.now, k.was, {0, 10}, screen), k.moved);
    }
}

class ScrolledUnderABar : public DrawingTest {
protected:
    std::vector<Uint32> screen() {
        return testsupport::shownPixels(Display::of(eng())->renderer(), 540, 960);
    }
};

// The level map's shape: opaque scenery and turned stars scrolled under a fixed, translucent title bar that
// spans the frame. Each moved frame must equal the same frame painted in full, the bar's rows included, and
// paint no more than the bar and the strip the move uncovered.
TEST_F(ScrolledUnderABar, TheFixedBarAndTurnedPiecesMatchAFullRepaintAndOnlyTheBarAndStripArePainted) {
    scene().create("Main Camera").add<Camera>().backgroundColor = Color::hex(0x203040);
    const Sprite art = Sprite::loadFile(fixture("halves.svg"));
    const auto glass = testsupport::processTempDir() / "bar_glass.svg";
    std::ofstream(glass) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                            R"(<rect width="40" height="40" fill="#ffe0f0" fill-opacity="0.5"/>)"
                            R"(<circle cx="20" cy="20" r="15" fill="#803060" fill-opacity="0.7"/></svg>)";
    const Sprite piece = Sprite::loadFile(glass.string());
    GameObject& view = scene().create("view");
    for (int i = 0; i < 6; ++i) {
        GameObject& tile = scene().create("tile", &view);
        tile.transform().setLocalPosition({0, -8.0f + 3.0f * static_cast<float>(i), 0});
        tile.transform().setLocalScale({10, 10, 1});
        tile.add<SpriteRenderer>(art);
    }
    for (int i = 0; i < 8; ++i) {
        GameObject& star = scene().create("star", &view);
        star.transform().setLocalPosition(
            {-1.5f + 0.4f * static_cast<float>(i), -3.0f + 0.9f * static_cast<float>(i), 0});
        star.transform().setLocalEulerAngles({0, 0, i % 2 ? 14.0f : -14.0f});
        star.transform().setLocalScale({0.8f, 0.8f, 1});
        star.add<SpriteRenderer>(piece).sortingOrder = 1;
    }
    GameObject& bar = scene().create("bar");  // spans the frame's width at the top, over the view
    bar.transform().setPosition({0, 4.4f, 0});
    bar.transform().setLocalScale({15, 2, 1});
    bar.add<SpriteRenderer>(piece).sortingOrder = 2;
    frames(3);
    Renderer& renderer = *Renderer::of(eng());
    float y = 0;
    // Whole pixels (96 to a unit here) up and down.
    for (float step : {0.0625f, 0.125f, -0.1875f, 0.03125f}) {
        SCOPED_TRACE(step);
        y += step;
        view.transform().setPosition({0, y, 0});
        const auto movedBefore = renderer.stats().framesMoved;
        frames(1);
        ASSERT_EQ(renderer.stats().framesMoved, movedBefore + 1) << "the frame was painted in full";
        // The bar: 0.8 units (77 rows) where it is, and where its moved copy went; the strip the move
        // uncovered; a few rows to spare for filtering. A turned piece whose angle came out a hair apart
        // (it is worked out from its corners) is painted anew: two at most.
        long long acrossArea = 0, otherArea = 0;
        for (const SDL_Rect& r : renderer.lastPaintedRects())
            (r.w == 540 ? acrossArea : otherArea) += static_cast<long long>(r.w) * r.h;
        const int stripRows = static_cast<int>(std::lround(std::fabs(step) * 96));
        EXPECT_LE(acrossArea, 540LL * (77 + 2 * stripRows + 4));
        EXPECT_LE(otherArea, 2 * 2 * 48 * 48) << "the turned pieces were painted anew";
        const auto partly = screen();
        renderer.invalidate();
        frames(1);
        ASSERT_TRUE(partly == screen());
    }
}
