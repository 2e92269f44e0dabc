#pragma once
// A level table's random source with a fixed seed, so generated tables repeat from run to run.
#include <memory>
#include <random>

#include "levels/levelfile/LevelTable.h"

namespace testsupport {

inline glimmer::RandomRange seeded(unsigned seed) {
    auto rng = std::make_shared<std::mt19937>(seed);
    return [rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(*rng); };
}

}  // namespace testsupport
