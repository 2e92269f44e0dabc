#include "platform/render/Screen.h"

#include "platform/render/Display.h"
#include "platform/core/Engine.h"

namespace engine {

int Screen::width() {
    Engine& engine = Engine::current();
    return engine.display() ? engine.display()->width() : engine.config().width;
}

int Screen::height() {
    Engine& engine = Engine::current();
    return engine.display() ? engine.display()->height() : engine.config().height;
}

}  // namespace engine
