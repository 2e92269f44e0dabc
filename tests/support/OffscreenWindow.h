#pragma once
// An engine in a real SDL window on SDL's off-screen video driver, drawn by its software renderer (asked
// for, so no renderer trial runs): the window's own paths, its surface and its resizes, without a
// display. The caller sets SDL_VIDEODRIVER=offscreen and SDL_RENDER_DRIVER=software first, and clears
// them when done.
#include <SDL.h>

#include <exception>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/runtime/Runtime.h"

namespace testsupport {

struct OffscreenWindow {
    std::unique_ptr<engine::Engine> engine;
    SDL_Window* window = nullptr;
    std::string failure;  // why no engine could be made: the test skips
};

inline OffscreenWindow openOffscreenWindow(int width, int height) {
    engine::EngineConfig config;
    config.backend = engine::Backend::Sdl;
    config.audio = false;
    config.seeded = true;
    config.width = width;
    config.height = height;
    OffscreenWindow opened;
    try {
        opened.engine = engine::createEngine(config);
    } catch (const std::exception& e) {
        opened.failure = e.what();
        return opened;
    }
    for (Uint32 id = 1; !opened.window && id < 64; ++id) opened.window = SDL_GetWindowFromID(id);
    return opened;
}

}  // namespace testsupport
