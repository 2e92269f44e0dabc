// A window drawn by SDL's software renderer is handed only what a frame repainted, and whole whenever
// the frame cannot build on the last one shown; the window's own surface is drawn on directly, as the
// head-less target is, with the same pixels as SDL's blitter.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WindowPresenter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "support/OffscreenWindow.h"
#include "support/TempDir.h"

using engine::WindowPresenter;

namespace {

// Owns an SDL surface for the length of a scope. The tests pass the bare pointer on, so the owner
// has to outlive its uses.
struct Surface {
    explicit Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)) {}
    ~Surface() { SDL_FreeSurface(s); }
    SDL_Surface* s;
};

bool same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Writes rectangles for failure messages, such as "[100,500 64x60]" for the first link of the
// chain below.
std::string text(const std::vector<SDL_Rect>& rects) {
    std::string out;
    for (const SDL_Rect& r : rects)
        out += "[" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
               std::to_string(r.h) + "]";
    return out;
}

}  // namespace

// One presenter goes through all the steps in order, so what a step expects depends on the steps
// before it: moving or removing one changes which surface counts as shown last.
TEST(WindowPresenter, HandsOverWhatWasRepaintedOnlyWhenTheWindowShowsTheLastFrame) {
    Surface frame(540, 960), other(540, 960), resized(900, 900);
    const SDL_Rect whole{0, 0, 540, 960};
    const std::vector<SDL_Rect> chain{{100, 500, 64, 60}, {164, 500, 64, 60}};
    // Against a 540x960 frame the first rectangle spans x 500 to 600 and y -20 to 40, which leaves
    // 40x40 at (500, 0). The second ends at x = -550 and leaves nothing, so it is dropped from the
    // list.
    const std::vector<SDL_Rect> offEdge{{500, -20, 100, 60}, {-600, 10, 50, 50}};
    struct Step {
        const char* what;
        SDL_Surface* surface;
        bool paintedInFull;
        // Held by reference: the named lists must outlive the steps. The list written in place
        // lives as long as the array, because brace initialisation of an aggregate extends it.
        const std::vector<SDL_Rect>& repainted;
        bool ok;  // the window took it
        // Compared index by index, so the order of the rectangles counts as well as their extent.
        std::vector<SDL_Rect> expected;
    };
    const std::vector<SDL_Rect> none;
    const Step steps[] = {
        {"the first frame, though only a part was repainted", frame.s, false, chain, true, {whole}},
        {"a chain segment on the frame shown", frame.s, false, chain, true, chain},
        {"a frame painted in full", frame.s, true, chain, true, {whole}},
        {"rectangles past the edges are cut to the frame", frame.s, false, offEdge, true, {{500, 0, 40, 40}}},
        {"a new surface of the same size (made anew)", other.s, false, chain, true, {whole}},
        {"back to building on it", other.s, false, chain, true, chain},
        {"a resized surface", resized.s, false, chain, true, {{0, 0, 900, 900}}},
        {"a hand-over that failed", resized.s, false, chain, false, chain},
        {"the frame after a failed hand-over", resized.s, false, chain, true, {{0, 0, 900, 900}}},
        {"a repaint wholly outside the frame",
         resized.s,
         false,
         {{{950, 10, 20, 20}}},
         true,
         {{0, 0, 900, 900}}},
        {"nothing said to be repainted", resized.s, false, none, true, {{0, 0, 900, 900}}},
    };
    // Starts with no frame shown, which is why the first step expects the whole surface although
    // only the chain was repainted.
    WindowPresenter presenter;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A plan that would come out empty becomes the whole surface: the rectangle at x = 950
        // lies outside the 900 wide frame, and the last step names none at all.
        const std::vector<SDL_Rect>& got = presenter.plan(*step.surface, step.paintedInFull, step.repainted);
        ASSERT_EQ(got.size(), step.expected.size()) << text(got);
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], step.expected[i])) << text(got);
        // The outcome is reported after the plan was used. A failed hand-over therefore still
        // plans the chain in its own step, and it is the next step that must fall back to the
        // whole surface.
        presenter.shown(*step.surface, step.ok);
    }
}

namespace {

// Opens a real window on SDL's off-screen driver with the software renderer. Tests call open()
// themselves, so that they can skip where no such window can be made and can start again with a
// fresh engine.
class WindowSurface : public ::testing::Test {
protected:
    // SDL reads both variables when video and the renderer are set up, so they have to be in place
    // before open().
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);  // asked for: no renderer trial
    }
    void TearDown() override {
        // The engine goes first, while the environment it was opened under still holds.
        eng.reset();
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("SDL_RENDER_DRIVER");
    }
    bool open() {
        // Closes the window of an earlier run before the next is opened, so two engines do not
        // exist side by side.
        eng.reset();
        testsupport::OffscreenWindow opened = testsupport::openOffscreenWindow(270, 480);
        if (!opened.engine) {
            failure = opened.failure;
            return false;
        }
        eng = std::move(opened.engine);
        window = opened.window;
        return window != nullptr;
    }
    // Reads the frame back as 270x480 pixels of four bytes, the size open() asks for; the two must
    // be changed together.
    std::vector<Uint32> screen() {
        std::vector<Uint32> pixels(270 * 480);
        SDL_RenderReadPixels(engine::Display::of(*eng)->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                             pixels.data(), 270 * 4);
        for (Uint32& p : pixels) p |= 0xFF000000u;  // the window's surface has no alpha of its own
        return pixels;
    }
    std::unique_ptr<engine::Engine> eng;
    SDL_Window* window = nullptr;
    std::string failure;
};

}  // namespace

