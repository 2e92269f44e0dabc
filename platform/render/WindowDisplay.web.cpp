// The browser's window: the page's canvas, filling the viewport. The page's style sizes the canvas in
// CSS pixels (the whole viewport, web/page/index.html); SDL, told the window is resizable and high
// density, follows that size at the device's pixel ratio, on resize and orientation change too, so a
// phone at 3x draws 3 device pixels a CSS pixel and text stays crisp. Touch and mouse come as the same
// pointer, the browser's Back is the game's back key, and a page being hidden or closed is the moment
// the game saves (the browser may end a hidden page without another word).
#include "platform/render/WindowDisplay.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowEvents.h"

namespace engine {
namespace {

const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

Engine* pageEngine = nullptr;  // the engine the page's callbacks speak to
bool backPressed = false;
// Driver lines the page runs (window.glimmerdrop.command) step the game as a head-less run does, a
// fixed beat a frame: they run between two of the page's frames, so the clock would give them next
// to no time, and a level loaded and played in one command would be played before its pieces fell in.
bool scriptedFrames = false;

// The page is being hidden (another tab, the phone's home screen) or left: what was earned reaches the
// data folder now, and the page's storage writes it through (web/storage.js).
void pageHidden() {
    if (!pageEngine) return;
    pageEngine->notify(Engine::Moment::WillEnterBackground);
    EM_ASM({
        if (Module.glimmerStorage) Module.glimmerStorage.flush();
    });
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) pageHidden();
    return EM_FALSE;
}

// Back leaves nothing on the page: one entry of the page's own history stands for the game, and going
// back from it is the back key; the entry is put back for the next press.
// clang-format off
EM_JS(void, watchBackAndLeaving, (), {
    if (!history.state || !history.state.glimmerdrop) history.pushState({glimmerdrop: true}, "");
    addEventListener("popstate", function () {
        history.pushState({glimmerdrop: true}, "");
        Module._glimmerdrop_back();
    });
    addEventListener("pagehide", function () { Module._glimmerdrop_page_hidden(); });
});
// clang-format on

// The browser's WebGL, as the desktop's OpenGL, may draw in software (SwiftShader, llvmpipe: a machine
// without a GPU driver). There, as on the desktop, SDL's own software renderer is the cheaper one: it
// repaints only what changed, where WebGL redraws the whole canvas every frame. The page asks as it
// starts (Module.glimmerWebGL, web/page/page.js); without its answer the question is put here. The
// page may also ask for one (?renderer=webgl or ?renderer=software). 1 software, 0 WebGL; the driver's
// name for the log.
// clang-format off
EM_JS(int, webglDrawsInSoftware, (char* name, int size), {
    var found = "";
    var software = 0;
    if (Module.glimmerWebGL) {
        found = Module.glimmerWebGL.found + " (asked by the page)";
        software = Module.glimmerWebGL.software ? 1 : 0;
    } else {
        try {
            var probe = document.createElement("canvas").getContext("webgl");
            if (!probe) {
                found = "no WebGL";
                software = 1;
            } else {
                var info = probe.getExtension("WEBGL_debug_renderer_info");
                found = String(probe.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : probe.RENDERER));
                software = /SwiftShader|llvmpipe|softpipe|Software/i.test(found) ? 1 : 0;
                var lose = probe.getExtension("WEBGL_lose_context");
                if (lose) lose.loseContext();
            }
        } catch (e) {
            found = "WebGL refused: " + e;
        }
    }
    if (Module.glimmerRenderer === "webgl") software = 0;
    if (Module.glimmerRenderer === "software") software = 1;
    stringToUTF8(found, name, size);
    return software;
});
// clang-format on

