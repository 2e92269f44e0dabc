#pragma once
// The engine's uniform random source; seeded once per run (the driver's --seed makes runs repeatable).
#include <cstdint>
#include <random>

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

/// A draw in [0, bound) from the raw engine, the same on every standard library; bound must be > 0.
std::uint64_t uniformBelow(std::mt19937_64& rng, std::uint64_t bound);
/// A draw in [0, 1], both ends included, in steps of 1/(2^24 - 1).
float unitInclusive(std::mt19937_64& rng);

}  // namespace engine
