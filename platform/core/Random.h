#pragma once
// The engine's uniform random source; seeded once per run (the driver's --seed makes runs repeatable).
#include <cstdint>

namespace engine {

class Random {
public:
    /// An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float value();
    static void seed(std::uint64_t seed);
};

}  // namespace engine
