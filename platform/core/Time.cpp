/*
 * Answers the game's time queries from the current engine's TimeState, looked up afresh on each
 * call, so a current Engine is needed. setTimeScale writes to that same shared state.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

float Time::deltaTime() {
    return Engine::current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::current().time().unscaledDeltaTime;
}
float Time::time() {
    // The state holds a double; only this returned copy is narrowed to float.
    return static_cast<float>(Engine::current().time().time);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::current().time().realTime);
}
float Time::timeScale() {
    return Engine::current().time().timeScale;
}
void Time::setTimeScale(float scale) {
    Engine::current().time().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return Engine::current().time().fixedDeltaTime;
}
std::uint64_t Time::frameCount() {
    return Engine::current().time().frameCount;
}

}  // namespace engine
