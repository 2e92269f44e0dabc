/*
 * Checks how background work is fitted into the time a frame has left over. A queue takes pieces
 * through post and runs them in lend, oldest first, as long as the cost foreseen for the next one
 * ends before the deadline. Each piece that did its work teaches the queue's cost estimate, while
 * one that returns false is dropped without teaching it. lendAll does the same for every living
 * queue, counting one shared budget from the frame's start.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/SpareTime.h"

using namespace engine;

TEST(WorkCost, ForeseesAFixedPartAndAPartBySizeFromThePiecesThatRan) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> ran;  // size, milliseconds
        double size;
        double foreseen;
    };
    // The third case fits 2 ms plus 0.01 ms per unit of size: 3, 12 and 52 ms for the sizes that
    // ran, so 32 ms at 3000. In the last case a line would fall with size, so a weighted mean
    // stands in: weights 0.8 and 1 give (0.8 * 6 + 2) / 1.8 = 3.78.
    for (const Case& c : {
             Case{"nothing ran yet: the caller's guess", {}, 500, 6},
             Case{"one size: in proportion to it", {{100, 2}, {100, 2}}, 400, 8},
             Case{"a fixed part and a part by size", {{100, 3}, {1000, 12}, {5000, 52}}, 3000, 32},
             Case{"size does not matter: the mean", {{100, 4}, {1000, 4}, {5000, 4}}, 100000, 4},
             Case{"smaller took longer: the mean, the later counting more",
                  {{100, 6}, {1000, 2}},
                  100000,
                  3.78},
         }) {
        SCOPED_TRACE(c.what);
        WorkCost cost;
        for (auto [size, took] : c.ran) cost.learn(size, took);
        EXPECT_NEAR(cost.foresee(c.size, 6), c.foreseen, 0.05 * c.foreseen);
    }
}

TEST(WorkCost, FollowsAMachineThatSlowsDownWithinAFewPieces) {
    WorkCost cost;
    for (int i = 0; i < 20; ++i) cost.learn(1000 + 100 * (i % 3), 1 + 0.1 * (i % 3));
    EXPECT_NEAR(cost.foresee(1000, 0), 1, 0.1);
    for (int i = 0; i < 8; ++i) cost.learn(1000 + 100 * (i % 3), 4 + 0.4 * (i % 3));  // a CPU 4x slower
    // The true cost is now 4 ms, so eight slow pieces must outweigh most of what the twenty fast
    // ones taught.
    EXPECT_GT(cost.foresee(1000, 0), 3.2);
}

TEST(SpareTime, RunsWhatFitsOldestFirstAndLetsWhatIsNoLongerWantedGo) {
    SpareTime ahead("test");
    std::vector<int> order;
    const auto piece = [&](int n, bool wanted = true) {
        return [&order, n, wanted] {
            if (!wanted) return false;
            order.push_back(n);
            return true;
        };
    };
    ahead.post(1, piece(1));
    ahead.post(1, piece(2, false));
    ahead.post(1, [&] {
        order.push_back(3);
        // This posts to the queue while lend is running it, so lend must cope with a queue that
        // grows under it.
        ahead.post(1, piece(4));  // more behind it, made in the same time if it fits
        return true;
    });
    EXPECT_FALSE(ahead.lend(SpareTime::Clock::now())) << "no time: nothing starts";
    EXPECT_EQ(ahead.queued(), 3u);
    EXPECT_TRUE(ahead.lend(SpareTime::Clock::now() + std::chrono::seconds(5)));
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(ahead.queued(), 0u);
    EXPECT_EQ(ahead.cost().samples(), 3) << "the piece not wanted any more taught nothing";
}

TEST(SpareTime, AFrameLendsEveryQueueAliveUpToItsBudgetAndNoneThatIsGone) {
    int made = 0;
    auto gone = std::make_unique<SpareTime>("gone");
    gone->post(1, [&] { return ++made, true; });
    // Destroying the queue discards its waiting piece; had that still run, made would be 3 below.
    gone.reset();
    SpareTime rasters("rasters"), sounds("sounds");
    rasters.post(1, [&] { return ++made, true; });
    sounds.post(1, [&] { return ++made, true; });
    EXPECT_TRUE(SpareTime::lendAll(SpareTime::Clock::now()));
    EXPECT_EQ(made, 2);
    // A frame whose own work used up its budget lends nothing.
    rasters.post(1, [&] { return ++made, true; });
    EXPECT_FALSE(SpareTime::lendAll(SpareTime::Clock::now() - SpareTime::kFrameBudget));
    EXPECT_EQ(made, 2);
}

TEST(SpareTime, APieceStartsOnlyIfItsForeseenCostEndsBeforeTheDeadline) {
    SpareTime ahead("slow");
    int made = 0;
    const auto slow = [&] {
        ++made;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    };
    ahead.post(1, slow);
    ahead.post(1, slow);
    ahead.lend(SpareTime::Clock::now() + std::chrono::milliseconds(15));
    EXPECT_EQ(made, 1) << "the second, foreseen at 10 ms, would end past the deadline";
    // Time enough for it however long a busy machine's 10 ms sleep took the first time.
    ahead.lend(SpareTime::Clock::now() + std::chrono::seconds(5));
    EXPECT_EQ(made, 2);
}
