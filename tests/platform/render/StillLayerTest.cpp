// The still layer: what a scene marks as still is composed once and copied from, and a frame drawn over
// it has the pixels of the same frame drawn op by op, while things move over it, a theme swaps its art
// or the frame changes size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawOp.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StillLayer.h"
#include "platform/render/TintedCopies.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "support/RenderSupport.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::DrawingTest;
using testsupport::fixture;

namespace {

std::string writeArt(const char* name, const char* document) {
    const auto path = testsupport::processTempDir() / name;
    std::ofstream(path) << document;
    return path.string();
}

// Half-transparent art with soft edges, so that any change in the order of blending shows in the pixels.
std::string glassArt(const char* name, const char* colour) {
    const std::string doc =
        std::string(
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)") +
        R"(<circle cx="50" cy="50" r="46" fill=")" + colour + R"(" fill-opacity="0.6"/>)" +
        R"(<rect x="20" y="40" width="60" height="20" fill="#ffffff" fill-opacity="0.35"/></svg>)";
    return writeArt(name, doc.c_str());
}

// --- the layer's choices, on recorded frames ---

struct Frame {
    std::vector<DrawOp> ops;
    std::vector<std::uint8_t> still;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    RecordedFrame recorded() const { return {ops, vertices, indices}; }
    void add(DrawOp op, bool isStill) {
        op.part = 0;
        ops.push_back(op);
        still.push_back(isStill);
    }
};

DrawOp clearOp() {
    DrawOp op = DrawOp::of(DrawOp::Clear);
    op.a = 255;
    return op;
}

DrawOp copyOp(const void* owner, SDL_Texture* texture, SDL_Rect rect) {
    DrawOp op = DrawOp::of(DrawOp::Copy);
    op.owner = owner;
    op.texture = texture;
    op.r = op.g = op.b = op.a = 255;
    op.src = {0, 0, rect.w, rect.h};
    op.rect = rect;
    return op;
}

// Textures are only compared by address here.
SDL_Texture* fakeTexture(std::uintptr_t n) {
    return reinterpret_cast<SDL_Texture*>(n * 64);
}

char backdrop, plate, piece;  // owners: only their addresses count
constexpr SDL_Rect kScreen{0, 0, 200, 300};

Frame levelFrame(SDL_Texture* backdropArt = fakeTexture(1), SDL_Rect pieceAt = {40, 200, 20, 20}) {
    Frame f;
    f.add(clearOp(), true);
    f.add(copyOp(&backdrop, backdropArt, kScreen), true);
    f.add(copyOp(&piece, fakeTexture(2), pieceAt), false);
    f.add(copyOp(&plate, fakeTexture(3), {10, 10, 100, 40}), true);
    return f;
}

// Selects frames until the layer is to be composed or used, as the renderer does; the frames it took.
int framesUntilLayered(StillLayer& layer, const Frame& f, SDL_Rect screen = kScreen) {
    for (int n = 1; n <= 3; ++n) {
        if (!layer.select(f.recorded(), f.still, screen)) continue;
        if (layer.needsComposing()) layer.composed(f.recorded());
        return n;
    }
    return -1;
}

TEST(StillLayerChoice, TheMarkedOpsAreComposedOnceTheyHeldForAFrameAndThenOnlyCopied) {
    StillLayer layer;
    const Frame f = levelFrame();
    EXPECT_EQ(framesUntilLayered(layer, f), 2);  // the first frame is drawn as before
    EXPECT_EQ(layer.compositions(), 1u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(layer.select(f.recorded(), f.still, kScreen));
        EXPECT_FALSE(layer.needsComposing());
    }
    EXPECT_TRUE(layer.inLayer(0));
    EXPECT_TRUE(layer.inLayer(1));
    EXPECT_FALSE(layer.inLayer(2));
    EXPECT_TRUE(layer.inLayer(3));
    EXPECT_TRUE(layer.displaced().empty());  // the piece is far from the plate
    EXPECT_EQ(layer.compositions(), 1u);
}

TEST(StillLayerChoice, AResizeAThemeChangeOrADroppedPictureMakesTheLayerAgain) {
    struct Case {
        const char* what;
        Frame next;
        SDL_Rect screen;
    };
    const Frame before = levelFrame();
    Frame moved = levelFrame();
    moved.ops[3].rect.y += 5;  // the plate placed anew for another shape of screen
    for (const Case& c : {Case{"another size", levelFrame(), {0, 0, 300, 200}},
                          Case{"another theme's backdrop", levelFrame(fakeTexture(9)), kScreen},
                          Case{"a plate moved", moved, kScreen}}) {
        SCOPED_TRACE(c.what);
        StillLayer layer;
        ASSERT_EQ(framesUntilLayered(layer, before), 2);
        // Not yet while it may still move: the layer there gives way to what holds for a while.
        for (int i = 1; i < StillLayer::kReplaceAfterFrames; ++i)
            EXPECT_FALSE(layer.select(c.next.recorded(), c.next.still, c.screen)) << "frame " << i;
        ASSERT_TRUE(layer.select(c.next.recorded(), c.next.still, c.screen));
        EXPECT_TRUE(layer.needsComposing());
    }
    // A picture of the layer's dropped and made again at its address.
    StillLayer layer;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels);
    SDL_Texture* art = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    const Frame f = levelFrame(art);
    ASSERT_EQ(framesUntilLayered(layer, f), 2);
    dropTexture(art);
    ASSERT_TRUE(layer.select(f.recorded(), f.still, kScreen));  // held already: composed at once
    EXPECT_TRUE(layer.needsComposing());
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(pixels);
}

