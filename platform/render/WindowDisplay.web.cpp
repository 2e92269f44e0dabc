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
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SpareTime.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowEvents.h"

namespace engine {
namespace {

const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

Engine* pageEngine = nullptr;  // the engine the page's callbacks speak to
bool backPressed = false;
// Driver lines the page runs (its driver, web/page/page.js) step the game as a head-less run does, a
// fixed beat a frame: they run between two of the page's frames, so the clock would give them next
// to no time, and a level loaded and played in one command would be played before its pieces fell in.
bool scriptedFrames = false;

// The page is being hidden (another tab, the phone's home screen) or left: what was earned reaches the
// data folder now, and the page's storage writes it through (web/storage.js).
void pageHidden() {
    if (!pageEngine) return;
    pageEngine->notify(Engine::Moment::WillEnterBackground);
    EM_ASM({
        if (Module.engineStorage) Module.engineStorage.flush();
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
    if (!history.state || !history.state.engine) history.pushState({engine: true}, "");
    addEventListener("popstate", function () {
        history.pushState({engine: true}, "");
        Module._engine_back();
    });
    addEventListener("pagehide", function () { Module._engine_page_hidden(); });
});
// clang-format on

// The browser's WebGL, as the desktop's OpenGL, may draw in software (SwiftShader, llvmpipe: a machine
// without a GPU driver). There, as on the desktop, SDL's own software renderer is the cheaper one: it
// repaints only what changed, where WebGL redraws the whole canvas every frame. The page says what it
// found on an earlier visit, or that a first visit draws in software (Module.engineWebGL,
// web/page/page.js); without its word the question is put here. The page may also ask for one
// (?renderer=webgl or ?renderer=software). 1 software, 0 WebGL; the driver's name for the log.
// clang-format off
EM_JS(int, webglDrawsInSoftware, (char* name, int size), {
    var found = "";
    var software = 0;
    if (Module.engineWebGL) {
        found = Module.engineWebGL.found + " (asked by the page)";
        software = Module.engineWebGL.software ? 1 : 0;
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
    if (Module.engineRenderer === "webgl") software = 0;
    if (Module.engineRenderer === "software") software = 1;
    stringToUTF8(found, name, size);
    return software;
});
// clang-format on

// SDL's own present of a software frame hands the canvas every pixel of the window, converted one by
// one in script, however little changed. The game draws its frame in ARGB8888 (the page's libraries
// make the window's surface so: the byte order the renderer's own blends and SDL's plain blits work
// in), and puts the rectangles it repainted in the canvas's byte order into a copy of its own
// (CanvasDisplay::toCanvasOrder); the canvas is given that copy as it lies in the heap, through an
// ImageData over that memory, and only those rectangles (`rects`, x y w h each). The view is made again
// when the heap has grown (its buffer is then another) or the copy moved.
// clang-format off
EM_JS(void, putFrameRects, (const void* pixels, int width, int height, const int* rects, int count), {
    var up = Module.engineUpload || (Module.engineUpload = { pixels: 0 });
    if (up.canvas !== Module.canvas) {
        up.canvas = Module.canvas;
        up.context = up.canvas.getContext("2d");
        up.image = null;
    }
    if (!up.image || up.buffer !== HEAPU8.buffer || up.at !== pixels || up.width !== width ||
        up.height !== height) {
        up.buffer = HEAPU8.buffer;
        up.at = pixels;
        up.width = width;
        up.height = height;
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
        up.image = new ImageData(bytes, width, height);
    }
    for (var i = 0; i < count; ++i) {
        var r = (rects >> 2) + 4 * i;
        up.context.putImageData(up.image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
        up.pixels += HEAP32[r + 2] * HEAP32[r + 3];
    }
});

// For the page's checks: pixels of the canvas that differ from the frame last drawn (colour, or not
// opaque); -1 without a frame handed over this way. The frame's bytes are blue, green, red, unused.
EM_JS(int, canvasDiffersFromFrame, (const void* pixels, int width, int height), {
    var up = Module.engineUpload;
    if (!up || !up.context || !pixels) return -1;
    var shown = up.context.getImageData(0, 0, width, height).data;
    var drawn = HEAPU8.subarray(pixels, pixels + width * height * 4);
    var differ = 0;
    for (var i = 0; i < shown.length; i += 4) {
        if (shown[i] !== drawn[i + 2] || shown[i + 1] !== drawn[i + 1] || shown[i + 2] !== drawn[i] ||
            shown[i + 3] !== 255)
            ++differ;
    }
    return differ;
});
// clang-format on

// The window whose frames are handed to the canvas that way; null while WebGL draws.
SDL_Window* uploadedWindow = nullptr;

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
        EM_ASM({ performance.mark("engine:renderer made"); });
        if (!renderer_) throw DisplayError(std::string("cannot draw on the page: ") + SDL_GetError());
        keepsFrame_ = rendererName() == "software";
        if (keepsFrame_) uploadedWindow = window_;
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
        uploadedWindow = nullptr;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void pollEvents(Engine& engine) override {
        frameStart_ = std::chrono::steady_clock::now();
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
        const Renderer* r = Renderer::of(engine);
        if (r && !r->drewLastFrame()) {
            lendSpareTime();
            return;
        }
        showed_ = true;
        if (!shownOnce_) EM_ASM({ performance.mark("engine:first frame drawn"); });
        if (!keepsFrame_ || !uploadChanges(r)) SDL_RenderPresent(renderer_);
        ++presented_;
        EM_ASM({ Module.engineFramesShown = $0; }, presented_);
        if (!shownOnce_) {
            shownOnce_ = true;
            const std::chrono::duration<double, std::milli> since =
                std::chrono::steady_clock::now() - programStart;
            log("first frame shown " + std::to_string(static_cast<int>(since.count())) + " ms after start");
            EM_ASM({
                Module.engineFirstFrame = performance.now();
                if (Module.onFirstFrame) Module.onFirstFrame();
                if (Module.engineStorage) Module.engineStorage.gameShown();
            });
        }
        lendSpareTime();
    }
    bool needsRedraw() override { return std::exchange(redraw_, false); }
    bool showedChange() const override { return showed_; }
    // The software renderer's frame, for the renderer's own blends; not while it is of another size than
    // the drawing (a resize on its way).
    SDL_Surface* frameSurface() override {
        if (!keepsFrame_) return nullptr;
        SDL_Surface* frame = SDL_GetWindowSurface(window_);
        const bool drawable = frame && frame->w == width_ && frame->h == height_ &&
                              frame->format->format == SDL_PIXELFORMAT_ARGB8888;
        return drawable ? frame : nullptr;
    }

    double frameSeconds() override {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        return scriptedFrames ? scriptStep_ : seconds;
    }

private:
    // Hands the canvas what the software renderer changed in the frame (see putFrameRects); false when
    // the frame is not in the byte order that needs (then SDL presents it).
    bool uploadChanges(const Renderer* r) {
        SDL_RenderFlush(renderer_);
        SDL_Surface* frame = SDL_GetWindowSurface(window_);
        if (!frame || frame->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
        const SDL_Rect whole{0, 0, frame->w, frame->h};
        // A frame painted in full, or one of another size or place, is handed over whole.
        const bool full = !r || r->stats().lastPaintedArea >= static_cast<long long>(whole.w) * whole.h ||
                          frame->pixels != uploadedPixels_ || frame->w != uploadedW_ ||
                          frame->h != uploadedH_;
        rects_.clear();
        if (full) {
            rects_.push_back(whole);
        } else {
            for (const SDL_Rect& damaged : r->lastPaintedRects()) {
                SDL_Rect part;
                if (SDL_IntersectRect(&damaged, &whole, &part)) rects_.push_back(part);
            }
        }
        const std::size_t area = static_cast<std::size_t>(whole.w) * static_cast<std::size_t>(whole.h);
        if (canvasCopy_.size() != area) canvasCopy_.assign(area, 0);  // a new size comes in full
        for (const SDL_Rect& part : rects_) toCanvasOrder(*frame, part, canvasCopy_.data());
        if (!rects_.empty())
            putFrameRects(canvasCopy_.data(), frame->w, frame->h, &rects_.front().x,
                          static_cast<int>(rects_.size()));
        uploadedPixels_ = frame->pixels;
        uploadedW_ = frame->w;
        uploadedH_ = frame->h;
        return true;
    }
    // `part` of the frame into `copy` (the frame's width, no padding) as the canvas takes its pixels:
    // red, green, blue and alpha bytes, opaque. The frame's alpha is whatever its blends left there.
    static void toCanvasOrder(const SDL_Surface& frame, const SDL_Rect& part, Uint32* copy) {
        for (int y = part.y; y < part.y + part.h; ++y) {
            const Uint32* from =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame.pixels) + y * frame.pitch) +
                part.x;
            Uint32* to = copy + static_cast<std::ptrdiff_t>(y) * frame.w + part.x;
            for (int x = 0; x < part.w; ++x) {
                const Uint32 p = from[x];
                to[x] = 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            }
        }
    }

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
    std::chrono::steady_clock::time_point frameStart_ = std::chrono::steady_clock::now();

    // The page has no threads: what is made ahead (rasters, sounds) is made in what is left of a frame,
    // each piece only if its foreseen cost fits (SpareTime); not before the first frame is shown, which
    // it would hold up.
    void lendSpareTime() {
        if (shownOnce_) SpareTime::lendAll(frameStart_);
    }
    bool showed_ = true;
    std::vector<SDL_Rect> rects_;     // handed to the canvas this frame
    std::vector<Uint32> canvasCopy_;  // the frame as the canvas last took it, in its byte order
    const void* uploadedPixels_ = nullptr;
    int uploadedW_ = 0, uploadedH_ = 0;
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
EMSCRIPTEN_KEEPALIVE void engine_back() {
    engine::backPressed = true;
}
EMSCRIPTEN_KEEPALIVE void engine_page_hidden() {
    engine::pageHidden();
}
EMSCRIPTEN_KEEPALIVE int engine_canvas_differs() {
    SDL_Surface* frame = engine::uploadedWindow ? SDL_GetWindowSurface(engine::uploadedWindow) : nullptr;
    return frame ? engine::canvasDiffersFromFrame(frame->pixels, frame->w, frame->h) : -1;
}
EMSCRIPTEN_KEEPALIVE void engine_scripted_frames(int on) {
    engine::scriptedFrames = on != 0;
}
}
