#include "platform/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/core/AppIdentity.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

class WindowDisplay final : public Display {
public:
    explicit WindowDisplay(const EngineConfig& config) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // a finger acts as the primary pointer
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw DisplayError(std::string("cannot open a window: ") + SDL_GetError());
        // Without a display SDL falls back to drivers that show nothing; a window there would run unseen.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw DisplayError("cannot open a window: no display was found");
        }
        const std::string title = config.title.empty() ? appIdentity().name : config.title;
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.width, config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) throw DisplayError(std::string("cannot open a window: ") + SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) throw DisplayError(std::string("cannot create a renderer: ") + SDL_GetError());
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
        last_ = SDL_GetPerformanceCounter();
    }
    ~WindowDisplay() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void pollEvents(Engine& engine) override {
        SDL_Event e;
        const float scale = pixelScale();
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: engine.requestQuit(); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        engine.injectPointer(true, false, {e.button.x * scale, e.button.y * scale});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        engine.injectPointer(false, true, {e.button.x * scale, e.button.y * scale});
                    break;
                case SDL_MOUSEMOTION:
                    engine.injectPointer(false, false, {e.motion.x * scale, e.motion.y * scale});
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                        engine.injectBack();
                    break;
                default: break;
            }
        }
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    }

    void present(Engine&) override { SDL_RenderPresent(renderer_); }

    double frameSeconds() override {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        return seconds;
    }

private:
    // Window coordinates to drawable pixels (they differ on high-density screens).
    float pixelScale() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
    }
    Uint64 last_ = 0;
};

class HeadlessDisplay final : public Display {
public:
    explicit HeadlessDisplay(const EngineConfig& config) : frame_(config.headlessFrameSeconds) {
        width_ = config.width;
        height_ = config.height;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) throw DisplayError(std::string("cannot create the off-screen surface: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) throw DisplayError(std::string("cannot create the software renderer: ") + SDL_GetError());
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~HeadlessDisplay() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    void pollEvents(Engine&) override {}
    void present(Engine&) override {}
    double frameSeconds() override { return frame_; }

private:
    double frame_;
};

}  // namespace

Display::~Display() = default;

Display* Display::of(const Engine& engine) { return dynamic_cast<Display*>(engine.surface()); }

std::unique_ptr<Display> Display::create(const EngineConfig& config) {
    if (config.backend == Backend::Headless) return std::make_unique<HeadlessDisplay>(config);
    return std::make_unique<WindowDisplay>(config);
}

bool Display::saveScreenshot(const std::string& path) {
    SDL_Surface* shot = nullptr;
    if (surface_) {
        shot = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ABGR8888, 0);
    } else {
        shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ABGR8888);
        if (shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) != 0) {
            SDL_FreeSurface(shot);
            shot = nullptr;
        }
    }
    if (!shot) {
        logError(std::string("screenshot failed: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) logError("screenshot failed: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
