// House ads against a local ad server: the protocol, what a player sees and what the events report.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/Http.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "support/EngineFixture.h"
#include "support/LocalServer.h"
#include "support/PngBytes.h"

namespace {

using engine::HouseAdAnswer;
using testsupport::LocalServer;

TEST(HouseAdProtocol, AnswersAreReadStrictly) {
    struct Case {
        const char* json;
        bool fill;
        // Filled rows use "", which find() matches at position 0, so they put no condition on the
        // error text.
        const char* error;  // part of the reason when not filled
    };
    // The first two rows show that a link is optional and that plain http is accepted. The others
    // separate a server that declines from one whose answer is unusable: a wrong scheme, a wrong
    // type, an array instead of an object, and text that is no JSON at all.
    for (Case c : {Case{R"({"image":"https://h/a.png","link":"https://h/a"})", true, ""},
                   {R"({"image":"http://h/a.png"})", true, ""},
                   {R"({"fill":false})", false, "no fill"},
                   {R"({"image":"file:///etc/passwd"})", false, "no http or https picture"},
                   {R"({"image":42})", false, "no http or https picture"},
                   {R"([1,2])", false, "not a JSON object"},
                   {"<html>", false, "not a JSON object"},
                   {"", false, "not a JSON object"}}) {
        SCOPED_TRACE(c.json);
        HouseAdAnswer a = engine::parseHouseAdAnswer(c.json);
        EXPECT_EQ(a.fill, c.fill);
        EXPECT_NE(a.error.find(c.error), std::string::npos) << a.error;
    }
    // The server asks for 900 seconds and 60 is what remains, so an answer cannot hold the player
    // longer. The reward passes through unchanged.
    HouseAdAnswer v = engine::parseHouseAdAnswer(
        R"({"image":"https://h/v.png","seconds":900,"reward":{"amount":30,"type":"seconds"}})");
    EXPECT_EQ(v.seconds, 60) << "a video is never longer than a minute";
    EXPECT_EQ(v.rewardAmount, 30);
    EXPECT_EQ(v.rewardType, "seconds");
}

TEST(HouseAdProtocol, TheRequestCarriesFormatUnitAndEveryExtraEncoded) {
    engine::AdRequest request;
    request.addExtra("npa", "0");
    // The base ends in a slash here and not in the second call, and both give exactly one slash
    // before "ad". In the unit, the space becomes %20 and the & becomes %26, so "&1" reads %261
    // and cannot start a parameter of its own.
    EXPECT_EQ(engine::houseAdRequestUrl("http://ads.local/v1/", "banner", "glimmer banner&1", request),
              "http://ads.local/v1/ad?format=banner&unit=glimmer%20banner%261&npa=0");
    // An empty unit still sends its key, so the server sees the same parameters each time.
    EXPECT_EQ(engine::houseAdRequestUrl("http://ads.local", "rewarded", "", request),
              "http://ads.local/ad?format=rewarded&unit=&npa=0");
}

class HouseAds : public testsupport::EngineTest {
protected:
    // The routes are in place before the server starts, and it is already running when SetUp and
    // the test body ask for its address.
    HouseAds() {
        server.recordRequests();
        server.server.Get("/ad", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string format = req.get_param_value("format");
            // Read at each request, so a test sets noFill before it calls load. Only interstitials
            // are declined; the other formats are still filled.
            if (format == "interstitial" && noFill) {
                res.set_content(R"({"fill":false})", "application/json");
                return;
            }
            // One answer serves all formats. The tests rely on its numbers: 8 seconds is the
            // length the countdown starts from, and 20 "seconds" is the reward.
            res.set_content(R"({"image":")" + server.url("/creative.png") +
                                R"(","link":"https://example.org/game",)"
                                R"("seconds":8,"reward":{"amount":20,"type":"seconds"}})",
                            "application/json");
        });
        server.binary("/creative.png", testsupport::pngBytes(270, 480), "image/png");
        server.start();
    }
    void SetUp() override {
        EngineTest::SetUp();
        // Application takes ownership and the test keeps a plain pointer to read the recorded
        // addresses. That pointer is good only until TearDown installs something else.
        auto opener = std::make_unique<engine::ScriptedAddressOpener>();
        opened = opener.get();
        engine::Application::installOpener(std::move(opener));
    }
    void TearDown() override {
        // Taken out before the engine goes down, so that no opener of this test stays installed
        // for the next one. `opened` must not be used after this.
        engine::Application::installOpener(nullptr);
        EngineTest::TearDown();
    }
    template <class F>
    bool runUntil(F done) {
        // Downloads need real time and the engine needs frames, so each round gives both: one
        // frame, then a millisecond of sleep. After 2000 rounds, at least two seconds, it gives
        // up, and the last check still counts what the final frame brought.
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // False both when no such object exists and when it exists but is inactive, so it suits ads
    // that are removed as well as ads that are hidden.
    bool shown(const char* name) {
        engine::GameObject* o = eng().find(name);
        return o && o->activeInHierarchy();
    }
    // Empty when no countdown is up. An object of that name is expected to carry a Text, which is
    // read without a check.
    std::string countdown() {
        engine::GameObject* o = eng().find("AdCountdown");
        return o ? o->get<engine::Text>()->text : "";
    }
    LocalServer server;
    bool noFill = false;
    engine::ScriptedAddressOpener* opened = nullptr;
};

TEST_F(HouseAds, AnInterstitialLoadsShowsOpensItsLinkAndCloses) {
    engine::HouseAdNetwork net(server.url("/"));
    auto ad = net.createInterstitial("glimmer-interstitial");
    int loaded = 0, opening = 0, closed = 0, left = 0;
    ad->events.loaded = [&] { ++loaded; };
    ad->events.opening = [&] { ++opening; };
    ad->events.closed = [&] { ++closed; };
    ad->events.leftApplication = [&] { ++left; };
    engine::AdRequest request;
    request.addExtra("npa", "1");
    // The handlers are set before load, so no event can be missed. The next line shows that load
    // returns before the ad is ready.
    ad->load(request);
    EXPECT_FALSE(ad->isLoaded());
    ASSERT_TRUE(runUntil([&] { return loaded == 1; }));
    // The first recorded request is the one for the ad; the picture can only be asked for once the
    // answer has named it.
    EXPECT_EQ(server.requests().front(), "/ad?format=interstitial&unit=glimmer-interstitial&npa=1");
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    // Raised inside show(), as no frame has run since. The ad is used up in the same call, so a
    // second showing needs another load.
    EXPECT_EQ(opening, 1);
    EXPECT_FALSE(ad->isLoaded()) << "shown once";
    frames(1);
    EXPECT_TRUE(shown("AdInterstitial"));
    ASSERT_TRUE(engine::UI::clickButton("AdCreative"));
    // The link went to the scripted opener, so the address can be compared and no browser starts.
    EXPECT_EQ(opened->opened, (std::vector<std::string>{"https://example.org/game"}));
    EXPECT_EQ(left, 1);
    ASSERT_TRUE(engine::UI::clickButton("AdClose"));
    // The event arrives during the click itself, but the ad's object is only checked after a
    // further frame, which lets the interface catch up.
    EXPECT_EQ(closed, 1);
    frames(1);
    EXPECT_FALSE(shown("AdInterstitial"));
    EXPECT_EQ(net.stats().interstitialShows, 1);
}

TEST_F(HouseAds, TheBannerSitsAtTheBottomOnceLoaded) {
    engine::HouseAdNetwork net(server.url("/"));
    auto banner = net.createBanner("glimmer-banner", 320, 50, engine::AdPosition::Bottom);
    bool loaded = false;
    banner->events.loaded = [&] { loaded = true; };
    banner->show();  // asked before the picture arrived: it shows once loaded
    banner->load({});
    ASSERT_TRUE(runUntil([&] { return loaded; }));
    frames(1);
    EXPECT_TRUE(net.bannerShown());
    EXPECT_TRUE(shown("AdBanner"));
    // The standard 320 x 50 at the bottom centre, not the window's width.
    const engine::Rect at = eng().find("AdBanner")->get<engine::UIRect>()->screenRect();
    // One pixel of tolerance allows for layout rounding. The two sums below check the centre and
    // the lower edge: the middle of the banner is half the screen's width, and its y plus its
    // height is the screen's height.
    EXPECT_NEAR(at.w, 320, 1);
    EXPECT_NEAR(at.h, 50, 1);
    EXPECT_NEAR(at.x + at.w / 2, engine::Screen::width() / 2.0f, 1);
    EXPECT_NEAR(at.y + at.h, engine::Screen::height(), 1);
    banner->hide();
    EXPECT_FALSE(net.bannerShown());
    banner->show();
    // Destroyed while shown, without a hide first: the network must stop reporting a banner by
    // itself.
    banner->destroy();
    EXPECT_FALSE(net.bannerShown());
}

TEST_F(HouseAds, NoFillAndNoServerFailWithTheReason) {
    noFill = true;
    std::string message;
    engine::HouseAdNetwork net(server.url("/"));
    auto ad = net.createInterstitial("x");
    ad->events.failedToLoad = [&](const std::string& m) { message = m; };
    ad->load({});
    // The message doubles as the signal that the load has failed, so a failure with an empty
    // reason would run into the time limit here.
    ASSERT_TRUE(runUntil([&] { return !message.empty(); }));
    EXPECT_EQ(message, "no fill");

    // Nothing listens on this port, so the connection fails before any answer, and the reason has
    // to differ from a server's "no fill".
    engine::HouseAdNetwork down("http://127.0.0.1:" + std::to_string(testsupport::closedPort()));
    auto ad2 = down.createInterstitial("x");
    std::string why;
    ad2->events.failedToLoad = [&](const std::string& m) { why = m; };
    ad2->load({});
    ASSERT_TRUE(runUntil([&] { return !why.empty(); }));
    EXPECT_NE(why.find("could not be reached"), std::string::npos) << why;
    EXPECT_FALSE(ad2->isLoaded());
}

TEST_F(HouseAds, TheRewardedVideoRewardsOnlyAtItsEnd) {
    engine::HouseAdNetwork net(server.url("/"));
    engine::RewardedVideoAd& video = net.rewardedVideo();
    bool loaded = false, closed = false;
    double amount = 0;
    std::string type;
    video.events.loaded = [&] { loaded = true; };
    video.events.rewarded = [&](double a, const std::string& t) {
        amount = a;
        type = t;
    };
    video.events.closed = [&] { closed = true; };
    video.load({}, "");
    ASSERT_TRUE(runUntil([&] { return loaded; }));
    video.show();
    frames(1);
    // The 8 comes from the server's answer; the single frame before it is what puts the countdown
    // on screen.
    EXPECT_EQ(countdown(), "Reward in 8 s");
    EXPECT_FALSE(engine::UI::clickButton("AdSkip")) << "a rewarded video cannot be skipped";
    EXPECT_FALSE(engine::UI::clickButton("AdClose"));
    // At 60 frames a second this is 6 of the 8 seconds, and nothing has been earned yet. The 122
    // frames that follow make 483 with the first one, just past the 480 that 8 seconds take.
    frames(60 * 6);
    EXPECT_EQ(amount, 0);
    frames(60 * 2 + 2);
    EXPECT_EQ(amount, 20);
    EXPECT_EQ(type, "seconds");
    // The reward comes when the video ends and not when it is closed, so the player has it even
    // before pressing AdClose.
    EXPECT_FALSE(closed);
    ASSERT_TRUE(engine::UI::clickButton("AdClose"));
    EXPECT_TRUE(closed);
}

TEST_F(HouseAds, ASkippableVideoOffersSkipAfterFiveSeconds) {
    engine::HouseVideoAdNetwork videos(server.url("/"));
    // Initialising also starts the first load: no load call follows, only the wait for isReady.
    videos.initialize("glimmer-video", true);
    ASSERT_TRUE(runUntil([&] { return videos.isReady(); }));
    const std::string asked = server.requests().front();
    EXPECT_NE(asked.find("format=video"), std::string::npos) << asked;
    EXPECT_NE(asked.find("npa=1"), std::string::npos)
        << "this network is never told the consent: never personalised";
    // The callbacks below hold this list by reference, so it has to outlive both showings.
    std::vector<engine::VideoResult> results;
    videos.show("video", [&](engine::VideoResult r) { results.push_back(r); });
    // 240 frames are 4 seconds, so the skip is not yet offered. Another 62 make 302, two past the
    // 300 frames of five seconds.
    frames(60 * 4);
    EXPECT_FALSE(engine::UI::clickButton("AdSkip"));
    EXPECT_NE(countdown().find("Skip in"), std::string::npos) << countdown();
    frames(60 * 1 + 2);
    ASSERT_TRUE(engine::UI::clickButton("AdSkip"));
    // Exactly one result, delivered by the click with no frame in between.
    EXPECT_EQ(results, (std::vector<engine::VideoResult>{engine::VideoResult::Skipped}));
    EXPECT_EQ(videos.shownByPlacement().at("video"), 1);
    // The next video loads by itself; one watched to the end finishes.
    ASSERT_TRUE(runUntil([&] { return videos.isReady(); }));
    videos.show("rewardedVideo", [&](engine::VideoResult r) { results.push_back(r); });
    // 482 frames cover the full 8 seconds, after which closing counts as Finished although this
    // video could have been skipped earlier.
    frames(60 * 8 + 2);
    ASSERT_TRUE(engine::UI::clickButton("AdClose"));
    EXPECT_EQ(results.back(), engine::VideoResult::Finished);
}

TEST_F(HouseAds, ShowingWithNothingReadyFailsAtOnce) {
    engine::HouseVideoAdNetwork videos("http://127.0.0.1:" + std::to_string(testsupport::closedPort()));
    videos.initialize("g", true);
    // Waits for the load begun by initialize to fail, so that isReady is judged on a settled state
    // and not on a request still under way.
    runUntil([] { return engine::httpInFlight() == 0; });
    EXPECT_FALSE(videos.isReady());
    std::vector<engine::VideoResult> results;
    videos.show("video", [&](engine::VideoResult r) { results.push_back(r); });
    // No frame runs after show(), so the callback must have been called inside it; a caller
    // waiting for the result is never left hanging.
    EXPECT_EQ(results, (std::vector<engine::VideoResult>{engine::VideoResult::Failed}));
}

}  // namespace
