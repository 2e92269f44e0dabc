// A window resized while it runs: its surface is made anew (and starts black), so the frame after a
// resize must repaint all of it, not only what changed since the last one. Run in a real SDL window on
// SDL's off-screen video driver, with the software renderer that keeps its frame between presents.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Display.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "support/OffscreenWindow.h"

namespace {

// Turns its image's colour every frame, so each frame has a small change to repaint.
struct Blinker : engine::Component {
    engine::Image* image = nullptr;
    int n = 0;
    void Update() override {
        image->color = ++n % 2 ? engine::Color::white() : engine::Color{1, 0.8f, 0.2f, 1};
    }
};

// Resizes the window in the middle of a frame, after its events were read, and back to the size it had:
// the surface is made anew (twice) while the frame is drawn, at the size the frame was laid out for.
struct MidFrameResizer : engine::Component {
    SDL_Window* window = nullptr;
    bool armed = false;
    void Update() override {
        if (!std::exchange(armed, false)) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_SetWindowSize(window, w + 1, h);
        SDL_SetWindowSize(window, w, h);
    }
};

class WindowResize : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);  // asked for: no renderer trial
        testsupport::OffscreenWindow opened = testsupport::openOffscreenWindow(540, 960);
        if (!opened.engine) GTEST_SKIP() << "no off-screen window here: " << opened.failure;
        eng = std::move(opened.engine);
        window = opened.window;
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        eng.reset();
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("SDL_RENDER_DRIVER");
    }
    // Every pixel of the window's frame as it would be shown: the renderer reads the window surface.
    int blackPixels() {
        engine::Display* d = engine::Display::of(*eng);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(d->renderer(), &w, &h);
        std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
        if (SDL_RenderReadPixels(d->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
            return -1;
        int black = 0;
        for (Uint32 p : pixels) black += (p & 0xFFFFFF) == 0;
        return black;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng->frame();
    }
    std::unique_ptr<engine::Engine> eng;
    SDL_Window* window = nullptr;
};

}  // namespace

TEST_F(WindowResize, TheFrameAfterAResizeRepaintsTheWholeNewSurface) {
    engine::GameObject& root = eng->activeScene().create("Canvas");
    root.add<engine::UIRect>().stretch();
    root.add<engine::Canvas>();
    engine::GameObject& back = eng->activeScene().create("Back", &root);
    back.add<engine::UIRect>().stretch();
    back.add<engine::Image>().color = engine::Color{0.3f, 0.5f, 0.9f, 1};
    engine::GameObject& dot = eng->activeScene().create("Dot", &root);
    dot.add<engine::UIRect>().place({0.5f, 0.5f}, {}, {100, 100});
    dot.add<Blinker>().image = &dot.add<engine::Image>();
    frames(10);
    ASSERT_EQ(blackPixels(), 0);
    struct Size {
        int w, h;
    };
    MidFrameResizer& resizer = root.add<MidFrameResizer>();
    resizer.window = window;
    for (Size s : {Size{900, 900}, {1280, 720}, {900, 900}, {900, 901}, {900, 900}, {500, 1200}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SDL_SetWindowSize(window, s.w, s.h);
        frames(3);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(engine::Display::of(*eng)->renderer(), &w, &h);
        EXPECT_EQ(w, s.w);
        EXPECT_EQ(h, s.h);
        EXPECT_EQ(blackPixels(), 0) << "parts of the new surface were never painted";
        resizer.armed = true;
        frames(2);
        EXPECT_EQ(blackPixels(), 0) << "a surface made anew during a frame was not painted in full";
    }
}
