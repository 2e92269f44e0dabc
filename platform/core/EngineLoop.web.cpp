// The browser's frame loop. A loop of our own would never give the thread back, and the page would
// freeze: instead the page calls one frame at each animation frame (the screen's refresh; none while
// the tab is hidden) and run() returns to it at once.
#include <emscripten.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// A page is not closed by the game it shows: a quit asked for keeps what was earned, as a quit on the
// desktop would, and goes back to the page before the game where there is one.
void letQuitGo(Engine& engine) {
    engine.cancelQuit();
    engine.notify(Engine::Moment::Terminating);
    log("quit asked for in the browser: the progress is saved and the page stays");
    EM_ASM({
        if (history.length > 1) history.back();
    });
}

void oneFrame(void* data) {
    Engine& engine = *static_cast<Engine*>(data);
    engine.frame();
    if (engine.quitRequested()) letQuitGo(engine);
}

}  // namespace

void Surface::waitForEvents(double) {}  // the page calls the next frame when it is due

bool Engine::run() {
    // 0: at the page's animation frames, not on a timer of our own; false: run() returns to the page
    // (true would unwind the caller's stack, destroying what it holds, the engine among it).
    emscripten_set_main_loop_arg(oneFrame, this, 0, false);
    return false;
}

}  // namespace engine
