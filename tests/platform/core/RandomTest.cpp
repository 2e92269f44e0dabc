/*
 * Checks the bounded integer draw and the unit float draw on top of a seeded mt19937_64. The
 * standard fixes that generator's output but not that of its distributions, so exact figures can
 * be compared for the engine's own functions. Fixed seeds make the statistical checks repeatable
 * too.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "platform/core/Random.h"

// The browser build and the desktop build must draw the same numbers for one seed; these figures pin
// the algorithm, not the library it was compiled with.

TEST(Random, OneSeedGivesTheSameDrawsOnEveryBuild) {
    std::mt19937_64 ints(42);
    std::array<std::uint64_t, 6> drawn{};
    for (auto& d : drawn) d = engine::uniformBelow(ints, 7);
    EXPECT_EQ(drawn, (std::array<std::uint64_t, 6>{6, 3, 5, 4, 6, 6}));

    // A generator of its own, so the float figures do not depend on how many values the integer
    // draws consumed.
    std::mt19937_64 floats(42);
    EXPECT_FLOAT_EQ(engine::unitInclusive(floats), 0.755155563f);
    EXPECT_FLOAT_EQ(engine::unitInclusive(floats), 0.63903141f);
}

TEST(Random, EveryValueOfASmallRangeComesUpAboutEquallyOften) {
    std::mt19937_64 rng(7);
    std::array<int, 7> hits{};
    for (int i = 0; i < 70000; ++i) ++hits[engine::uniformBelow(rng, 7)];
    // 70000 draws over 7 values give 10000 each on average. The standard deviation is about 93, so
    // 500 leaves wide room for chance but catches a real bias.
    for (int h : hits) EXPECT_NEAR(h, 10000, 500);
}

TEST(Random, TheWidestBoundDoesNotOverflow) {
    std::mt19937_64 rng(3);
    // The bound is 2^64 - 1, where arithmetic such as adding one would wrap to zero. A bound of 1
    // is the other extreme and leaves 0 as the sole result.
    const std::uint64_t wide = std::numeric_limits<std::uint64_t>::max();
    for (int i = 0; i < 100; ++i) EXPECT_LT(engine::uniformBelow(rng, wide), wide);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(engine::uniformBelow(rng, 1), 0u);
}

TEST(Random, TheUnitDrawReachesBothEnds) {
    std::mt19937_64 rng(11);
    // Each starts at the opposite end, so the first draw replaces both unless it lies exactly
    // there.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const float u = engine::unitInclusive(rng);
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}
