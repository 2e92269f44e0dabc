#pragma once
// What the window and the page have in common in SDL's events: the pointer, the back key and the events
// after which the picture must be drawn anew. Each display keeps only what is its own (quitting, the
// system's background moments, the page's own back button).
#include <SDL.h>

namespace engine {

class Engine;

/// Hands a left-button press, release or motion, or the back key (Esc, the device's back), to the engine;
/// `scale` turns window coordinates into renderer pixels. False for any other event.
bool forwardInputEvent(const SDL_Event& event, Engine& engine, float scale);

/// True for a window event after which the last frame's pixels can no longer be trusted.
bool needsRedrawAfter(const SDL_WindowEvent& event);

}  // namespace engine
