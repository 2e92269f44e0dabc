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
bool redrawAsked = false;  // by the page's checks: the next frame is painted whole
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

// WebGL wherever the page has it, SwiftShader (WebGL drawn in software) included: unlike the desktop's
// llvmpipe, which draws in the game's own process, the browser draws WebGL in its GPU process, beside
// the page's thread, and that thread is what a phone is short of. Measured in headless Chromium on this
// machine (SwiftShader), a power cascade at 390 x 844 at 3x, the page's thread busy a frame drawn
// (three runs each): WebGL 2.2-3.0 ms, software 6.7-7.1 ms; at 4x CPU throttling 10.4-13.6 ms against
// 21.9-25.4 ms (37-43 fps against 24-32). Unthrottled, SwiftShader's own drawing holds WebGL to 52-57
// fps where software makes 58-60, but that is the GPU process's time, which a phone's GPU takes over.
// So software draws only where WebGL is missing or refused, and on a first visit until the page has
// asked for WebGL (a fresh browser's first context waits for its GPU process, web/page/page.js): then,
// where WebGL draws on a GPU, the Renderer moves to WebGL at the next scene change (replaceRenderer()).
// The page says what it found (Module.engineWebGL); without its word the question is put here. The
// page may also ask for one (?renderer=webgl or ?renderer=software). 1 software, 0 WebGL; what was
// found, for the log.
// clang-format off
EM_JS(int, pageWantsSoftware, (char* name, int size), {
    var found = "";
    var software = 0;
    if (Module.engineWebGL) {
        found = Module.engineWebGL.found + " (asked by the page)";
        software = Module.engineWebGL.webgl ? 0 : 1;
    } else {
        try {
            var probe = document.createElement("canvas").getContext("webgl");
            if (!probe) {
                found = "no WebGL";
                software = 1;
            } else {
                var info = probe.getExtension("WEBGL_debug_renderer_info");
                found = String(probe.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : probe.RENDERER));
                var lose = probe.getExtension("WEBGL_lose_context");
                if (lose) lose.loseContext();
            }
        } catch (e) {
            found = "WebGL refused: " + e;
            software = 1;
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

// A first visit draws in software until the page has asked for WebGL (web/page/page.js); then WebGL
// waits to take over (1) where the page found it drawing on a GPU, unless the page asked for software
// (0); where it draws in software the move waits for the next visit (see page.js).
// clang-format off
EM_JS(int, pageOffersWebGL, (), {
    var found = Module.engineWebGL;
    return found && found.asked && found.webgl && found.movesNow && Module.engineRenderer !== "software" ? 1 : 0;
});

// A canvas that has had a 2D context cannot give a WebGL one: a fresh one takes its place in the page,
// as it stands (its id, by which SDL finds it, its style and attributes; no context yet), while no SDL
// window is on it. SDL's window made next binds its events to it, and WebGL's context is made on it.
EM_JS(void, putFreshCanvas, (), {
    var old = Module.canvas;
    var fresh = old.cloneNode(false);
    var focused = document.activeElement === old;
    old.parentNode.replaceChild(fresh, old);
    Module.canvas = fresh;
    Module.engineUpload = null;
    if (focused) fresh.focus();
});
// clang-format on

// WebGL's drawing buffer is cleared once the page has shown it, unless its context keeps it
// (preserveDrawingBuffer): then a frame need repaint only what changed, as in software, and where WebGL
// draws in software (SwiftShader) the GPU process fills a fraction of the canvas's pixels a frame
// instead of all of them. SDL asks for no such context, so the canvas is told to make its WebGL ones so.
// clang-format off
EM_JS(void, keepWebGLDrawingBuffer, (), {
    var canvas = Module.canvas;
    if (canvas.engineKeepsDrawing) return;
    canvas.engineKeepsDrawing = true;
    var make = canvas.getContext;
    canvas.getContext = function (type, attributes) {
        if (/webgl/.test(type)) attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
        return make.call(this, type, attributes);
    };
});
EM_JS(int, webglKeepsDrawingBuffer, (), {
    var attributes = typeof GLctx !== "undefined" && GLctx && GLctx.getContextAttributes();
    return attributes && attributes.preserveDrawingBuffer ? 1 : 0;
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
        // A canvas that has drawn with one context cannot take another, so the renderers are not timed
        // on it one after the other as in the desktop's trial: the choice is made on what was measured.
        char gl[160] = {};
        const bool software = pageWantsSoftware(gl, sizeof gl) != 0;
        // The size asked for only holds until the page's style sizes the canvas (at once).
        open(config.width, config.height, !software);
        EM_ASM({ performance.mark("engine:renderer made"); });
        log("renderer: " + rendererName() + (keepsFrame_ ? ", repainting what changed" : "") +
            " (WebGL: " + gl + ")");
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

    bool rendererWaiting() const override {
        return software_ && !replaceTried_ && !pointerDown() && pageOffersWebGL() != 0;
    }
    // The page moves to WebGL: the software window and its canvas go, a fresh canvas and a WebGL window
    // take their place (software again if WebGL fails after all), drawn in full from the next frame.
    bool replaceRenderer() override {
        replaceTried_ = true;
        const auto started = std::chrono::steady_clock::now();
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        uploadedWindow = nullptr;
        SDL_DestroyRenderer(std::exchange(renderer_, nullptr));
        SDL_DestroyWindow(std::exchange(window_, nullptr));
        putFreshCanvas();
        open(w, h, pageOffersWebGL() != 0);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
        log("renderer replaced: " + rendererName() + " in " + std::to_string(static_cast<int>(took.count())) +
            " ms");
        EM_ASM({ performance.mark("engine:renderer replaced"); });
        uploadedPixels_ = nullptr;
        canvasCopy_.clear();
        redraw_ = true;
        return true;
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
        if (!software_ || !uploadChanges(r)) SDL_RenderPresent(renderer_);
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
    bool needsRedraw() override {
        const bool asked = std::exchange(redrawAsked, false);
        return std::exchange(redraw_, false) || asked;
    }
    bool showedChange() const override { return showed_; }
    // The software renderer's frame, for the renderer's own blends; not while it is of another size than
    // the drawing (a resize on its way).
    SDL_Surface* frameSurface() override {
        if (!software_) return nullptr;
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
    // The window on the page's canvas, `width` x `height` CSS pixels, and its renderer: WebGL when
    // `webgl` and it can be had, else software.
    void open(int width, int height, bool webgl) {
        window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) throw DisplayError(std::string("cannot use the page's canvas: ") + SDL_GetError());
        if (webgl) {
            keepWebGLDrawingBuffer();
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) throw DisplayError(std::string("cannot draw on the page: ") + SDL_GetError());
        software_ = rendererName() == "software";
        keepsFrame_ = software_ || webglKeepsDrawingBuffer() != 0;
        if (software_) uploadedWindow = window_;
        EM_ASM({ Module.engineRendererName = UTF8ToString($0); }, rendererName().c_str());
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    }
    // A finger or a button is down: a canvas taken from under it would lose the rest of its gesture.
    static bool pointerDown() {
        if (SDL_GetMouseState(nullptr, nullptr) != 0) return true;
        for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
            if (SDL_GetNumTouchFingers(SDL_GetTouchDevice(i)) > 0) return true;
        return false;
    }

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
    bool software_ = false;      // SDL's software renderer draws, into the window's surface
    bool replaceTried_ = false;  // once: a WebGL that failed is not asked again at every scene change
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
EMSCRIPTEN_KEEPALIVE void engine_redraw() {
    engine::redrawAsked = true;
}
EMSCRIPTEN_KEEPALIVE void engine_scripted_frames(int on) {
    engine::scriptedFrames = on != 0;
}
}
