// The desktop's window: an SDL window with the renderer a trial found cheapest on this display. The
// browser's is WindowDisplay.web.cpp.
#include "platform/render/WindowDisplay.h"

#include <SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/AppIdentity.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StartupSteps.h"
#include "platform/render/AdStrip.h"
#include "platform/render/Display.h"
#include "platform/render/RasterDiskCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererTrial.h"
#include "platform/render/TextsAhead.h"
#include "platform/render/WindowEvents.h"
#include "platform/render/WindowIdentity.h"
#include "platform/render/WindowPresenter.h"

namespace engine {
namespace {

// The OpenGL driver behind an OpenGL renderer: empty for other renderers.
std::string glDriverName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string_view(info.name).substr(0, 6) != "opengl")
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool softwareGl(const std::string& driver) {
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
        if (driver.find(word) != std::string::npos) return true;
    return false;
}

// Processor seconds (all threads: a software OpenGL draws on several) for one frame of a full-window
// picture copied and presented, the least of a few (the others carry the machine's noise).
double frameCost(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!picture) return 1e9;
    std::vector<Uint32> pixels(static_cast<std::size_t>(width) * height, 0xFF3050A0u);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    double costs[3];
    for (int i = -1; i < 3; ++i) {  // the first one warms up; the least of the others counts
        const std::clock_t start = std::clock();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (i >= 0) costs[i] = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    SDL_DestroyTexture(picture);
    return *std::min_element(costs, costs + 3);
}

// The trial repaints the whole window; in play the software renderer repaints only what changed, so it
// keeps the window unless the accelerated one is clearly cheaper.
bool softwareWins(double software, double accelerated) {
    return software <= accelerated * 1.25;
}

std::string trialFigures(double software, double accelerated) {
    char figures[160];
    std::snprintf(figures, sizeof figures, "%.2f ms a full frame against %.2f ms",
                  1000 * std::min(software, accelerated), 1000 * std::max(software, accelerated));
    return figures;
}

// A trial child that has not answered by then is stopped: the game goes on with what it has.
constexpr double kTrialSeconds = 10;

class WindowDisplay final : public Display {
public:
    explicit WindowDisplay(const EngineConfig& config) {
        try {
            open(config);
        } catch (...) {
            finishTextsAhead();
            setRasterDiskFolder({});
            throw;
        }
    }
    // The display, the window and the renderer; throws DisplayError when there is none. Once, from the
    // constructor.
    void open(const EngineConfig& config) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // a finger acts as the primary pointer
        // Where the game draws with the software renderer, its frame goes to the window as it is. Left to
        // itself, SDL would show that frame through an OpenGL texture: on a machine whose OpenGL draws in
        // software that loads the whole driver (tens of megabytes) to copy one picture a frame. The
        // player's own SDL_FRAMEBUFFER_ACCELERATION still wins.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        nameWindowClass();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw DisplayError(std::string("cannot open a window: ") + SDL_GetError());
        markStartupStep("video started");
        // Without a display SDL falls back to drivers that show nothing; a window there would run unseen.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw DisplayError("cannot open a window: no display was found");
        }
        // A window's art is kept rasterised on disk, so a later start shows its first frame sooner; what
        // the last start's first frame used is read and set meanwhile, while the window, the renderer
        // and the first scene are made. Not earlier: beside SDL's set-up of the display, whose work is
        // most of a start, the readers slowed it by as much as they saved.
        if (const std::string cache = cacheFolder(); !cache.empty()) {
            setRasterDiskFolder(cache + "/rasters");
            readFirstFrameAhead();
            setTextsAhead(rasterDiskFolder());
        }
        const std::string title = config.title.empty() ? appIdentity().name : config.title;
        window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                             config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) throw DisplayError(std::string("cannot open a window: ") + SDL_GetError());
        markStartupStep("window open");
        // What a trial found on this display before holds until the cache forgets it: on a software
        // OpenGL, the software renderer starts at once, without the OpenGL driver ever loading.
        display_ = displayKey(driver, config.width, config.height);
        const bool asked = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
        const std::optional<RendererTrial> kept = asked ? std::nullopt : keptTrial(display_);
        const TrialPlan plan = planTrial(asked, kept.has_value(), !asked && !kept && gpuPresent());
        if (plan == TrialPlan::UseKept && kept->software &&
            (renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE)))
            choice_ = "software, as an earlier trial on this display found (" + kept->note + ")";
        if (plan == TrialPlan::InChild &&
            (renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE)))
            planChildTrial(config);
        if (!renderer_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (kept && !kept->software && renderer_)
                choice_ = rendererName() + ", as an earlier trial on this display found (" + kept->note + ")";
            else
                chooseRenderer(config, display_);
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) throw DisplayError(std::string("cannot create a renderer: ") + SDL_GetError());
        markStartupStep("renderer made");
        keepsFrame_ = rendererName() == "software";  // its window surface keeps the last frame
        log("renderer: " + choice_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
        last_ = SDL_GetPerformanceCounter();
    }
    ~WindowDisplay() override {
        trial_.reset();  // a trial still running is stopped and reaped
        setRasterDiskFolder({});
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void pollEvents(Engine& engine) override {
        if (trial_ && trial_->poll()) takeTrial();
        SDL_Event e;
        const float scale = pixelScale();
        while (SDL_PollEvent(&e)) {
            if (forwardInputEvent(e, engine, scale)) continue;
            switch (e.type) {
                case SDL_QUIT:
                    engine.requestQuit();
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    engine.notify(Engine::Moment::WillEnterBackground);
                    break;
                case SDL_APP_TERMINATING:
                    engine.notify(Engine::Moment::Terminating);
                    break;
                case SDL_WINDOWEVENT:
                    if (needsRedrawAfter(e.window)) redraw_ = true;
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    redraw_ = true;
                    break;
                default:
                    break;
            }
        }
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
        checkSurface();
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        float dpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) != 0) dpi = 0;
        density_ = densityFor(
            windowWidth > 0 ? static_cast<float>(width_) / static_cast<float>(windowWidth) : 1.0f, dpi);
    }
    float density() const override { return density_; }

    void present(Engine& engine) override {
        // A frame the renderer found unchanged was not drawn: the window still shows the last one.
        const Renderer* r = Renderer::of(engine);
        showedChange_ = !r || r->drewLastFrame();
        if (!showedChange_) return;
        if (!shownOnce_) markStartupStep("frame finished");
        if (!keepsFrame_ || !r || !presentRepainted(*r)) SDL_RenderPresent(renderer_);
        checkSurface();  // made anew while this frame was drawn: it went to the old one
        if (!shownOnce_) {
            shownOnce_ = true;
            markStartupStep("presented");
            endStartupSteps();
            // The start counted here is a static initialiser, after the libraries loaded (their loading
            // said beside it); the wall clock lets a launcher time the whole start from the exec
            // (scripts/start-time.sh).
            char wall[32];
            std::snprintf(
                wall, sizeof wall, "%.6f",
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
            log("first frame shown " + std::to_string(static_cast<int>(startupMilliseconds())) +
                " ms after start, loading the libraries before it took " +
                std::to_string(static_cast<int>(loadingMilliseconds() + 0.5)) + " ms (wall clock " + wall +
                " s)");
            logDebug("start-up steps: " + startupStepsText());
            firstFrameShown();
            textsFirstFrameShown(rasterDiskFolder());
            // The icon is rasterised from its SVG: the first frame does not wait for it.
            setWindowIcon(window_);
            if (!trialSize_.empty()) startTrial();
        }
    }
    SDL_Surface* frameSurface() override {
        if (!keepsFrame_) return nullptr;
        SDL_Surface* frame = SDL_GetWindowSurface(window_);  // the one the software renderer draws into
        const bool drawable = frame && frame->w == width_ && frame->h == height_ &&
                              (frame->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                               frame->format->format == SDL_PIXELFORMAT_RGB888);
        return drawable ? frame : nullptr;
    }
    bool visible() const override {
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
    }
    bool showedChange() const override { return showedChange_; }
    bool needsRedraw() override { return std::exchange(redraw_, false); }
    void waitForEvents(double seconds) override {
        // While a trial runs, the window wakes now and then to take its outcome.
        const int ms = static_cast<int>((trial_ ? std::min(seconds, 0.1) : seconds) * 1000);
        if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);  // leaves the event queued for pollEvents
    }

    double frameSeconds() override {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        return seconds;
    }

