// Rows stay true to the screen: every refill piece starts above the pieces already in its column, so
// once a column has come to rest its row numbers run 0, 1, 2 ... in the order of the pieces' heights.
#include <algorithm>
#include <random>
#include <sstream>

#include "platform/core/Random.h"
#include "support/board/BoardFixture.h"

using namespace boardtest;

namespace {

class RowsTest : public BoardTest {
protected:
    /// Whether nothing in `column` is still on its way: no queued place, no marked piece, no cleared
    /// piece still holding up the others, and every piece at rest.
    bool settled(int column) {
        for (GridPos p : fruitSpawn::DestroyListPos)
            if (static_cast<int>(p.x) == column) return false;
        std::vector<Fruit*> all;
        eng().activeScene().findObjectsOfType<Fruit>(all);
        for (Fruit* f : all) {
            if (f->gameObject().destroyed() || static_cast<int>(f->positionMap.x) != column) continue;
            if (f->isDestroy || f->d) return false;
            if (std::fabs(f->speed) > 0.05f) return false;
            if (const auto* body = f->body(); body && std::fabs(body->velocity().y) > 0.05f) return false;
        }
        return true;
    }
    /// The rows of `column`'s listed pieces from the lowest piece up, as text for a readable failure.
    std::string rowsByHeight(int column) {
        std::vector<const Fruit*> pieces;
        for (const auto& entry : GlobalValues::FruitMap)
            if (const Fruit* f = fruitOf(entry); f && static_cast<int>(f->positionMap.x) == column)
                pieces.push_back(f);
        std::sort(pieces.begin(), pieces.end(), [](const Fruit* a, const Fruit* b) {
            return a->transform().position().y < b->transform().position().y;
        });
        std::ostringstream out;
        for (const Fruit* f : pieces) out << f->positionMap.y << ' ';
        return out.str();
    }
    static std::string trueRows(int count) {
        std::ostringstream out;
        for (int r = 0; r < count; ++r) out << r << ' ';
        return out.str();
    }
    /// Checks every column that has come to rest; returns how many were checked.
    int checkSettledColumns(const std::string& when) {
        int checked = 0;
        for (int c = 0; c < kColumns; ++c) {
            if (!settled(c)) continue;
            ++checked;
            EXPECT_EQ(rowsByHeight(c), trueRows(kRows)) << "column " << c << " " << when;
        }
        return checked;
    }
    float highestInColumn(int column) {
        float top = -1e9f;
        for (const auto& entry : GlobalValues::FruitMap)
            if (const Fruit* f = fruitOf(entry); f && static_cast<int>(f->positionMap.x) == column)
                top = std::max(top, f->transform().localPosition().y);
        return top;
    }
    /// Marks a chain the way a release does (points, the chain judged), chosen by grid place.
    void releaseObjects(const std::vector<Fruit*>& members) {
        for (Fruit* f : members) {
            f->isSelected = true;
            GlobalValues::FruitSelect.push_back(f->gameObject());
        }
        frames(1);
    }
};

}  // namespace

TEST_F(RowsTest, AWaveStartedWhileTheLastOneIsStillFallingSettlesInTheOrderOfHeights) {
    play();
    paintBoard();
    for (int y = 0; y < 3; ++y) set(0, y, 2);
    release({{0, 0}, {0, 1}, {0, 2}});
    frames(10);  // three new pieces created at 6.5, 7.8 and 9.1; the queue has emptied again
    ASSERT_TRUE(fruitSpawn::DestroyListPos.empty());
    // Two quick clears more in the same column while the first wave is high above the board.
    set(0, 0, 3);
    set(1, 0, 3);
    release({{0, 0}, {1, 0}});
    // Frame by frame until the second wave's piece of column 0 appears.
    const std::size_t listed = GlobalValues::FruitMap.size();
    float before = highestInColumn(0);
    const Fruit* fresh = nullptr;
    for (int i = 0; i < 20 && !fresh; ++i) {
        before = highestInColumn(0);
        frames(1);
        for (std::size_t k = listed - 2; k < GlobalValues::FruitMap.size(); ++k)
            if (const Fruit* f = fruitOf(GlobalValues::FruitMap[k]);
                f && f->positionMap.x == 0 && !f->isDestroy && f->transform().localPosition().y > before)
                fresh = f;
    }
    ASSERT_NE(fresh, nullptr);
    ASSERT_GT(before, refillHeight(0));  // the previous wave was still above where a wave starts
    // Above the previous wave's highest piece (which fell a little during that frame).
    EXPECT_GE(fresh->transform().localPosition().y, before + kRefillGap - 0.3f);
    frames(200);
    ASSERT_TRUE(settled(0));
    EXPECT_EQ(rowsByHeight(0), trueRows(kRows));
    EXPECT_EQ(rowsByHeight(1), trueRows(kRows));
}

