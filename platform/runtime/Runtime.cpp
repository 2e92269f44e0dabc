/*
 * Builds a ready engine: the Engine is made from its config first, then the modules are installed
 * into it one after another. The renderer takes the installed display and the canvas renderer
 * takes the renderer, so those three can only be made in this order.
 */
#include "platform/runtime/Runtime.h"

#include "platform/audio/Audio.h"
#include "platform/core/StartupSteps.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/ColliderPointer.h"
#include "platform/services/Http.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/UI.h"

namespace engine {

void installSubsystems(Engine& engine) {
    const EngineConfig& config = engine.config();
    UI::install(engine);  // first pointer module: the world's asks whether the UI took the pointer
    ColliderPointer::install(engine);
    if (config.display) {
        Display& display = engine.install(Display::create(config));
        Renderer& renderer = engine.install(std::make_unique<Renderer>(display));
        engine.install(std::make_unique<CanvasRenderer>(renderer));
        markStartupStep("drawing set up");
    }
    // The clock lambda holds a reference to the engine and reads its real time at each call, so
    // the engine must outlive it.
    engine.install(std::make_unique<Audio>(config.audio && config.backend == Backend::Sdl,
                                           [&engine] { return engine.time().realTime; }));
    markStartupStep("mixer set up");
    engine.install(std::make_unique<HttpService>(config.display && config.backend == Backend::Sdl));
}

std::unique_ptr<Engine> createEngine(EngineConfig config) {
    // Held on the heap, so returning the pointer leaves the engine's address, which the clock
    // refers to, unchanged.
    auto engine = std::make_unique<Engine>(std::move(config));
    installSubsystems(*engine);
    return engine;
}

}  // namespace engine
