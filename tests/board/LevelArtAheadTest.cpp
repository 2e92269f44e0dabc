// A level's first cascade draws its bursts, popups, granted stars and sparks from rasters made ahead
// while the player looked at the board: no frame of it rasterises.
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "platform/render/RasterWorker.h"
#include "platform/render/Sprite.h"
#include "support/board/BoardFixture.h"

using namespace boardtest;

namespace {

class LevelArtAheadTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::EngineConfig config = testsupport::quietConfig();
        config.display = true;
        config.width = 540;
        config.height = 960;
        engine_.reset();  // one engine at a time: this one draws
        engine_ = engine::createEngine(config);
        registerScenes(*engine_);
    }
};

}  // namespace

TEST_F(LevelArtAheadTest, TheFirstCascadeOfAFreshEngineMakesNoRasterAfterTheLevelLoads) {
    play(levelRecord(), 300);
    engine::RasterWorker::shared().drain();  // the seconds a player looks before the first chain
    const auto before = engine::Sprite::rastersMadeByDrawing();
    for (const auto& entry : GlobalValues::FruitMap) fruitOf(entry)->FruitPower = kCrossPower;
    frames(1);  // the markers show, and the art a power brings is handed to the worker
    engine::RasterWorker::shared().drain();  // the drag of the chain that sets a power off
    fruitOf(GlobalValues::FruitMap[24])->isDestroy = true;
    frames(90);
    EXPECT_EQ(engine::Sprite::rastersMadeByDrawing(), before);
}
