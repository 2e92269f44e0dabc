/*
 * Sizes and density are asked of the current Engine on every call and never stored here; the only
 * state kept is the sleep request.
 */
#include "platform/render/Screen.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"

namespace engine {

int Screen::width() {
    return Engine::current().screenWidth();
}

int Screen::height() {
    return Engine::current().screenHeight();
}

float Screen::density() {
    const Surface* surface = Engine::current().surface();
    return surface ? surface->density() : 1;
}

namespace {
// Never cleared once set; it records that neverSleep() was called, not what SDL's screen saver is
// doing now.
bool neverSleepAsked = false;
}

void Screen::neverSleep() {
    neverSleepAsked = true;
    SDL_DisableScreenSaver();  // harmless before the video subsystem starts: SDL keeps the wish
}

bool Screen::sleepDisabled() {
    return neverSleepAsked;
}

}  // namespace engine
