#include "platform/core/Input.h"

#include "platform/core/Engine.h"

namespace engine {

bool Input::pointerDown() { return Engine::current().input().down; }
bool Input::pointerUp() { return Engine::current().input().up; }
bool Input::pointerHeld() { return Engine::current().input().held; }
Vec2 Input::pointerPosition() { return Engine::current().input().position; }
bool Input::backPressed() { return Engine::current().input().back; }

}  // namespace engine