TEST_F(WindowSurface, IsTheFrameSurfaceAndBlendedArtOnItIsWhatSDLDraws) {
    const auto path = testsupport::processTempDir() / "window_faded_burst.svg";
    std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                           R"(<circle cx="50" cy="50" r="48" fill="#ffe080" fill-opacity="0.7"/>)"
                           R"(<circle cx="50" cy="50" r="20" fill="#ffffff"/></svg>)";
    // Written by each call of play, so it must be checked before the next call overwrites it.
    std::uint64_t drawn = 0;
    // Plays the same twelve frames in a fresh engine and returns a picture of each. The flag alone
    // differs between the two runs: it says whether faded copies are drawn by our own loops or
    // left to SDL.
    auto play = [&](bool ours) {
        std::vector<std::vector<Uint32>> shots;
        if (!open()) return shots;
        engine::Display& display = *engine::Display::of(*eng);
        // The comparison means something only if the frame is drawn straight on the window's
        // surface, so that is checked first.
        EXPECT_EQ(display.frameSurface(), SDL_GetWindowSurface(window));
        engine::Renderer::of(*eng)->drawFadedCopiesOurselves(ours);
        eng->activeScene().create("Main Camera").add<engine::Camera>().backgroundColor =
            engine::Color::hex(0x304050);
        const engine::Sprite art = engine::Sprite::loadFile(path.string());
        std::vector<engine::SpriteRenderer*> bursts;
        for (int i = 0; i < 6; ++i) {
            engine::GameObject& g = eng->activeScene().create("burst");
            const float k = static_cast<float>(i);
            // The bursts run down a diagonal from (-3, 4.6) to (4, -4.9), which puts some inside
            // the window and some across its edges.
            g.transform().setPosition({-3.0f + 1.4f * k, 4.6f - 1.9f * k, 0});
            g.transform().setLocalScale({1.3f, 1.3f, 1});  // the ones at the edges are cut by the window
            bursts.push_back(&g.add<engine::SpriteRenderer>(art));
        }
        // Beside them a plain blended copy and a blended fill, drawn by our own loops too.
        engine::GameObject& plain = eng->activeScene().create("plain");
        plain.transform().setPosition({0.5f, 0.2f, 0});
        plain.add<engine::SpriteRenderer>(art);
        engine::GameObject& canvas = eng->activeScene().create("Canvas");
        canvas.add<engine::UIRect>().stretch();
        canvas.add<engine::Canvas>();
        engine::GameObject& veil = eng->activeScene().create("Veil", &canvas);
        veil.add<engine::UIRect>().place({0.3f, 0.6f}, {}, {90, 130});
        veil.add<engine::Image>().color = engine::Color{0.2f, 0.4f, 0.9f, 0.45f};
        // The bursts' alpha falls by 0.08 a frame, from 1 in the first to 0.12 in the twelfth, so
        // both the unfaded case and many strengths of fading are compared. Green differs from
        // burst to burst, from 0.5 to 0.9, so the tint is tested along with the fade.
        for (int f = 0; f < 12; ++f) {
            for (std::size_t i = 0; i < bursts.size(); ++i)
                bursts[i]->color = {1, 0.5f + 0.08f * static_cast<float>(i), 0.3f,
                                    1 - 0.08f * static_cast<float>(f)};
            eng->frame();
            shots.push_back(screen());
        }
        // Read while this run's engine is alive; the next open() destroys it.
        drawn = engine::Renderer::of(*eng)->stats().fadedCopiesDrawn;
        return shots;
    };
    const auto bySDL = play(false);
    // A failed open() leaves no engine, which tells a machine without such a window from a run
    // that went wrong.
    if (!eng) GTEST_SKIP() << "no off-screen window here: " << failure;
    EXPECT_EQ(drawn, 0u);
    const auto byUs = play(true);
    // Six bursts over twelve frames make 72 draws, six of them at full alpha. Without this check
    // the pictures would also match if both runs had gone through SDL.
    EXPECT_GT(drawn, 30u) << "the window's surface was not drawn on directly";
    ASSERT_EQ(byUs.size(), bySDL.size());
    for (std::size_t i = 0; i < byUs.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // Compared as a plain truth value, so a mismatch names the frame and does not print
        // pixels.
        EXPECT_TRUE(byUs[i] == bySDL[i]);
    }
}

TEST_F(WindowSurface, IsNoneOnceTheWindowNoLongerHasTheDrawingSize) {
    if (!open()) GTEST_SKIP() << "no off-screen window here: " << failure;
    eng->frame();
    engine::Display& display = *engine::Display::of(*eng);
    ASSERT_NE(display.frameSurface(), nullptr);
    // Resized after the frame's events were read: the frame is laid out for the old size, and drawing
    // straight on the new surface by that layout would run past its edges.
    SDL_SetWindowSize(window, 200, 300);
    // No surface is given out between the resize and the next frame, so a caller has to be ready
    // for null here.
    EXPECT_EQ(display.frameSurface(), nullptr);
    // This frame takes in the new size, after which the surface is available again at 200x300.
    eng->frame();
    SDL_Surface* now = display.frameSurface();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->w, 200);
    EXPECT_EQ(now->h, 300);
}
