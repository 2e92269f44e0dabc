// The static facades over the current Engine: Time, Input, Random.
#include <algorithm>
#include <random>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace engine {

float Time::deltaTime() { return Engine::current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
// The cast narrows to float's 24 significant bits: past 131072 seconds, about 36 hours,
// neighbouring values are 1/64 s apart.
float Time::time() { return static_cast<float>(Engine::current().time().time); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::current().time().realTime); }
float Time::timeScale() { return Engine::current().time().timeScale; }
// A negative scale is stored as 0, so scaled time can stop but not run backwards.
void Time::setTimeScale(float scale) { Engine::current().time().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return Engine::current().time().fixedDeltaTime; }
std::uint64_t Time::frameCount() { return Engine::current().time().frameCount; }

bool Input::pointerDown() { return Engine::current().input().down; }
bool Input::pointerUp() { return Engine::current().input().up; }
bool Input::pointerHeld() { return Engine::current().input().held; }
Vec2 Input::pointerPosition() { return Engine::current().input().position; }
bool Input::backPressed() { return Engine::current().input().back; }

// An empty or reversed range returns minInclusive without drawing, so the engine's random sequence
// does not advance.
int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1: range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine::current().rng());
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // This distribution leaves out its upper end, so the bound moves one float up: for range(0,
    // 1), 1 itself can come up.
    std::uniform_real_distribution<float> d(minInclusive, std::nextafter(maxInclusive, maxInclusive + 1));
    // The min keeps that extra float from reaching the caller.
    return std::min(d(Engine::current().rng()), maxInclusive);
}

float Random::value() { return range(0.0f, 1.0f); }

void Random::seed(std::uint64_t seed) { Engine::current().rng().seed(seed); }

}  // namespace engine
