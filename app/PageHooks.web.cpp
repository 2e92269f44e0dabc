// What the page (and its tests, or a curious player's console) may ask the running game: its state as
// the driver dumps it, a driver command run on it, and where a piece of the board is on the screen.
// Only in the browser build; the desktop has the driver's command line for the same.
#include <emscripten.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/driver/Driver.h"
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "platform/core/Engine.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/render/Camera.h"

namespace glimmer {
namespace {

std::ostringstream& printed() {
    static std::ostringstream out;
    return out;
}

// One driver for the page's whole life: made between frames, at the first question.
engine::ScriptDriver* pageDriver() {
    static std::unique_ptr<engine::ScriptDriver> driver;
    if (!driver && engine::Engine::exists()) {
        driver = std::make_unique<engine::ScriptDriver>(engine::Engine::current(), printed());
        setUpDriver(*driver);
    }
    return driver.get();
}

std::string& answer() {
    static std::string text;
    return text;
}

}  // namespace
}  // namespace glimmer

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* glimmerdrop_dump() {
    engine::ScriptDriver* driver = glimmer::pageDriver();
    glimmer::answer() = driver ? driver->dump() : "";
    return glimmer::answer().c_str();
}

// Runs driver script lines on the live game; what they print, or the failure.
EMSCRIPTEN_KEEPALIVE const char* glimmerdrop_command(const char* lines) {
    engine::ScriptDriver* driver = glimmer::pageDriver();
    if (!driver) return "";
    std::istringstream script(lines);
    glimmer::printed().str({});
    const int status = driver->run(script, "page");
    glimmer::answer() = (status == 0 ? "" : "failed: ") + glimmer::printed().str();
    return glimmer::answer().c_str();
}

// The canvas pixel of the piece at column, row as "x y"; empty without one.
EMSCRIPTEN_KEEPALIVE const char* glimmerdrop_piece_point(int column, int row) {
    glimmer::answer().clear();
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return "";
    for (const auto& entry : glimmer::GlobalValues::FruitMap) {
        const glimmer::Fruit* f = glimmer::fruitOf(entry);
        if (!f || f->isDestroy || f->positionMap.x != static_cast<float>(column) ||
            f->positionMap.y != static_cast<float>(row))
            continue;
        const engine::Vec2 p = camera->worldToScreen(f->transform().position());
        glimmer::answer() = std::to_string(p.x) + " " + std::to_string(p.y);
        break;
    }
    return glimmer::answer().c_str();
}
}
