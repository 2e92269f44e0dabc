/*
 * Answers pointer and back queries by reading the current Engine's InputState on each call,
 * keeping no state here.
 */
#include "platform/core/Input.h"

#include "platform/core/Engine.h"

namespace engine {

bool Input::pointerDown() {
    return Engine::current().input().down;
}
bool Input::pointerUp() {
    return Engine::current().input().up;
}
bool Input::pointerHeld() {
    return Engine::current().input().held;
}
Vec2 Input::pointerPosition() {
    return Engine::current().input().position;
}
// Returns the engine's own list, not a copy, so don't keep the reference beyond the Engine.
const std::vector<PointerSample>& Input::pointerSamples() {
    return Engine::current().input().samples;
}
bool Input::backPressed() {
    return Engine::current().input().back;
}

}  // namespace engine
