#pragma once
// The level scene of FlowTest with the ads of a real run: scripted ad and video-ad networks installed
// through their service slots and the run's ad manager made before the level loads, so the level's
// offers reach the video the way the game does (ads/AdCalls.h, then the ad manager) and the video's
// outcome comes back through the ad layer's reports. `videos` says whether a video is ready and ends
// the one showing.
#include <memory>

#include "ads/GameManager.h"
#include "ads/RewardCalls.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/VideoAdNetwork.h"
#include "scenes/AdPrefabs.h"
#include "support/flow/FlowTestScene.h"

namespace flowtest {

class FlowAdsTest : public FlowTest {
protected:
    void SetUp() override {
        auto a = std::make_unique<engine::ScriptedAdNetwork>();
        auto v = std::make_unique<engine::ScriptedVideoAdNetwork>();
        v->ready = true;
        videos = v.get();
        engine::installAdNetwork(std::move(a));
        engine::installVideoAdNetwork(std::move(v));
        glimmer::rewardcalls::resetCounts();
        FlowTest::SetUp();
    }
    void TearDown() override {
        FlowTest::TearDown();
        engine::installAdNetwork(nullptr);
        engine::installVideoAdNetwork(nullptr);
    }
    /// Loads the level as FlowTest::play does, the ad manager made once before the first one (as
    /// the menu makes it once per run; it survives the loads).
    void play(int level = 1) {
        if (!glimmer::GameManager::instance) {
            ASSERT_TRUE(eng().loadSceneNow("welcome"));
            ASSERT_NE(glimmer::prefabs::makeGameManager(eng().activeScene()), nullptr);
        }
        FlowTest::play(level);
    }
    /// The rewarded video is on screen (asked for by the offer, not yet ended).
    bool rewardedVideoShowing() const {
        return videos->showing() && videos->showingPlacement() == "rewardedVideo";
    }

    engine::ScriptedVideoAdNetwork* videos = nullptr;
};

}  // namespace flowtest
