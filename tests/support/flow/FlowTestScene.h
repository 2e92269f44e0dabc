#pragma once
// A level scene for the level flow's tests and screenshots, registered as "Play": the play state, a
// camera, the theme art with a still board of pieces, stand-ins for the board's touch input and its
// top labels, and the level flow built by buildLevelFlow. Tests drive Score and Countdown directly.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/GlobalValues.h"
#include "flow/ExtraTimeOffers.h"
#include "flow/GameOver.h"
#include "flow/RatePrompt.h"
#include "levels/levelfile/Map.h"
#include "levels/player/PlayerInfo.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Application.h"
#include "platform/services/Share.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "scenes/LevelFlowPanels.h"
#include "scenes/SceneKit.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"
#include "support/TempDir.h"

namespace flowtest {

/// Stands in for the board's touch input: counts how often the screens switch it on and off.
class TouchStandIn : public engine::Component {
public:
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

/// `count` levels with a target of 1250 and 60 s; all but the first locked.
inline glimmer::MapList testLevels(int count = 300) {
    glimmer::MapList maps;
    for (int i = 1; i <= count; ++i) {
        glimmer::Map m;
        m.Level = i;
        m.TargetScore = 1250;
        m.LimitTime = 60;
        m.Fruits = {1, 2, 3, 4, 6};
        m.Locked = i > 1;
        maps.push_back(m);
    }
    return maps;
}

inline engine::Ref<TouchStandIn>& touchRef() {
    static engine::Ref<TouchStandIn> touch;
    return touch;
}

inline glimmer::LevelFlowPanels& lastPanels() {
    static glimmer::LevelFlowPanels panels;
    return panels;
}

// The still board: the theme's background and frame with 7 x 7 pieces, as the player sees them.
inline void decorate(engine::Scene& scene) {
    auto sprite = [&](const char* name, const std::string& path, engine::Vec3 at, float ppu, int order) {
        engine::GameObject& object = scene.create(name);
        object.transform().setLocalPosition(at);
        auto& r = object.add<engine::SpriteRenderer>(engine::Sprite::load(path, {ppu, {0.5f, 0.5f}}));
        r.sortingOrder = order;
    };
    sprite("Background", "themes/0/background.svg", {0, 0, 0}, 100, -10);
    sprite("BoardFrame", "themes/0/board.svg", {0, 0, 0}, 100, -5);
    const int colours[5] = {1, 2, 3, 4, 6};
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 7; ++col) {
            const int type = colours[(col * 3 + row * 2 + (col * row) % 3) % 5];
            sprite("fruit", "themes/0/piece-" + std::to_string(type) + ".svg",
                   {(col - 3) * 1.28f, (row - 3) * 1.28f - 0.05f, 0}, 200, 0);
        }
    // The board's top labels and pause button, as the board's builder will show them.
    engine::GameObject& canvas = glimmer::kit::canvas(scene, "BoardLabels", 5).gameObject();
    const char* captions[3] = {"LEVEL\n", "TARGET\n", "SCORE\n"};
    const glimmer::Map* record = glimmer::GlobalValues::Maps ? glimmer::findMap(*glimmer::GlobalValues::Maps,
                                                                                glimmer::GlobalValues::level)
                                                             : nullptr;
    const std::string values[3] = {std::to_string(glimmer::GlobalValues::level),
                                   std::to_string(record ? record->TargetScore : 0), "0"};
    for (int k = 0; k < 3; ++k) {
        engine::Text& t =
            glimmer::kit::label(canvas, "Label" + std::to_string(k), captions[k] + values[k], {0.5f, 1.0f},
                                {-330.0f + 300.0f * static_cast<float>(k), -130}, {280, 150}, 46);
        t.outlineWidth = 4;
        t.outlineColor = engine::Color::hex(0x3a1670);
    }
    glimmer::kit::image(canvas, "PauseIcon", "ui/icon-pause.svg", {1, 1}, {-100, -130}, {140, 140});
}

inline void buildPlay(engine::Scene& scene) {
    glimmer::kit::camera(scene, engine::Color::hex(0x120a2a));
    scene.create("GlobalValues").add<glimmer::GlobalValues>();
    decorate(scene);
    TouchStandIn& touch = scene.create("Board").add<TouchStandIn>();
    touchRef() = touch;
    glimmer::LevelFlowHooks hooks;
    hooks.touchInput = touch;
    lastPanels() = glimmer::buildLevelFlow(scene, hooks);
}

inline void registerScenes(engine::Engine& engine) {
    engine.registerScene("welcome",
                         [](engine::Scene& scene) { glimmer::kit::camera(scene, engine::Color::black()); });
    engine.registerScene("Play", buildPlay);
}

/// A head-less engine with the "Play" test scene, a fresh play state, in-memory preferences with the
/// tutorial already seen, scripted share and address services and a data folder of its own.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetGameState(false);
        engine::preferences().setInt("Tutorial", 0);
        auto share = std::make_unique<engine::ScriptedShare>();
        shares = share.get();
        engine::installShareService(std::move(share));
        auto opener = std::make_unique<engine::ScriptedAddressOpener>();
        opened = opener.get();
        engine::Application::installOpener(std::move(opener));
        engine::setDataFolder(data.str());
        ASSERT_TRUE(engine::createFolders(data.str() + "/DataFile").ok());
        glimmer::GlobalValues::Maps = std::make_shared<glimmer::MapList>(testLevels());
        logFrom = engine::logNextSequence();
        engine_ = engine::createEngine(config());
        registerScenes(*engine_);
    }
    void TearDown() override {
        engine_.reset();
        engine::installShareService(nullptr);
        engine::Application::installOpener(nullptr);
        engine::setDataFolder("");
        testsupport::resetGameState();
    }
    virtual engine::EngineConfig config() { return testsupport::quietConfig(); }

    /// Loads the level scene for `level` and runs its first frame (the start steps).
    void play(int level = 1) {
        glimmer::GlobalValues::level = level;
        ASSERT_TRUE(eng().loadSceneNow("Play"));
        frames(1);
    }
    engine::Engine& eng() { return *engine_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    glimmer::GameOver& controller() { return *lastPanels().controller; }
    glimmer::ExtraTimeOffers& offers() { return *lastPanels().offers; }
    glimmer::RatePrompt& prompt() { return *lastPanels().ratePrompt; }
    const glimmer::LevelFlowPanels& panels() { return lastPanels(); }
    TouchStandIn& touch() { return *touchRef(); }
    /// How often `line` was logged since the test began.
    int logged(const std::string& line) {
        std::uint64_t from = logFrom;
        int n = 0;
        for (const std::string& l : engine::logLinesSince(from)) n += l == line;
        return n;
    }
    static bool shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }

    testsupport::TempDir data;
    engine::ScriptedShare* shares = nullptr;
    engine::ScriptedAddressOpener* opened = nullptr;
    std::uint64_t logFrom = 0;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace flowtest
