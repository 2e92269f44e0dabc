#pragma once
// An engine without a renderer, with the scripted ad networks installed, fresh preferences and the
// game's class-wide ad state reset; scripted load outcomes are delivered once a frame as the driver does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/GDPR_Implementation.h"
#include "ads/GameManager.h"
#include "ads/RewardCalls.h"
#include "levels/player/PlayerInfo.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/Preferences.h"
#include "support/EngineFixture.h"

namespace adstest {

// Reports the scripted loads once a frame, as the driver does.
class DeliverScripted final : public engine::EngineModule {
public:
    explicit DeliverScripted(engine::ScriptedAdNetwork& n) : net(n) {}
    void pollEvents(engine::Engine&) override { net.deliver(); }
    engine::ScriptedAdNetwork& net;
};

// Stands where the running level's extra-time offers stand: hears the rewarded video's reports and
// counts them.
class ReportCounter final : public glimmer::RewardedVideoListener {
public:
    int successes = 0, failures = 0, loadFailures = 0;
    void addWatchSuccessfull() override { ++successes; }
    void addWatchFailed() override { ++failures; }
    void videoAdFailedToLoad() override { ++loadFailures; }
};

class AdsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        glimmer::PlayerInfo::resetToInitial();
        engine::installPreferences(nullptr);
        glimmer::GDPR_Implementation::NPA = 0;
        glimmer::rewardcalls::resetCounts();
        auto a = std::make_unique<engine::ScriptedAdNetwork>();
        auto v = std::make_unique<engine::ScriptedVideoAdNetwork>();
        net = a.get();
        videos = v.get();
        engine::installAdNetwork(std::move(a));
        engine::installVideoAdNetwork(std::move(v));
        EngineTest::SetUp();
        eng().install(std::make_unique<DeliverScripted>(*net));
        logFrom = engine::logNextSequence();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::installAdNetwork(nullptr);
        engine::installVideoAdNetwork(nullptr);
    }
    /// A level in play, as its start makes one: the reports reach the returned listener from now on.
    ReportCounter& levelInPlay() {
        ReportCounter& counter = scene().create("GameOver").add<ReportCounter>();
        glimmer::rewardcalls::listenWhileInPlay(counter);
        return counter;
    }
    /// Lines logged since the last call.
    std::vector<std::string> newLog() { return engine::logLinesSince(logFrom); }
    static int count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    engine::ScriptedAdNetwork* net = nullptr;
    engine::ScriptedVideoAdNetwork* videos = nullptr;
    std::uint64_t logFrom = 0;
};

}  // namespace adstest
