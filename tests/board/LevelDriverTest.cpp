// Playing level 1 through the script driver, as a bot or a bug report does: settle, drag three
// neighbours of one colour, wait a second, and read the board back from the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "app/driver/Driver.h"
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "board/fruitSpawn.h"
#include "levels/map/DataLoader.h"
#include "levels/player/PlayerInfo.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"
#include "support/JsonCheck.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

using namespace glimmer;

namespace {

// Feeds script lines to a real engine through run() and checks the result in two places: the text
// the driver writes to out_, and the live pieces in GlobalValues::FruitMap. Each fixture test
// begins with reset game state, its own temporary data folder and a fresh engine with the scenes
// registered. A test loads a level, lets frames pass so the board settles, then drags or sets
// pieces. The two command line tests use no fixture: they start the game binary and judge its exit
// status and output, and are skipped when GLIMMERDROP_BIN is not set.
class LevelDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetGameState();
        engine::setDataFolder(data_.str());
        engine::preferences().setInt("Tutorial", 0);  // the first-play tutorial has been seen
        engine::setLogEcho(false);
        engine_ = engine::createEngine(testsupport::quietConfig());
        registerScenes(*engine_);
        driver_ = std::make_unique<engine::ScriptDriver>(*engine_, out_);
        setUpDriver(*driver_);
    }
    void TearDown() override {
        // The driver was built on *engine_, so it goes before the engine does.
        driver_.reset();
        engine_.reset();
        testsupport::resetGameState();
        engine::setLogEcho(true);
    }
    void run(const std::string& line) { driver_->runLine(line); }

    testsupport::TempDir data_;
    // Declared ahead of driver_, which is constructed with this stream, so the stream also
    // outlives it when the members are destroyed.
    std::ostringstream out_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::ScriptDriver> driver_;
};

// Three plain pieces of one colour, each a neighbour of the one before, by grid place.
std::optional<std::vector<GridPos>> threeOfAKind() {
    // Keyed by column, then row, so the search below can ask for a place directly and runs in the
    // same order for the same board.
    std::map<std::pair<int, int>, const Fruit*> board;
    for (const auto& e : GlobalValues::FruitMap)
        if (const Fruit* f = fruitOf(e)) board[{int(f->positionMap.x), int(f->positionMap.y)}] = f;
    auto same = [&](const Fruit* a, int x, int y) {
        auto it = board.find({x, y});
        // A place off the board, such as column -1, is simply not found, so the callers need no
        // bounds checks.
        return it != board.end() && it->second->type == a->type && it->second->FruitPower == kPlain;
    };
    for (auto [place, a] : board) {
        if (a->FruitPower != kPlain) continue;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const int bx = place.first + dx, by = place.second + dy;
                if ((dx || dy) && same(a, bx, by))
                    for (int ex = -1; ex <= 1; ++ex)
                        for (int ey = -1; ey <= 1; ++ey) {
                            const int cx = bx + ex, cy = by + ey;
                            // The third piece may be neither the second nor the first again. With
                            // the first at 2,3 and the second at 3,4, the offset -1,-1 leads back
                            // to 2,3 and is passed over.
                            if ((ex || ey) && !(cx == place.first && cy == place.second) && same(a, cx, cy))
                                return std::vector<GridPos>{{float(place.first), float(place.second)},
                                                            {float(bx), float(by)},
                                                            {float(cx), float(cy)}};
                        }
            }
    }
    return std::nullopt;
}

}  // namespace

TEST_F(LevelDriverTest, DraggingThreeNeighboursScoresThirtyAndTheBoardFillsAndComesToRest) {
    run("level 1");
    ASSERT_EQ(engine_->activeScene().name(), "Play");
    EXPECT_EQ(GlobalValues::level, 1);
    EXPECT_EQ(GlobalValues::Maps, DataLoader::maps);
    run("frames 150");
    const auto chain = threeOfAKind();
    ASSERT_TRUE(chain) << "no three neighbours of one colour on this board";
    std::string drag = "drag";
    // The casts to int give "2,3" where the float coordinates would print as "2.000000,3.000000".
    for (GridPos p : *chain) drag += " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    run(drag);
    run("frames 60");
    // Empties the stream of what earlier lines wrote, so the text read back is the dump alone.
    out_.str("");
    run("dump");
    const std::string dump = out_.str();
    EXPECT_TRUE(testsupport::JsonCheck::valid(dump.substr(0, dump.size() - 1))) << dump;
    // The comma after 30 belongs to the match: without it a score of 300 would pass too.
    EXPECT_NE(dump.find("\"Score\":30,"), std::string::npos);
    EXPECT_NE(dump.find("\"global\":{\"level\":1,"), std::string::npos);

    EXPECT_EQ(GlobalValues::Score, 30);
    ASSERT_EQ(GlobalValues::FruitMap.size(), 49u);
    // All at rest, 7 in each column, each on its own row and at the height of the untouched columns.
    std::map<int, std::vector<const Fruit*>> columns;
    for (const auto& e : GlobalValues::FruitMap)
        columns[int(fruitOf(e)->positionMap.x)].push_back(fruitOf(e));
    ASSERT_EQ(columns.size(), 7u);
    std::vector<float> restHeight(kRows, 0);
    for (const auto& [x, pieces] : columns) {
        ASSERT_EQ(pieces.size(), 7u) << "column " << x;
        // Seven pieces, each on a row from 0 to 6 and no row taken twice, leave no row of the
        // column empty. The range is asserted first because the row is then used as an index.
        std::vector<bool> rows(kRows, false);
        for (const Fruit* f : pieces) {
            const int row = int(f->positionMap.y);
            ASSERT_TRUE(row >= 0 && row < kRows) << "column " << x;
            EXPECT_FALSE(rows[row]) << "two pieces on row " << row << " of column " << x;
            rows[row] = true;
            EXPECT_FALSE(f->isDestroy);
            EXPECT_LT(std::fabs(f->body()->velocity().y), 0.3f) << x << "," << row;
            EXPECT_NEAR(f->transform().position().x, fruitSpawn::localposx[x] * 1.9f, 0.01f);
            // Zero means that no height is known for this row yet. The map hands out columns in
            // ascending order, so column 0 supplies the heights that the later columns are held
            // to.
            if (restHeight[row] == 0) restHeight[row] = f->transform().position().y;
            EXPECT_NEAR(f->transform().position().y, restHeight[row], 0.08f) << x << "," << row;
        }
    }
    // Checks that row numbers grow upwards: each row must rest more than one unit above the row
    // below it.
    for (int row = 1; row < kRows; ++row) EXPECT_GT(restHeight[row], restHeight[row - 1] + 1.0f);
}

