/*
 * Builds the display the configuration asks for and reads finished frames back as PNG files. The
 * headless one is implemented here as a software renderer drawing into a surface it owns; any
 * other backend comes from makeWindowDisplay. Code holding only the Engine gets its display back
 * through Display::of.
 */
#include "platform/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/WindowDisplay.h"

namespace engine {
namespace {
class HeadlessDisplay final : public Display {
public:
    explicit HeadlessDisplay(const EngineConfig& config) : frame_(config.headlessFrameSeconds) {
        width_ = config.width;
        height_ = config.height;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_)
            throw DisplayError(std::string("cannot create the off-screen surface: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_)
            throw DisplayError(std::string("cannot create the software renderer: ") + SDL_GetError());
        keepsFrame_ = true;
        // Blend mode is renderer state, so replaceRenderer has to set it again on the new one.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~HeadlessDisplay() override {
        // The renderer draws into the surface, so it goes first.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    void pollEvents(Engine&) override {}
    void present(Engine&) override {}
    bool replaceRenderer() override {
        // The new renderer is made before the old one is destroyed, so a failure leaves the
        // display usable. Both draw into the same surface_.
        SDL_Renderer* fresh = SDL_CreateSoftwareRenderer(surface_);
        if (!fresh) return false;
        SDL_DestroyRenderer(renderer_);
        renderer_ = fresh;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }
    double frameSeconds() override { return frame_; }

private:
    double frame_;
};

}  // namespace

Display::~Display() = default;

Display* Display::of(const Engine& engine) {
    // The cast yields nullptr both for an engine without a surface and for a surface that is not a
    // Display.
    return dynamic_cast<Display*>(engine.surface());
}

std::unique_ptr<Display> Display::create(const EngineConfig& config) {
    if (config.backend == Backend::Headless) return std::make_unique<HeadlessDisplay>(config);
    return makeWindowDisplay(config);
}

std::string Display::rendererName() const {
    SDL_RendererInfo info;
    // An absent renderer, a failed query and a null name all give an empty string.
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

Status Display::saveScreenshot(const std::string& path) {
    SDL_Surface* shot = nullptr;
    // With a surface in memory the pixels are converted straight from it; otherwise they are read
    // from the renderer's current target, at the drawable size.
    if (surface_) {
        shot = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ABGR8888, 0);
    } else {
        shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ABGR8888);
        if (shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels,
                                         shot->pitch) != 0) {
            // Cleared so that a failed read-back ends in the same error return as a failed
            // allocation.
            SDL_FreeSurface(shot);
            shot = nullptr;
        }
    }
    if (!shot) return Status::failure(std::string("the frame could not be read back: ") + SDL_GetError());
    const bool written = IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    if (!written) return Status::failure("cannot write " + path + ": " + IMG_GetError());
    return Status::success();
}

}  // namespace engine
