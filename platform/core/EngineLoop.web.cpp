// The browser's frame loop. A loop of our own would never give the thread back, and the page would
// freeze: instead the page calls one frame at each animation frame (the screen's refresh; none while
// the tab is hidden) and run() returns to it at once.
#include <emscripten.h>

#include "platform/core/Engine.h"
#include "platform/core/FramePacing.h"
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

// The desktop loop's rest, kept the page's way: while the screen is still, the next frame comes on a
// timer when the next scheduled change is due (at most a quarter of a second away), not at every
// animation frame; input brings the animation frames back at once (engine_wake).
FramePacing pacing;
bool resting = false;

void oneFrame(void* data) {
    Engine& engine = *static_cast<Engine*>(data);
    engine.frame();
    if (engine.quitRequested()) letQuitGo(engine);
    const TimeState& t = engine.time();
    const double rest =
        pacing.afterFrame(!engine.surface() || engine.surface()->showedChange(),
                          engine.routines().secondsToNextWake(t.time, t.realTime, t.timeScale));
    if (pacing.resting() != resting || resting) {
        resting = pacing.resting();
        if (resting)
            emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(rest * 1000));
        else
            emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
}

// clang-format off
EM_JS(void, wakeOnInput, (), {
    ["pointerdown", "pointermove", "touchstart", "keydown", "wheel"].forEach(function (type) {
        addEventListener(type, function () { Module._engine_wake(); }, {capture: true, passive: true});
    });
});
// clang-format on

}  // namespace

void Surface::waitForEvents(double) {}  // the page calls the next frame when it is due

bool Engine::run() {
    // 0: at the page's animation frames, not on a timer of our own; false: run() returns to the page
    // (true would unwind the caller's stack, destroying what it holds, the engine among it).
    emscripten_set_main_loop_arg(oneFrame, this, 0, false);
    wakeOnInput();
    return false;
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void engine_wake() {
    if (!engine::resting) return;
    engine::pacing.afterFrame(true, engine::FramePacing::kNothingScheduled);  // input counts as a change
    engine::resting = false;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}