TEST_F(LevelDriverTest, SetPieceRedressesAPieceAndBadArgumentsAreRefusedByName) {
    run("level 2");
    run("frames 100");
    // The arguments are column, row, colour and power, so this asks for colour 6 with power 2 at
    // 3,3.
    run("set-piece 3 3 6 2");
    run("frames 1");
    const Fruit* f = nullptr;
    for (const auto& e : GlobalValues::FruitMap)
        if (const Fruit* p = fruitOf(e); p && p->positionMap == GridPos{3, 3}) f = p;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, 6);
    EXPECT_EQ(f->FruitPower, kLinePower);
    // Colours count from 1 and the sprite list from 0, so colour 6 is found at index 5.
    EXPECT_EQ(f->renderer()->sprite,
              engine_->activeScene().findObjectOfType<fruitSpawn>()->fruitsSpriteShawdow[5]);
    EXPECT_NE(f->gameObject().findChild("marker"), nullptr);
    // One fault to a line: colour 8, power 5, a place off the board (twice), a semicolon for the
    // comma, and the levels just outside 1 to 300.
    for (const char* bad : {"set-piece 3 3 8 0", "set-piece 3 3 1 5", "set-piece 9 9 1 0", "drag 9,9",
                            "drag 1;1", "level 0", "level 301"})
        EXPECT_THROW(run(bad), engine::ScriptError) << bad;
}

TEST(LevelCommandLine, DashDashLevelStartsThatLevelAtOnce) {
    if (!std::getenv("GLIMMERDROP_BIN")) GTEST_SKIP() << "GLIMMERDROP_BIN is not set (run through ctest)";
    testsupport::TempDir work, data;
    // The script itself loads no level, so the Play scene and level 7 in the dump can only come
    // from the --level option.
    const auto r = testsupport::runGame(
        "frames 2\ndump\n", {"--data-dir", data.str(), "--seed", "4", "--level", "7"}, work.str());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"scene\":\"Play\""), std::string::npos);
    EXPECT_NE(r.out.find("\"global\":{\"level\":7,\"Maps\":300,"), std::string::npos) << r.out.substr(0, 400);
    // 999 is beyond the 300 levels, so the run must end with a failing status even though its
    // script is empty.
    const auto bad = testsupport::runGame("", {"--data-dir", data.str(), "--level", "999"}, work.str());
    EXPECT_NE(bad.status, 0);
}

TEST_F(LevelDriverTest, SetPieceThawsAPieceOnScreenAsWellAsInTheDump) {
    run("level 2");
    run("frames 100");
    auto ice = [] {
        for (const auto& e : GlobalValues::FruitMap)
            if (const Fruit* p = fruitOf(e); p && p->positionMap == GridPos{3, 3})
                return p->FruitPowerEffect[Fruit::kFrozenOverlay]->activeSelf();
        // Returning false alone would satisfy the EXPECT_FALSE below, so a missing piece is
        // reported as a failure of its own.
        ADD_FAILURE() << "no piece at 3,3";
        return false;
    };
    // Power -1 freezes the piece and 0 makes it plain again. The overlay is read one frame after
    // each change, and must be seen on first, or finding it off at the end would prove nothing.
    run("set-piece 3 3 2 -1");
    run("frames 1");
    EXPECT_TRUE(ice());
    run("set-piece 3 3 2 0");
    run("frames 1");
    EXPECT_FALSE(ice());
}

TEST(SceneCommandLine, AnUnknownSceneListsTheValidNames) {
    if (!std::getenv("GLIMMERDROP_BIN")) GTEST_SKIP() << "GLIMMERDROP_BIN is not set (run through ctest)";
    testsupport::TempDir work, data;
    const auto r =
        testsupport::runGame("frames 1\n", {"--data-dir", data.str(), "--scene", "nowhere"}, work.str());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("no scene named 'nowhere'"), std::string::npos) << r.err;
    // The error must offer the scenes that can be asked for, and these two names stand for that
    // list.
    for (const char* name : {"welcome", "Play"}) EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
}
