#include "platform/render/Screen.h"

#include <SDL.h>

#include "platform/core/Engine.h"

namespace engine {

int Screen::width() {
    return Engine::current().screenWidth();
}

int Screen::height() {
    return Engine::current().screenHeight();
}

namespace {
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
