#pragma once
// The level scene head-less, on a level list of our own, with the board settled: tests reach the
// pieces by grid place and steer them directly or through the pointer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "board/fruitSpawn.h"
#include "board/touchSceen.h"
#include "levels/player/PlayerInfo.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/Preferences.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"

namespace boardtest {

using namespace glimmer;

inline Map levelRecord(std::array<std::int32_t, 5> colours = {1, 2, 3, 4, 5}, int freeze = 0, int p1 = 0,
                       int p2 = 0, int p3 = 0) {
    Map m;
    m.Level = 1;
    m.TargetScore = 1700;
    m.LimitTime = 61;
    m.Fruits = colours;
    m.Freeze = freeze;
    m.Power1 = p1;
    m.Power2 = p2;
    m.Power3 = p3;
    return m;
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetGameState();
        engine::preferences().setInt("Tutorial", 0);  // the first-play tutorial has been seen
        engine::setLogEcho(false);
        engine_ = engine::createEngine(testsupport::quietConfig());
        registerScenes(*engine_);
    }
    void TearDown() override {
        engine_.reset();
        testsupport::resetGameState();
        engine::setLogEcho(true);
    }

    /// Loads "Play" for `record` and lets the board come to rest.
    void play(const Map& record = levelRecord(), int settleFrames = 150) {
        GlobalValues::Maps = std::make_shared<MapList>(MapList{record});
        GlobalValues::level = record.Level;
        logFrom_ = engine::logNextSequence();
        ASSERT_TRUE(engine_->loadSceneNow("Play"));
        frames(settleFrames);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60);
    }
    engine::Engine& eng() { return *engine_; }
    /// The board of the running level; fails the test when there is none.
    fruitSpawn& board() {
        fruitSpawn* b = engine_->activeScene().findObjectOfType<fruitSpawn>();
        if (!b) ADD_FAILURE() << "no board in the scene";
        return *b;
    }

    /// The unmarked piece at a grid place; fails the test when there is none.
    Fruit& at(int column, int row) {
        for (const auto& entry : GlobalValues::FruitMap) {
            Fruit* f = fruitOf(entry);
            if (f && !f->isDestroy && f->positionMap == GridPos{float(column), float(row)}) return *f;
        }
        ADD_FAILURE() << "no piece at " << column << "," << row;
        static Fruit none;
        return none;
    }
    /// Gives a piece a colour and a kind, as the driver's set-piece does.
    Fruit& set(int column, int row, int type, int kind = kPlain) {
        Fruit& f = at(column, row);
        board().redress(f, type);
        f.FruitPower = kind;
        return f;
    }
    /// Paints the whole board with one colour that no chain below uses, so only the pieces a test
    /// sets matter.
    void paintBoard(int type = 7) {
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y) set(x, y, type);
    }
    /// Releases the chain made of these places as the touch input would, in that order.
    void release(std::initializer_list<std::pair<int, int>> places) {
        for (auto [c, r] : places) {
            Fruit& f = at(c, r);
            f.isSelected = true;
            GlobalValues::FruitSelect.push_back(f.gameObject());
        }
        frames(1);  // no finger held: the touch input hands the chain over
    }
    int marked() const {
        int n = 0;
        for (const auto& entry : GlobalValues::FruitMap)
            if (const Fruit* f = fruitOf(entry); f && f->isDestroy) ++n;
        return n;
    }
    /// Lifts the finger where it is.
    void lift() {
        eng().injectPointer(false, true, engine::Input::pointerPosition());
        frames(1);
    }
    /// The grid places of the chain being drawn, in link order.
    std::vector<GridPos> chain() {
        std::vector<GridPos> out;
        for (const auto& m : GlobalValues::FruitSelect)
            if (const Fruit* f = fruitOf(m)) out.push_back(f->positionMap);
        return out;
    }
    engine::Vec2 screenOf(int column, int row) {
        return engine::Camera::main()->worldToScreen(at(column, row).transform().position());
    }
    touchSceen& touch() { return *eng().activeScene().findObjectOfType<touchSceen>(); }
    bool logged(const std::string& part) {
        std::uint64_t from = logFrom_;
        for (const std::string& line : engine::logLinesSince(from))
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::uint64_t logFrom_ = 0;
};

}  // namespace boardtest