TEST(StillLayerChoice, AnArrangementThatHoldsOnlyBrieflyLeavesTheLayerAsItWas) {
    // A shake's last frames: the plate a pixel off for a frame or two, then back where the layer has it.
    StillLayer layer;
    const Frame rest = levelFrame();
    Frame shaken = levelFrame();
    shaken.ops[3].rect.x -= 1;
    ASSERT_EQ(framesUntilLayered(layer, rest), 2);
    for (int shake = 0; shake < 3; ++shake) {
        for (int i = 1; i < StillLayer::kReplaceAfterFrames; ++i)
            EXPECT_FALSE(layer.select(shaken.recorded(), shaken.still, kScreen));
        ASSERT_TRUE(layer.select(rest.recorded(), rest.still, kScreen));
        EXPECT_FALSE(layer.needsComposing());  // the layer made before the shake serves again
    }
    EXPECT_EQ(layer.compositions(), 1u);
}

TEST(StillLayerChoice, AMovingThingUnderAMarkedOneDisplacesItsRectangleOnly) {
    StillLayer layer;
    ASSERT_EQ(framesUntilLayered(layer, levelFrame()), 2);
    const Frame under = levelFrame(fakeTexture(1), {50, 30, 20, 20});  // the piece under the plate
    ASSERT_TRUE(layer.select(under.recorded(), under.still, kScreen));
    EXPECT_FALSE(layer.needsComposing());  // the layer itself is the same
    ASSERT_EQ(layer.displaced().size(), 1u);
    const SDL_Rect shown = layer.displaced()[0];
    EXPECT_LE(shown.x, 10);
    EXPECT_LE(shown.w, 100 + 4);  // the plate's rectangle, a pixel to spare each side
}

TEST(StillLayerChoice, NoLayerWithoutADefinedBottomOrWithNothingButTheClear) {
    StillLayer layer;
    Frame onlyClear;
    onlyClear.add(clearOp(), true);
    onlyClear.add(copyOp(&piece, fakeTexture(2), {0, 0, 10, 10}), false);
    Frame noBottom;  // the first draw blends over whatever the target held
    noBottom.add(copyOp(&backdrop, fakeTexture(1), {0, 0, 50, 50}), true);
    noBottom.add(copyOp(&plate, fakeTexture(3), {0, 0, 10, 10}), true);
    for (const Frame* f : {&onlyClear, &noBottom}) {
        EXPECT_EQ(framesUntilLayered(layer, *f), -1);
        EXPECT_EQ(layer.compositions(), 0u);
    }
}

// --- pixels through the renderer ---

