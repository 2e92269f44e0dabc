#include "platform/core/Random.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Engine.h"

// The standard library's distributions are not the same functions in every library (libstdc++ and
// libc++ give different numbers for one seed), so ranges are drawn here from the raw 64-bit engine,
// whose sequence the standard fixes. One seed is then one game on every build.

namespace engine {

std::uint64_t uniformBelow(std::mt19937_64& rng, std::uint64_t bound) {
    // Rejecting the lowest (2^64 mod bound) draws leaves a whole number of copies of [0, bound).
    const std::uint64_t rejectBelow = (0 - bound) % bound;
    std::uint64_t draw = rng();
    while (draw < rejectBelow) draw = rng();
    return draw % bound;
}

float unitInclusive(std::mt19937_64& rng) {
    constexpr std::uint64_t kSteps = (std::uint64_t{1} << 24) - 1;  // a float's mantissa holds 24 bits
    return static_cast<float>(rng() >> 40) / static_cast<float>(kSteps);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive +
                            static_cast<std::int64_t>(uniformBelow(Engine::current().rng(), span)));
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    const float unit = unitInclusive(Engine::current().rng());
    return std::clamp(minInclusive + unit * (maxInclusive - minInclusive), minInclusive, maxInclusive);
}

float Random::value() {
    return range(0.0f, 1.0f);
}

void Random::seed(std::uint64_t seed) {
    Engine::current().rng().seed(seed);
}

}  // namespace engine
