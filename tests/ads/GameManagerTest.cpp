// The ad manager and the ad network client over the scripted networks.
#include <chrono>
#include <thread>

#include "ads/AdCalls.h"
#include "ads/GameManager.h"
#include "levels/player/ProductInfo.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/ui/UI.h"
#include "scenes/AdPrefabs.h"
#include "support/LocalServer.h"
#include "support/PngBytes.h"
#include "support/ads/AdsFixture.h"

namespace {

using adstest::AdsTest;
using glimmer::GameManager;

// Creates the ad manager over the scripted networks of AdsTest. The tests set what the networks
// will do (net for banners, interstitials and rewarded ads, videos for video ads), call the
// manager directly or through adcalls, step frames, and compare request counts, shows and log
// lines. make() already runs one frame, so the first requests are part of every count: a test that
// expects one new interstitial request expects a total of 2.
class GameManagerTest : public AdsTest {
protected:
    GameManager& make() {
        engine::GameObject* object = glimmer::prefabs::makeGameManager(scene());
        EXPECT_NE(object, nullptr);
        frames(1);  // Start: the banner shows, the rewarded video is requested; loads report
        return *object->get<GameManager>();
    }
};

TEST_F(GameManagerTest, CreationRequestsTheBannerHiddenTheInterstitialAndStartShowsTheBanner) {
    GameManager& gm = make();
    EXPECT_EQ(GameManager::instance.get(), &gm);
    EXPECT_EQ(net->stats().bannerViewsCreated, 1);
    EXPECT_EQ(net->stats().bannerRequests, 1);
    EXPECT_EQ(net->stats().interstitialRequests, 1);
    EXPECT_EQ(net->stats().rewardedRequests, 1);
    EXPECT_TRUE(net->bannerShown());
    EXPECT_FALSE(gm.bannerPending);
    EXPECT_EQ(videos->initializedWith, glimmer::ProductInfo::videoNetworkGameID);
    EXPECT_TRUE(videos->testMode);
    // The manager moves to the persistent scene, which is why the second call finds one already
    // there and returns null.
    EXPECT_EQ(net->initializedWith, glimmer::ProductInfo::adNetworkAppID);
    // The object survives scene loads, and a second call makes no second manager.
    EXPECT_EQ(glimmer::prefabs::makeGameManager(scene()), nullptr);
    EXPECT_EQ(&gm.gameObject().scene(), &eng().persistentScene());
}

TEST_F(GameManagerTest, BannerCallsThatWouldNotChangeItDoNothing) {
    GameManager& gm = make();
    gm.showBanner();
    gm.showBanner();
    EXPECT_TRUE(net->bannerShown());
    EXPECT_EQ(net->stats().bannerViewsCreated, 1);
    gm.hideBanner();
    EXPECT_FALSE(net->bannerShown());
    // bannerPending is the opposite of shown here: false after showBanner() and true after
    // hideBanner(), and hiding twice does not flip it back.
    EXPECT_TRUE(gm.bannerPending);
    gm.hideBanner();
    EXPECT_TRUE(gm.bannerPending);
    glimmer::adcalls::showBanner();  // the game's seam reaches the manager
    EXPECT_TRUE(net->bannerShown());
}

TEST_F(GameManagerTest, ShowInterstitialWithoutTheCheckArmsNoReload) {
    GameManager& gm = make();
    newLog();
    gm.showInterstitial();
    EXPECT_FALSE(gm.interstitialRequestCheck);
    // The manager has loaded its interstitial by now. Turning the fill off and running three
    // frames gives a wrongly armed reload time to appear as a second request; the count must stay
    // at the 1 made on creation.
    net->setInterstitialFill(false);
    frames(3);
    EXPECT_EQ(net->stats().interstitialRequests, 1);
    EXPECT_EQ(count(newLog(), "Interstitial is not ready yet"), 0);
}

TEST_F(GameManagerTest, NoVideoAndNoInterstitialLogsOnceAndRequestsOnceOnTheNextFrame) {
    // Has to come before make(), because the first interstitial is requested while the manager is
    // created and must find no fill.
    net->setInterstitialFill(false);
    GameManager& gm = make();
    ASSERT_FALSE(gm.adsScript->interstitial->isLoaded());
    newLog();
    glimmer::adcalls::watchSkipableVideoAd();
    EXPECT_EQ(count(newLog(), "Interstitial is not ready yet"), 1);
    // The failed show attempt only arms the request. The count is still 1 from creation here and
    // becomes 2 on the next frame, so calling code does not see a request inside its own call.
    EXPECT_EQ(net->stats().interstitialRequests, 1);
    frames(1);
    EXPECT_EQ(net->stats().interstitialRequests, 2);
    // The second load fails as well. Five more frames at a count of 2 show that a failure does not
    // arm another request, which would otherwise repeat for as long as there is no fill.
    frames(5);
    EXPECT_EQ(net->stats().interstitialRequests, 2) << "a failed load waits for the next show attempt";
    EXPECT_EQ(count(newLog(), "HandleInterstitialFailedToLoad event received with message: No fill"), 1);
}

TEST_F(GameManagerTest, AShownInterstitialIsReplacedOnceItIsGone) {
    GameManager& gm = make();
    ASSERT_TRUE(gm.adsScript->interstitial->isLoaded());
    // No video is ready, so this goes straight to the interstitial. The scripted network opens and
    // closes it within the call, which is why both log lines are there before another frame has
    // run.
    gm.watchSkipableVideoAd();
    EXPECT_EQ(net->stats().interstitialShows, 1);
    const auto log = newLog();
    EXPECT_EQ(count(log, "HandleInterstitialOpened event received"), 1);
    EXPECT_EQ(count(log, "HandleInterstitialClosed event received"), 1);
    // The replacement takes two frames: the first sends the request, the second reports it loaded.
    frames(1);
    EXPECT_EQ(net->stats().interstitialRequests, 2);
    frames(1);
    EXPECT_TRUE(gm.adsScript->interstitial->isLoaded());
}

TEST_F(GameManagerTest, EverySkippableVideoOutcomeIsFollowedByAnInterstitialAttempt) {
    for (engine::VideoResult r :
         {engine::VideoResult::Finished, engine::VideoResult::Skipped, engine::VideoResult::Failed}) {
        SCOPED_TRACE(engine::videoResultName(r));
        TearDown();  // a fresh run for each outcome
        SetUp();
        GameManager& gm = make();
        // The video stays on screen until finish() is called, so the checks before that call can
        // show that the interstitial waits for the outcome.
        videos->ready = true;
        gm.watchSkipableVideoAd();
        EXPECT_EQ(videos->showingPlacement(), "video");
        EXPECT_EQ(net->stats().interstitialShows, 0);
        ASSERT_TRUE(videos->finish(r));
        EXPECT_EQ(net->stats().interstitialShows, 1);
        // This path arms the reload check, unlike a plain showInterstitial() call, which leaves it
        // false.
        EXPECT_TRUE(gm.interstitialRequestCheck);
    }
}

TEST_F(GameManagerTest, TheRewardedVideoReportsSuccessOnlyWhenFinished) {
    struct Case {
        engine::VideoResult result;
        int successes, failures;
    };
    // A skipped video counts as a failure here, whereas for the skippable placement every outcome
    // leads on to the interstitial.
    for (Case c : {Case{engine::VideoResult::Finished, 1, 0},
                   {engine::VideoResult::Skipped, 0, 1},
                   {engine::VideoResult::Failed, 0, 1}}) {
        SCOPED_TRACE(engine::videoResultName(c.result));
        TearDown();
        SetUp();
        make();
        // Puts a listener for the reports in the scene; the counts below come from it, so it has
        // to exist before the video finishes.
        levelInPlay();
        videos->ready = true;
        glimmer::adcalls::watchNonSkipableVideoAd();
        EXPECT_EQ(videos->showingPlacement(), "rewardedVideo");
        videos->finish(c.result);
        EXPECT_EQ(glimmer::rewardcalls::counts().successes, c.successes);
        EXPECT_EQ(glimmer::rewardcalls::counts().failures, c.failures);
    }
}

TEST_F(GameManagerTest, NoRewardedVideoReadyShowsNothingAndReportsNothing) {
    make();
    levelInPlay();
    EXPECT_FALSE(glimmer::adcalls::isVideoNetworkReady());
    glimmer::adcalls::watchNonSkipableVideoAd();
    EXPECT_FALSE(videos->showing());
    // The sum is 0 only if neither kind of report was made, as the counts do not go below zero.
    EXPECT_EQ(glimmer::rewardcalls::counts().failures + glimmer::rewardcalls::counts().successes, 0);
}

TEST_F(GameManagerTest, WithoutALevelInPlayTheReportsOnlyLog) {
    make();
    // The last level's listener is gone with its level.
    adstest::ReportCounter& ended = levelInPlay();
    engine::Destroy(ended.gameObject());
    // The frame lets the destruction take effect before the reports arrive.
    frames(1);
    net->rewardLoadFailed("No fill");
    net->rewardRewarded(10, "seconds");
    EXPECT_EQ(glimmer::rewardcalls::counts().loadFailures + glimmer::rewardcalls::counts().successes, 0);
    const auto log = newLog();
    EXPECT_EQ(count(log, "HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1);
    EXPECT_EQ(count(log, "HandleRewardBasedVideoRewarded event received for 10 seconds"), 1);
}

TEST_F(GameManagerTest, TheAdNetworksRewardedVideoReportsToTheLevel) {
    make();
    adstest::ReportCounter& level = levelInPlay();
    net->rewardLoadFailed("Network error");
    EXPECT_EQ(level.loadFailures, 1);
    // The amount is a fraction on purpose: the log line must read 2.5, while the 10 in the test
    // above must be written without decimals.
    net->rewardRewarded(2.5, "coins");
    EXPECT_EQ(level.successes, 1);
    EXPECT_EQ(level.failures, 0);
    EXPECT_EQ(count(newLog(), "HandleRewardBasedVideoRewarded event received for 2.5 coins"), 1);
}

TEST_F(GameManagerTest, EveryRequestCarriesNpaAndTheRewardedOneHasTheEmptyUnit) {
    GameManager& gm = make();
    for (const std::string& line : net->stats().requestLog)
        EXPECT_NE(line.find("npa=0"), std::string::npos) << line;
    // The rewarded video is requested in Start, after the banner and the interstitial requested on
    // creation, so it is the last line of the log.
    EXPECT_EQ(net->stats().requestLog.back(), "rewarded (no unit) npa=0");
    ASSERT_EQ(gm.adsScript->CreateAdRequest().extras.size(), 1u);
    // The player changes the answer: the next request carries it; nothing loaded is requested again.
    glimmer::GDPR_Implementation::NPA = 1;
    // Changing the answer sends nothing by itself: two frames later the count is the same, and the
    // new value goes out with the explicit request below.
    const int before = net->stats().interstitialRequests;
    frames(2);
    EXPECT_EQ(net->stats().interstitialRequests, before);
    gm.adsScript->RequestInterstitial();
    EXPECT_EQ(net->stats().lastRequest.extra("npa"), "1");
    EXPECT_EQ(net->stats().requestLog.back(),
              "interstitial " + glimmer::ProductInfo::interstitialID + " npa=1");
}

TEST_F(GameManagerTest, ASecondBannerRequestReplacesTheFirstBanner) {
    GameManager& gm = make();
    // A weak pointer does not keep the old banner alive, so the check below accepts either a
    // banner that is gone or one that still exists but is hidden.
    std::weak_ptr<engine::BannerView> first = gm.adsScript->bannerView;
    gm.adsScript->RequestBanner();
    gm.adsScript->ShowBanner();
    EXPECT_TRUE(first.expired() || !first.lock()->visible());
    EXPECT_EQ(net->stats().bannerViewsCreated, 2);
    EXPECT_TRUE(net->bannerShown());
}

TEST_F(GameManagerTest, DestroyingTheManagerDestroysBannerAndInterstitial) {
    GameManager& gm = make();
    engine::Destroy(gm.gameObject());
    // The manager's clean-up runs with this frame; the checks after it rely on that, including the
    // cleared instance.
    frames(1);
    EXPECT_FALSE(GameManager::instance);
    EXPECT_FALSE(net->bannerShown());
    glimmer::adcalls::watchSkipableVideoAd();  // nobody there: nothing happens
}

TEST_F(GameManagerTest, AClosedRewardedVideoReportsOneOutcome) {
    GameManager& gm = make();
    levelInPlay();
    glimmer::AdNetworkScript& script = *gm.adsScript;
    // The handlers are called directly, in the order of one viewing. Closing after a reward adds
    // no failure, so the first round ends at 1 success and 0 failures.
    script.HandleRewardBasedVideoStarted();
    script.HandleRewardBasedVideoRewarded(1, "reward");
    script.HandleRewardBasedVideoClosed();
    EXPECT_EQ(glimmer::rewardcalls::counts().successes, 1);
    EXPECT_EQ(glimmer::rewardcalls::counts().failures, 0);
    // The second round closes without a reward and counts as a failure, which shows that the
    // reward of the first round is not carried over.
    script.HandleRewardBasedVideoStarted();
    script.HandleRewardBasedVideoClosed();
    EXPECT_EQ(glimmer::rewardcalls::counts().failures, 1);
}

}  // namespace

namespace {

TEST_F(GameManagerTest, AStoredAnswerReachesTheFirstRequestsAlsoWithoutTheConsentScene) {
    // Stored before make(), because the banner and interstitial requests go out on creation and
    // must already carry the answer.
    engine::preferences().setInt("NPA", 1);
    make();
    for (const std::string& line : net->stats().requestLog)
        EXPECT_NE(line.find("npa=1"), std::string::npos) << line;
}

}  // namespace

namespace {

// The ad manager over the house network and a local ad server: its interstitial is a real overlay that
// stays on screen until the player closes it.
class HouseInterstitialTest : public testsupport::EngineTest {
protected:
    // The server is started before the house network is given its address, and both networks are
    // installed before the engine is set up. logFrom is taken last, so lines logged during setup
    // are left out.
    void SetUp() override {
        server.recordRequests();
        server.server.Get("/ad", [this](const httplib::Request&, httplib::Response& res) {
            // The body is put together when a request arrives and comes out as {"image":"<server
            // address>/creative.png"}, which sends the network back to the same server for the
            // picture.
            res.set_content(R"({"image":")" + server.url("/creative.png") + R"("})", "application/json");
        });
        server.binary("/creative.png", testsupport::pngBytes(270, 480), "image/png");
        server.start();
        glimmer::PlayerInfo::resetToInitial();
        engine::installPreferences(nullptr);
        engine::installAdNetwork(std::make_unique<engine::HouseAdNetwork>(server.url("")));
        engine::installVideoAdNetwork(std::make_unique<engine::ScriptedVideoAdNetwork>());
        EngineTest::SetUp();
        logFrom = engine::logNextSequence();
    }
    void TearDown() override {
        // The engine is torn down first, while the networks it may still use are installed; they
        // are removed afterwards.
        EngineTest::TearDown();
        engine::installAdNetwork(nullptr);
        engine::installVideoAdNetwork(nullptr);
    }
    GameManager& make() {
        engine::GameObject* object = glimmer::prefabs::makeGameManager(scene());
        EXPECT_NE(object, nullptr);
        frames(1);
        return *object->get<GameManager>();
    }
    std::vector<std::string> newLog() { return engine::logLinesSince(logFrom); }
    int interstitialRequests() {
        int n = 0;
        // Adds 1 for each match. The request for the picture and those for other ad formats do not
        // begin with this text, so they are left out.
        for (const auto& r : server.requests()) n += r.starts_with("/ad?format=interstitial");
        return n;
    }
    template <class F>
    bool runUntil(F done) {
        // The ads come over real HTTP, so each frame is followed by 1 ms of real time; 2,000
        // rounds give the server at least 2 s.
        for (int i = 0; i < 2000 && !done(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    testsupport::LocalServer server;
    std::uint64_t logFrom = 0;
};

}  // namespace

TEST_F(HouseInterstitialTest, TheShownInterstitialReportsClosedAndNothingNewIsAskedForWhileItShows) {
    GameManager& gm = make();
    // Loading takes a varying number of frames here, unlike with the scripted network. The pointer
    // is tested first because the interstitial may not have been created yet.
    ASSERT_TRUE(
        runUntil([&] { return gm.adsScript->interstitial && gm.adsScript->interstitial->isLoaded(); }));
    ASSERT_EQ(interstitialRequests(), 1);
    gm.watchSkipableVideoAd();  // no video to show: the interstitial instead
    // Thirty frames are enough for a reload that did not wait for the close to show up as a second
    // request.
    frames(30);
    EXPECT_TRUE(gm.adsScript->interstitial->isShowing());
    EXPECT_EQ(interstitialRequests(), 1) << "no new interstitial while one is on screen";
    newLog();
    ASSERT_TRUE(engine::UI::clickButton("AdClose"));
    const auto log = newLog();
    // The log is read without running a frame after the click, so the close has to be reported
    // within the click itself.
    EXPECT_EQ(std::count(log.begin(), log.end(), "HandleInterstitialClosed event received"), 1);
    ASSERT_TRUE(runUntil([&] { return gm.adsScript->interstitial->isLoaded(); }));
    EXPECT_EQ(interstitialRequests(), 2) << "the next one is asked for once this one has closed";
}