private:
    // On a GPU the accelerated renderer stays. On an OpenGL that draws in software (a machine without a
    // GPU driver, a virtual display), SDL's own software renderer is often cheaper, and it keeps the
    // frame, so only what changed is drawn: both are timed and the cheaper one kept. A renderer the
    // player asked SDL for (SDL_RENDER_DRIVER) is left alone.
    void chooseRenderer(const EngineConfig& config, const std::string& display) {
        if (!renderer_) {
            choice_ = "software (no accelerated renderer)";
            return;
        }
        const std::string gl = glDriverName(renderer_);
        choice_ = rendererName() + (gl.empty() ? "" : " on " + gl);
        if (SDL_getenv("SDL_RENDER_DRIVER") || !softwareGl(gl)) return;
        const double accelerated = frameCost(renderer_, config.width, config.height);
        SDL_DestroyRenderer(renderer_);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        const double software = renderer_ ? frameCost(renderer_, config.width, config.height) : 1e9;
        const std::string figures = trialFigures(software, accelerated);
        if (renderer_ && softwareWins(software, accelerated)) {
            choice_ = "software, since " + gl + " draws in software (" + figures + " for opengl)";
            keepTrial({display, true, gl + ": " + figures + " for opengl"});
            return;
        }
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        choice_ = rendererName() + " on " + gl + " (" + figures + " for software)";
        if (renderer_) keepTrial({display, false, gl + ": " + figures + " for software"});
    }

    // The game itself goes on with the software renderer; the child's outcome is for the next start.
    // It starts once the first frame is shown, so it does not take the processor from that frame.
    void planChildTrial(const EngineConfig& config) {
        choice_ = "software, while a trial in a child process times the renderers for the next start";
        trialSize_ = std::to_string(config.width) + "x" + std::to_string(config.height);
    }
    void startTrial() {
        std::string why;
        trial_ = TrialChild::start({"/proc/self/exe", kTrialOption, std::exchange(trialSize_, {})},
                                   kTrialSeconds, why);
        if (!trial_) log("renderer trial not run: " + why);
    }
    void takeTrial() {
        if (const std::optional<RendererTrial>& found = trial_->result();
            found && found->display == display_) {
            keepTrial(*found);
            log(std::string("renderer trial for the next start: ") +
                (found->software ? "software" : "accelerated") + " (" + found->note + ")");
        } else {
            log("renderer trial: " +
                (found ? "it tried " + found->display + ", not " + display_ : trial_->failure()));
        }
        trial_.reset();
    }

    // The software renderer drew into the window's surface: the window is handed what it repainted
    // (WindowPresenter). False when it could not be, for SDL's own present to try.
    bool presentRepainted(const Renderer& r) {
        SDL_RenderFlush(renderer_);  // its drawing waits in a queue until now
        SDL_Surface* frame = SDL_GetWindowSurface(window_);
        if (!frame) return false;
        const bool full = r.stats().lastPaintedArea >= static_cast<long long>(frame->w) * frame->h;
        const std::vector<SDL_Rect>& rects = presenter_.plan(*frame, full, r.lastPaintedRects());
        const bool ok =
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
        presenter_.shown(*frame, ok);
        return ok;
    }

    // A software renderer draws into the window's surface and keeps the last frame there, so a frame may
    // repaint only what changed. When SDL makes that surface anew (a resize: it starts black) or could not
    // make it, nothing of the last frame is there any more: the next frame must be painted in full, even
    // where no event said so in time (a surface made anew while a frame was drawn, or made only at a
    // later try), else only the changed places show over black.
    void checkSurface() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (w != surfaceWidth_ || h != surfaceHeight_) redraw_ = true;
        surfaceWidth_ = w;
        surfaceHeight_ = h;
        if (!keepsFrame_) return;
        SDL_Surface* now = SDL_GetWindowSurface(window_);  // the one the software renderer draws into
        if (!now || now != windowSurface_) redraw_ = true;
        windowSurface_ = now;
    }

    // Window coordinates to drawable pixels (they differ on high-density screens).
    float pixelScale() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
    }
    Uint64 last_ = 0;
    bool redraw_ = true;
    std::string choice_;
    std::string display_;
    std::string trialSize_;  // a trial to start in a child once the first frame is shown
    std::unique_ptr<TrialChild> trial_;
    SDL_Surface* windowSurface_ = nullptr;  // the window surface seen last (software renderer only)
    WindowPresenter presenter_;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    bool shownOnce_ = false;
    bool showedChange_ = true;  // the last present put a new frame up
};

}  // namespace