TEST_F(RowsTest, SpawnHeightKeepsAboveTheColumnAndNeverUnderTheWaveHeight) {
    struct Case {
        int k;
        float highest;
        float expected;
    };
    for (Case c :
         {Case{0, -1e9f, 6.5f}, {0, 4.16f, 6.5f}, {2, 4.16f, 9.1f}, {0, 8.0f, 9.3f}, {1, 9.1f, 10.4f}}) {
        SCOPED_TRACE(c.k);
        EXPECT_NEAR(spawnHeight(c.k, c.highest), c.expected, 1e-4);
    }
}

// A bot plays quickly, level after level: it links a random chain of one colour by the rows it is
// told, releases, and waits only a few frames before the next, so waves overlap as they do under a
// quick finger. After every clear each column that has come to rest must read 0 to 6 from the bottom.
TEST_F(RowsTest, LongRandomPlayNeverShowsRepeatedOrMissingRowsInASettledColumn) {
    struct LevelCase {
        std::array<std::int32_t, 5> colours;
        int freeze, p1, p2, p3;
        std::uint64_t seed;
    };
    const LevelCase levels[] = {{{1, 2, 3, 4, 5}, 0, 0, 0, 0, 11},
                                {{1, 2, 3, 1, 2}, 4, 1, 0, 0, 12},
                                {{6, 7, 6, 7, 3}, 0, 2, 2, 1, 13},
                                {{1, 1, 1, 2, 2}, 6, 0, 1, 1, 14},
                                {{3, 4, 5, 6, 7}, 2, 1, 1, 2, 15}};
    int totalChecked = 0;
    for (const LevelCase& level : levels) {
        SCOPED_TRACE(level.seed);
        Map record = levelRecord(level.colours, level.freeze, level.p1, level.p2, level.p3);
        record.TargetScore = 1'000'000;  // the level must not end under the bot
        record.LimitTime = 10'000;
        play(record);
        engine::Random::seed(level.seed);
        std::mt19937 bot(static_cast<unsigned>(level.seed));
        int chains = 0;
        for (int attempt = 0; chains < 100 && attempt < 400; ++attempt) {
            // The pieces the player may link now, by the rows the board keeps.
            std::vector<Fruit*> pieces;
            for (const auto& entry : GlobalValues::FruitMap)
                if (Fruit* f = fruitOf(entry); f && !f->isDestroy && !f->isSelected) pieces.push_back(f);
            if (pieces.empty()) {
                frames(5);
                continue;
            }
            std::shuffle(pieces.begin(), pieces.end(), bot);
            const std::size_t want = 3 + bot() % 6;
            std::vector<Fruit*> chain, pair;
            for (Fruit* start : pieces) {
                std::vector<Fruit*> walk{start};
                while (walk.size() < want) {
                    std::vector<Fruit*> next;
                    for (Fruit* p : pieces)
                        if (p->type == start->type && isNeighbour(p->positionMap, walk.back()->positionMap) &&
                            std::find(walk.begin(), walk.end(), p) == walk.end())
                            next.push_back(p);
                    if (next.empty()) break;
                    walk.push_back(next[bot() % next.size()]);
                }
                if (walk.size() >= 3) {
                    chain = walk;
                    break;
                }
                if (walk.size() == 2 && pair.empty() && walk[0]->FruitPower == kPlain &&
                    walk[1]->FruitPower == kPlain)
                    pair = walk;
            }
            if (chain.empty()) chain = pair;
            if (chain.empty()) {
                frames(5);
                continue;
            }
            releaseObjects(chain);
            ++chains;
            frames(3 + static_cast<int>(bot() % 18));
            totalChecked += checkSettledColumns("after chain " + std::to_string(chains));
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_EQ(chains, 100);
        frames(240);
        for (int c = 0; c < kColumns; ++c) {
            EXPECT_TRUE(settled(c)) << "column " << c;
            EXPECT_EQ(rowsByHeight(c), trueRows(kRows)) << "column " << c << " at the level's end";
        }
    }
    EXPECT_GT(totalChecked, 200);  // the run looked at settled columns, not only at a moving board
}
