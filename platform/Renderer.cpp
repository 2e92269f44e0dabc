/*
 * Clears the display's SDL renderer to opaque black when a scene is drawn; the GUI calls leave the
 * frame as it is.
 */
#include "platform/Renderer.h"

#include <SDL.h>

#include "platform/Display.h"
#include "platform/Engine.h"

namespace engine {

Renderer::Renderer(Display& display) : display_(display) {}
Renderer::~Renderer() = default;

void Renderer::drawScene(Engine&) {
    SDL_SetRenderDrawColor(display_.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(display_.renderer());
}

void Renderer::beginGUI() {}
void Renderer::endGUI() {}

}  // namespace engine
