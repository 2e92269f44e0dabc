#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/Engine.h"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine::current().rng());
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, std::nextafter(maxInclusive, maxInclusive + 1));
    return std::min(d(Engine::current().rng()), maxInclusive);
}

float Random::value() {
    return range(0.0f, 1.0f);
}

void Random::seed(std::uint64_t seed) {
    Engine::current().rng().seed(seed);
}

}  // namespace engine
