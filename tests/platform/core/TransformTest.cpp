// A transform's stamp tells whether its world pose may have changed: it grows when the transform, any
// transform above it or its parent changes, and stays put when only a sibling or a child moves.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

TEST_F(EngineTest, AStampGrowsWhenItsTransformOrOneAboveItChangesAndOnlyThen) {
    GameObject& board = scene().create("board");
    GameObject& piece = scene().create("piece", &board);
    GameObject& look = scene().create("look", &piece);
    GameObject& glow = scene().create("glow", &look);
    GameObject& neighbour = scene().create("neighbour", &board);
    GameObject& elsewhere = scene().create("elsewhere");
    const std::array<GameObject*, 6> all{&board, &piece, &look, &glow, &neighbour, &elsewhere};

    struct Case {
        const char* what;
        void (*change)(GameObject&);
        GameObject* changed;
        std::array<bool, 6> grows;  // board, piece, look, glow, neighbour, elsewhere
    };
    auto move = [](GameObject& o) { o.transform().setLocalPosition({1, 2, 0}); };
    auto turn = [](GameObject& o) { o.transform().setRotationZ(30); };
    auto grow = [](GameObject& o) { o.transform().setLocalScale({2, 2, 1}); };
    for (Case c : {Case{"board moved", move, &board, {true, true, true, true, true, false}},
                   {"piece turned", turn, &piece, {false, true, true, true, false, false}},
                   {"look grown", grow, &look, {false, false, true, true, false, false}},
                   {"glow moved", move, &glow, {false, false, false, true, false, false}},
                   {"neighbour moved", move, &neighbour, {false, false, false, false, true, false}}}) {
        SCOPED_TRACE(c.what);
        std::array<std::uint64_t, 6> before{};
        for (std::size_t i = 0; i < all.size(); ++i) before[i] = all[i]->transform().chainStamp();
        c.change(*c.changed);
        for (std::size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(all[i]->name());
            EXPECT_EQ(all[i]->transform().chainStamp() > before[i], c.grows[i]);
            EXPECT_LE(all[i]->transform().chainStamp(), Transform::latestStamp());
        }
    }

    // A new parent moves the object and everything under it, even where no local value changes.
    const std::uint64_t lookBefore = look.transform().chainStamp();
    const std::uint64_t glowBefore = glow.transform().chainStamp();
    look.setParent(&elsewhere, false);
    EXPECT_GT(look.transform().chainStamp(), lookBefore);
    EXPECT_GT(glow.transform().chainStamp(), glowBefore);
    const std::uint64_t afterMove = glow.transform().chainStamp();
    piece.transform().setLocalPosition({5, 5, 0});  // no longer above it
    EXPECT_EQ(glow.transform().chainStamp(), afterMove);
}
