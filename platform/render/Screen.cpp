#include "platform/render/Screen.h"

#include "platform/core/Engine.h"

namespace engine {

int Screen::width() {
    return Engine::current().screenWidth();
}

int Screen::height() {
    return Engine::current().screenHeight();
}

}  // namespace engine