class CanvasDisplay final : public Display {
public:
    explicit CanvasDisplay(const EngineConfig& config) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // a finger acts as the primary pointer
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw DisplayError(std::string("cannot use the page's canvas: ") + SDL_GetError());
        // The size asked for only holds until the page's style sizes the canvas (at once).
        window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, config.width,
                                   config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) throw DisplayError(std::string("cannot use the page's canvas: ") + SDL_GetError());
        // A canvas that has drawn with one context cannot take another, so the renderers are not timed
        // on it one after the other as in the desktop's trial: the choice is made on what WebGL draws with.
        char gl[160] = {};
        const bool software = webglDrawsInSoftware(gl, sizeof gl) != 0;
        if (!software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        EM_ASM({ performance.mark("glimmerdrop:renderer made"); });
        if (!renderer_) throw DisplayError(std::string("cannot draw on the page: ") + SDL_GetError());
        keepsFrame_ = rendererName() == "software";
        log("renderer: " + rendererName() + " (WebGL: " + gl +
            (software ? ", which draws in software)" : ")"));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
        last_ = SDL_GetPerformanceCounter();
        scriptStep_ = config.headlessFrameSeconds;
        pageEngine = nullptr;
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
        watchBackAndLeaving();
    }
    ~CanvasDisplay() override {
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
        pageEngine = nullptr;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void pollEvents(Engine& engine) override {
        pageEngine = &engine;
        if (std::exchange(backPressed, false)) engine.injectBack();
        SDL_Event e;
        const float scale = pixelScale();
        while (SDL_PollEvent(&e)) {
            if (forwardInputEvent(e, engine, scale)) continue;
            switch (e.type) {
                case SDL_WINDOWEVENT:
                    if (needsRedrawAfter(e.window)) redraw_ = true;
                    break;
                default:  // SDL_QUIT: a page is not closed by its game
                    break;
            }
        }
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    }

    void present(Engine& engine) override {
        // A frame the renderer found unchanged was not drawn: the canvas keeps the last one and nothing is
        // handed to the browser.
        showed_ = false;
        if (const Renderer* r = Renderer::of(engine); r && !r->drewLastFrame()) return;
        showed_ = true;
        if (!shownOnce_) EM_ASM({ performance.mark("glimmerdrop:first frame drawn"); });
        SDL_RenderPresent(renderer_);
        ++presented_;
        EM_ASM({ Module.glimmerFramesShown = $0; }, presented_);
        if (!shownOnce_) {
            shownOnce_ = true;
            const std::chrono::duration<double, std::milli> since =
                std::chrono::steady_clock::now() - programStart;
            log("first frame shown " + std::to_string(static_cast<int>(since.count())) + " ms after start");
            EM_ASM({
                Module.glimmerFirstFrame = performance.now();
                if (Module.onFirstFrame) Module.onFirstFrame();
                if (Module.glimmerStorage) Module.glimmerStorage.gameShown();
            });
        }
    }
    bool needsRedraw() override { return std::exchange(redraw_, false); }
    bool showedChange() const override { return showed_; }

    double frameSeconds() override {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        return scriptedFrames ? scriptStep_ : seconds;
    }

private:
    // CSS pixels (SDL's window coordinates) to device pixels (the canvas's drawing buffer).
    float pixelScale() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
    }
    Uint64 last_ = 0;
    double scriptStep_ = 1.0 / 60;
    bool redraw_ = true;
    bool shownOnce_ = false;
    int presented_ = 0;
    bool showed_ = true;
};

}  // namespace

std::unique_ptr<Display> makeWindowDisplay(const EngineConfig& config) {
    return std::make_unique<CanvasDisplay>(config);
}

int Display::runRendererTrial(const std::string&) {
    return 2;  // the trial runs in a child process, and a page has none
}

}  // namespace engine

extern "C" {
EMSCRIPTEN_KEEPALIVE void glimmerdrop_back() {
    engine::backPressed = true;
}
EMSCRIPTEN_KEEPALIVE void glimmerdrop_page_hidden() {
    engine::pageHidden();
}
EMSCRIPTEN_KEEPALIVE void glimmerdrop_scripted_frames(int on) {
    engine::scriptedFrames = on != 0;
}
}
