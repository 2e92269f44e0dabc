// Pieces fall down their columns without Box2D's continuous pass: their speed is held so that no step
// moves one further than its radius, so it can never pass into the piece or the floor it lands on.
// Whole-board cascades make the longest falls the game has (a column refilled from empty).
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "scenes/PlayPrefabs.h"
#include "support/board/BoardFixture.h"

namespace boardtest {
namespace {

// Runs first in every fixed step: the poses it sees are those the previous step left.
class StepWatch final : public engine::Component {
public:
    float farthest = 0;  // the longest step of any piece, in radii
    int steps = 0;

    void FixedUpdate() override {
        std::vector<Fruit*> pieces;
        gameObject().scene().findObjectsOfType<Fruit>(pieces);
        for (Fruit* f : pieces) {
            const engine::Rigidbody2D* body = f->body();
            if (!body || !body->isSimulated()) continue;
            const float y = body->position().y;
            const float radius = glimmer::prefabs::kPieceRadius * f->transform().lossyScale().x;
            Seen& seen = last_[f];
            if (seen.piece.get() == &f->gameObject())
                farthest = std::max(farthest, std::abs(y - seen.y) / radius);
            seen = {engine::Ref<engine::GameObject>(f->gameObject()), y};
        }
        ++steps;
    }

private:
    struct Seen {
        engine::Ref<engine::GameObject> piece;  // a new piece may reuse a cleared one's memory
        float y = 0;
    };
    std::unordered_map<const Fruit*, Seen> last_;
};

class FallingTest : public BoardTest {};

TEST_F(FallingTest, NoPieceMovesFurtherThanItsRadiusInAStepOverSeededCascades) {
    play();
    ASSERT_FALSE(engine::PhysicsWorld::of(eng().activeScene()).sweeping());
    auto& watch = eng().activeScene().create("watch").add<StepWatch>();
    for (int cascade = 0; cascade < 3; ++cascade) {
        SCOPED_TRACE(cascade);
        for (const auto& entry : GlobalValues::FruitMap) fruitOf(entry)->FruitPower = kCrossPower;
        frames(1);  // the markers show
        fruitOf(GlobalValues::FruitMap[static_cast<std::size_t>(24 - cascade)])->isDestroy = true;
        frames(150);
        ASSERT_EQ(GlobalValues::FruitMap.size(), 49u);
    }
    EXPECT_GT(watch.steps, 400);
    EXPECT_LE(watch.farthest, 1.0001f);  // within the round-off of the poses
    // The falls are long enough for the bound to matter: a free fall would pass it.
    EXPECT_GT(watch.farthest, 0.9f);
    // Every column came to rest on the floor, in the order of its rows.
    for (int c = 0; c < kColumns; ++c) {
        std::vector<const Fruit*> column;
        for (const auto& entry : GlobalValues::FruitMap)
            if (const Fruit* f = fruitOf(entry); f && static_cast<int>(f->positionMap.x) == c)
                column.push_back(f);
        std::sort(column.begin(), column.end(), [](const Fruit* a, const Fruit* b) {
            return a->transform().position().y < b->transform().position().y;
        });
        ASSERT_EQ(column.size(), static_cast<std::size_t>(kRows));
        for (int r = 0; r < kRows; ++r) EXPECT_EQ(column[static_cast<std::size_t>(r)]->positionMap.y, r);
    }
}

}  // namespace
}  // namespace boardtest