class StillLayerPixels : public DrawingTest {
protected:
    static constexpr int kW = 270, kH = 480;
    struct Level {
        SpriteRenderer* backdrop;
        SpriteRenderer* frame;
        GameObject* piece;
        Image* plate;
    };
    Level build(bool marks, bool effects = false) {
        open(kW, kH);
        scene().create("Main Camera").add<Camera>().backgroundColor = Color::hex(0x203040);
        Level l;
        GameObject& back = scene().create("backdrop");
        back.transform().setLocalScale({12, 12, 1});
        l.backdrop = &back.add<SpriteRenderer>(Sprite::loadFile(glassArt("still_back.svg", "#3366cc")));
        l.backdrop->sortingOrder = -100;
        GameObject& frame = scene().create("frame");
        frame.transform().setLocalScale({5, 5, 1});
        l.frame = &frame.add<SpriteRenderer>(Sprite::loadFile(glassArt("still_frame.svg", "#cc9933")));
        l.frame->sortingOrder = -50;
        l.piece = &scene().create("piece");
        l.piece->transform().setLocalScale({1.5f, 1.5f, 1});
        l.piece->add<SpriteRenderer>(Sprite::loadFile(glassArt("still_piece.svg", "#22cc44")));
        GameObject& canvas = scene().create("HUD");
        canvas.add<Canvas>();
        GameObject& plateObject = scene().create("plate", &canvas);
        plateObject.add<UIRect>().place({0.5f, 1}, {0, -300}, {700, 260});
        l.plate = &plateObject.add<Image>(Sprite::loadFile(glassArt("still_plate.svg", "#aa22aa")));
        l.plate->preserveAspect = false;
        GameObject& label = scene().create("label", &canvas);
        label.add<UIRect>().place({0.5f, 1}, {0, -300}, {600, 200});
        label.add<Text>("LEVEL 7").fontSize = 60;
        l.backdrop->still = l.frame->still = l.plate->still = marks;
        if (effects) addEffects();
        return l;
    }
    // What a cascade adds: pieces cut by the screen's edge and by a clip, a fading one, and a translucent
    // flash over the whole frame.
    void addEffects() {
        const Sprite art = Sprite::loadFile(glassArt("still_effect.svg", "#ee7711"));
        struct Place {
            float x, y, scale, alpha;
        };
        for (const Place p :
             {Place{-2.6f, 3.9f, 1.3f, 1}, {2.3f, -4.1f, 1.1f, 1}, {0.3f, 0.7f, 1.7f, 0.45f}}) {
            GameObject& g = scene().create("effect");
            g.transform().setPosition({p.x, p.y, 0});
            g.transform().setLocalScale({p.scale, p.scale, 1});
            g.add<SpriteRenderer>(art).color.a = p.alpha;
        }
        GameObject& clipped = scene().create("clipped");
        clipped.transform().setPosition({-1.2f, 1.9f, 0});
        auto& cut = clipped.add<SpriteRenderer>(art);
        cut.clip = Rect{-1.5f, 1.6f, 0.83f, 0.51f};  // not on whole pixels
        GameObject& flash = scene().create("flash", scene().find("HUD"));
        flash.add<UIRect>().place({0.5f, 0.5f}, {0, 0}, {4000, 4000});
        flash.add<Image>(Sprite{}).color = Color::hex(0xfff4d0, 0.3f);
    }
    std::vector<Uint32> screen() {
        std::vector<Uint32> pixels(kW * kH);
        SDL_RenderReadPixels(Display::of(eng())->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kW * 4);
        return pixels;
    }
    // The piece's path: across the board, then up through the plate and back down.
    static Vec3 pieceAt(int frame) {
        const float t = static_cast<float>(frame);
        return frame < 20 ? Vec3{-2.0f + 0.2f * t, -1, 0} : Vec3{2, -1 + 0.45f * (t - 20), 0};
    }
    // Every frame of the scene as the piece moves; at frame 30 the backdrop's art is swapped.
    std::vector<std::vector<Uint32>> play(bool marks, int framesCount = 40, bool effects = false,
                                          bool ours = true) {
        Level l = build(marks, effects);
        Renderer::of(eng())->drawFadedCopiesOurselves(ours);
        std::vector<std::vector<Uint32>> shots;
        const Sprite otherTheme = Sprite::loadFile(glassArt("still_theme.svg", "#cc3333"));
        for (int i = 0; i < framesCount; ++i) {
            l.piece->transform().setPosition(pieceAt(i));
            if (i == 30) l.backdrop->sprite = otherTheme;
            frames(1);
            shots.push_back(screen());
            if (marks && i == 25) {
                layered25 = stats().lastPaintedOverStillLayer;
                partial25 = stats().lastPaintedArea < kW * kH;
                composedBy25 = stats().stillLayersComposed;
            }
        }
        composedAtEnd = stats().stillLayersComposed;
        drawnByUs = stats().fadedCopiesDrawn;
        return shots;
    }
    bool layered25 = false, partial25 = false;
    std::uint64_t composedBy25 = 0, composedAtEnd = 0, drawnByUs = 0;
};

TEST_F(StillLayerPixels, AThingMovingOverTheLayerAndUnderAPlateShowsTheSamePixelsAsWithoutTheLayer) {
    const auto without = play(false);
    EXPECT_EQ(composedAtEnd, 0u);
    const auto with = play(true);
    EXPECT_TRUE(layered25);
    EXPECT_TRUE(partial25);
    EXPECT_EQ(composedBy25, 1u);   // the piece passing under the plate did not make it again
    EXPECT_EQ(composedAtEnd, 2u);  // the theme change did
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t i = 0; i < with.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_TRUE(with[i] == without[i]);
    }
}

TEST_F(StillLayerPixels, OurOwnBlendsOverTheLayerGiveThePixelsSDLDrawsWithoutIt) {
    const auto bySDL = play(false, 40, true, false);
    EXPECT_EQ(drawnByUs, 0u);
    const auto byUs = play(true, 40, true, true);
    EXPECT_GT(drawnByUs, 120u);  // the moving pieces and the flash, in every frame
    EXPECT_TRUE(layered25);
    EXPECT_EQ(composedAtEnd, 2u);
    ASSERT_EQ(byUs.size(), bySDL.size());
    for (std::size_t i = 0; i < byUs.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_TRUE(byUs[i] == bySDL[i]);
    }
}

TEST_F(StillLayerPixels, AFullRepaintOverTheLayerEqualsOneWithout) {
    build(true);
    frames(3);  // a still screen paints once, without the layer: the next repaint composes it
    Renderer::of(eng())->invalidate();
    frames(1);
    EXPECT_TRUE(stats().lastPaintedOverStillLayer);
    EXPECT_EQ(stats().lastPaintedArea, kW * kH);
    const auto composed = screen();
    build(false);
    frames(4);
    EXPECT_FALSE(stats().lastPaintedOverStillLayer);
    EXPECT_TRUE(composed == screen());
}

}  // namespace
