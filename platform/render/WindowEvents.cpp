/*
 * Sorts SDL events for whoever pumps them. Mouse and key events become pointer and back calls on
 * the engine, while a separate test picks out the window events that call for a new frame. No
 * state is kept between calls.
 */
#include "platform/render/WindowEvents.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {
Vec2 scaled(int x, int y, float scale) {
    return {static_cast<float>(x) * scale, static_cast<float>(y) * scale};
}
}  // namespace

// The result says that the event's type is handled here, not that the engine received anything: a
// right click or a letter key returns true and injects nothing.
bool forwardInputEvent(const SDL_Event& e, Engine& engine, float scale) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                engine.injectPointer(e.type == SDL_MOUSEBUTTONDOWN, e.type == SDL_MOUSEBUTTONUP,
                                     scaled(e.button.x, e.button.y, scale));
            return true;
        case SDL_MOUSEMOTION:
            // Motion is neither press nor release; with scale 2, window point (100, 40) arrives as
            // (200, 80).
            engine.injectPointer(false, false, scaled(e.motion.x, e.motion.y, scale));
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                engine.injectBack();
            return true;
        default:
            return false;
    }
}

bool needsRedrawAfter(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            return true;
        default:
            return false;
    }
}

}  // namespace engine