std::unique_ptr<Display> makeWindowDisplay(const EngineConfig& config) {
    return std::make_unique<WindowDisplay>(config);
}

int Display::runRendererTrial(const std::string& size) {
    int width = 0, height = 0;
    char end = 0;
    if (std::sscanf(size.c_str(), "%dx%d%c", &width, &height, &end) != 2 || width < 1 || height < 1 ||
        width > 16384 || height > 16384)
        return 2;
    // Its own limits too, should the game be gone: it ends with the game and after the time limit.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(static_cast<unsigned>(kTrialSeconds));
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the game's window has it
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_Window* window = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (!window || driver == "offscreen" || driver == "dummy") return 1;
    RendererTrial trial{displayKey(driver, width, height), true, "no accelerated renderer"};
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer) {
        const std::string gl = glDriverName(renderer);
        if (!softwareGl(gl)) {
            trial.software = false;
            trial.note = (gl.empty() ? "the accelerated renderer" : gl) + " draws on the GPU";
        } else {
            const double accelerated = frameCost(renderer, width, height);
            SDL_DestroyRenderer(renderer);
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            const double software = renderer ? frameCost(renderer, width, height) : 1e9;
            trial.software = renderer && softwareWins(software, accelerated);
            trial.note = gl + ": " + trialFigures(software, accelerated) +
                         (trial.software ? " for opengl" : " for software");
        }
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    std::cout << formatTrial(trial, now.count()) << std::flush;
    return std::cout ? 0 : 1;
}

}  // namespace engine
