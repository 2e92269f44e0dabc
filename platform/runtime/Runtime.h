#pragma once
// The assembling layer: the one place that knows every engine library and puts them together. Core
// runs scenes and calls hooks; this installs the subsystems behind those hooks, in the order that gives
// the frame of Engine.h:
//   1. the UI's pointer router, then the world's (ColliderPointer): the UI claims a press first;
//   2. the display (the Surface: events at frame start, present at frame end), when config.display;
//   3. the renderer (clears and draws the world), then the canvases over it (CanvasRenderer);
//   4. the mixer (silent unless the sdl backend and config.audio);
//   5. the downloads (HttpService: polled with the events at frame start).
// Physics needs no installing: a scene makes its world when a body or collider first joins it.
//
// The ad networks are process-wide services of their own (platform/services/AdNetwork.h), not modules.
#include <memory>

#include "platform/core/Engine.h"

namespace engine {

/// An engine with every subsystem installed. Throws DisplayError when the chosen backend cannot start.
std::unique_ptr<Engine> createEngine(EngineConfig config = {});

/// Installs every subsystem into a bare `engine` (made without modules, outside a frame).
void installSubsystems(Engine& engine);

}  // namespace engine
