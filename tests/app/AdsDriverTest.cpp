// First starts through the head-less driver with the geolocation pointed at a local server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "support/LocalServer.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testsupport::LocalServer;
using testsupport::TempDir;

// Runs the game as a separate process fed with a script, and judges it by the JSON state that each
// dump command prints. The geolocation address reaches it through the environment.
class AdsDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves SetUp at once, so the server is not started, and the framework does
        // not run the test body.
        if (!std::getenv("GLIMMERDROP_BIN")) GTEST_SKIP() << "GLIMMERDROP_BIN is not set (run through ctest)";
        server.recordRequests();
        server.text("/de", R"({"status":"success","country":"Germany","countryCode":"DE","zip":"10115"})");
        server.text("/us",
                    R"({"status":"success","country":"United States","countryCode":"US","zip":"02108"})");
        server.start();
    }
    // The variable belongs to the whole test process and would otherwise be inherited by games
    // that later tests start.
    void TearDown() override { unsetenv("GLIMMERDROP_GEOLOCATION_URL"); }
    // Every call within one test uses the same data folder, so a second call behaves like a second
    // start with the saved answers in place. The seed is set so that runs repeat. Each output line
    // is parsed as JSON, one entry per dump, in script order.
    std::vector<json> run(const std::string& geo, const std::string& script) {
        setenv("GLIMMERDROP_GEOLOCATION_URL", geo.c_str(), 1);
        const auto r = testsupport::runGame(
            script, {"--data-dir", (data.path() / "d").string(), "--seed", "3"}, work.str());
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<json> dumps;
        for (const std::string& line : testsupport::splitLines(r.out)) dumps.push_back(json::parse(line));
        return dumps;
    }
    LocalServer server;
    TempDir work, data;
};

// The three dumps show the question, the moment after the answer No, and the main menu. The answer
// has to be saved before the ad manager exists, since the manager sends its first requests as soon
// as the menu makes it.
TEST_F(AdsDriverTest, AListedCountryIsAskedAndNoCarriesIntoTheAdRequests) {
    const auto d =
        run(server.url("/de"),
            "net idle 5\nframes 2\ndump\nclick noPersonalizeAds\nframes 3\ndump\nframes 360\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["scene"], "consent");
    EXPECT_EQ(d[0]["texts"]["message"], "Country Code: DE");
    EXPECT_TRUE(d[0]["texts"].contains("yesPersonalizedAdsLabel"));
    EXPECT_EQ(d[0]["consent"]["consentCheck"], 1);
    EXPECT_EQ(d[0]["consent"]["code"], "DE");
    EXPECT_FALSE(d[0]["ads"]["manager"]) << "no ad is asked for before the answer";
    EXPECT_EQ(d[1]["scene"], "splash");
    EXPECT_EQ(d[1]["consent"]["NPA"], 1);
    EXPECT_EQ(d[1]["prefs"]["NPA"], 1);
    EXPECT_FALSE(d[1]["ads"]["manager"]) << "the main menu makes the ad manager";
    // The menu made the ad manager, which asks with the answer given.
    EXPECT_EQ(d[2]["scene"], "welcome");
    EXPECT_TRUE(d[2]["ads"]["manager"]);
    EXPECT_EQ(d[2]["ads"]["npa"], "1");
    // All three requests must carry the refusal; checking only one would let another ad format
    // ignore the answer.
    ASSERT_EQ(d[2]["ads"]["requests"].size(), 3u);
    for (const auto& r : d[2]["ads"]["requests"])
        EXPECT_NE(r.get<std::string>().find("npa=1"), std::string::npos) << r;
    EXPECT_TRUE(d[2]["ads"]["bannerShown"]);
}

// A country outside the list settles consent without a question: the check is marked done, and the
// ads are asked for with npa at 0.
TEST_F(AdsDriverTest, OutsideTheListTheGameGoesStraightOnAndASecondStartAsksNothing) {
    auto d = run(server.url("/us"), "net idle 5\nframes 2\ndump\nframes 360\ndump\n");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["scene"], "splash");
    EXPECT_EQ(d[0]["consent"]["consentCheck"], 1);
    EXPECT_EQ(d[0]["consent"]["isEUCountry"], 0);
    EXPECT_EQ(d[1]["scene"], "welcome");
    EXPECT_EQ(d[1]["ads"]["npa"], "0");
    EXPECT_EQ(server.requests().size(), 1u);
    // The second start is pointed at the German answer on purpose. If the game looked the country
    // up again it would show the consent scene, and the server would have counted a second
    // request.
    d = run(server.url("/de"), "frames 2\ndump\n");
    EXPECT_EQ(d[0]["scene"], "splash");
    EXPECT_EQ(server.requests().size(), 1u) << "a settled answer makes no second lookup";
}

// Without an answer the game must still start. The lookup gives up after two tries and leaves
// consentCheck at 0, so consent remains unsettled.
TEST_F(AdsDriverTest, WithTheServerDownTheSplashComesAfterTwoTries) {
    // A port with no listener refuses the connection quickly, so both tries fit into the 40
    // frames.
    const std::string down = "http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/geo";
    const auto d = run(down, "frames 40\ndump\n");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["scene"], "splash");
    EXPECT_EQ(d[0]["consent"]["networkCount"], 2);
    EXPECT_EQ(d[0]["consent"]["consentCheck"], 0);
    int tries = 0;
    for (const auto& line : d[0]["log"]) tries += line == "noConnection,waiting for connection";
    // The promotion feeds log the same line when they cannot connect, so the count can only be
    // bounded from below.
    EXPECT_GE(tries, 2);
}

// The script makes a video ready and the interstitial not loaded, then pauses with the back key.
// The first dump catches the video playing; the second follows the skip, when the interstitial has
// its turn; the third follows the two reward events.
TEST_F(AdsDriverTest, PauseInALevelPlaysTheVideoThenTriesTheInterstitial) {
    const auto d =
        run(server.url("/us"),
            "net idle 5\nframes 2\npref Tutorial int 0\nlevel 1\nframes 5\nads interstitial notloaded\n"
            "ads video ready\nkey back\nframes 2\ndump\nads video result skipped\nframes 2\ndump\n"
            "ads reward rewarded 20 seconds\nads reward load-failed No fill\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["scene"], "Play");
    EXPECT_EQ(d[0]["ads"]["videoShowing"], "video");
    EXPECT_EQ(d[0]["ads"]["videos"]["video"], 1);
    // Both end screens carry an IAS banner; their placement never became ready (no feed server).
    ASSERT_EQ(d[0]["promo"]["banners"].size(), 2u);
    EXPECT_EQ(d[0]["promo"]["banners"][0]["name"], "IASBanner");
    EXPECT_EQ(d[0]["promo"]["banners"][1]["name"], "IASBanner#2");
    EXPECT_FALSE(d[0]["promo"]["IAS"]["ready"]);
    // Requests were already made at the start, so the number is compared with the first dump.
    // Finding the interstitial not loaded must log one line and ask for exactly one more.
    const int requestsBefore = d[0]["ads"]["interstitialRequests"];
    std::vector<std::string> log = d[1]["log"];
    EXPECT_EQ(std::count(log.begin(), log.end(), "Interstitial is not ready yet"), 1);
    EXPECT_EQ(d[1]["ads"]["interstitialRequests"], requestsBefore + 1);
    log = d[2]["log"].get<std::vector<std::string>>();
    EXPECT_NE(
        std::find(log.begin(), log.end(), "HandleRewardBasedVideoRewarded event received for 20 seconds"),
        log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "HandleRewardBasedVideoFailedToLoad event received with message: No fill"),
              log.end());
}

// Plays the out of time moment twice per case: once without a video, where no offer may appear,
// and once with one, where the result decides the level. Finished grants one extension and play
// goes on; skipped and failed grant none and end it.
TEST_F(AdsDriverTest, TheExtraTimeVideoGoesThroughTheAdManager) {
    struct Case {
        const char* result;
        int multiplier;   // video extensions granted
        bool levelEnded;  // the failure ends the level
    };
    for (Case c : {Case{"finished", 1, false}, {"skipped", 0, true}, {"failed", 0, true}}) {
        SCOPED_TRACE(c.result);
        // A new folder per case, with one subfolder for each of the two runs, keeps saved progress
        // from one run out of the next. This test starts the game directly instead of through
        // run(), so it also sets the address itself.
        TempDir fresh;
        setenv("GLIMMERDROP_GEOLOCATION_URL", server.url("/us").c_str(), 1);
        const std::string script =
            "net idle 5\nframes 2\npref Tutorial int 0\nlevel 1\nads video notready\nseconds 62\n"
            "dump\n";
        // Out of time with no video ready: no video offer.
        auto r = testsupport::runGame(script, {"--data-dir", (fresh.path() / "a").string()}, work.str());
        ASSERT_EQ(r.status, 0) << r.err;
        json d = json::parse(testsupport::splitLines(r.out).at(0));
        EXPECT_NE(d["offers"]["panel"], "watchVideo");
        // With a video ready: the offer, the rewarded placement, and the outcome back to the level.
        const std::string ready =
            "net idle 5\nframes 2\npref Tutorial int 0\nlevel 1\nads video ready\nseconds 62\n"
            "dump\nclick showVideoButton\nframes 1\ndump\nads video result " +
            std::string(c.result) + "\nseconds 2.5\ndump\n";
        r = testsupport::runGame(ready, {"--data-dir", (fresh.path() / "b").string()}, work.str());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto out = testsupport::splitLines(r.out);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(json::parse(out[0])["offers"]["panel"], "watchVideo");
        const json showing = json::parse(out[1]);
        EXPECT_EQ(showing["ads"]["videoShowing"], "rewardedVideo");
        EXPECT_EQ(showing["ads"]["videos"]["rewardedVideo"], 1);
        const json after = json::parse(out[2]);
        EXPECT_EQ(after["offers"]["videoTimeMultiplier"], c.multiplier);
        // The end of the level can show in either of two places, the game over window or the
        // controller, so one of them being set is enough. On a mismatch the start of the last dump
        // is printed.
        EXPECT_EQ(after["global"]["isGameoverUI"].get<bool>() || after["controller"]["gameover"].get<bool>(),
                  c.levelEnded)
            << out[2].substr(0, 2000);
    }
}

// A wrong script has to stop the run with status 1 and not be ignored. The message names the input
// and the script line, here the first line of stdin.
TEST_F(AdsDriverTest, SteeringAVideoThatIsNotShowingIsAScriptError) {
    setenv("GLIMMERDROP_GEOLOCATION_URL", server.url("/us").c_str(), 1);
    const auto bad = testsupport::runGame("ads video result skipped\n",
                                          {"--data-dir", (data.path() / "e").string()}, work.str());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("stdin:1: no video is showing"), std::string::npos) << bad.err;
    // With house ads chosen, the command that makes a scripted video ready does not apply, so it
    // is an error as well.
    const auto house = testsupport::runGame(
        "ads video ready\n", {"--data-dir", (data.path() / "f").string(), "--ads", "house"}, work.str());
    EXPECT_EQ(house.status, 1);
}

}  // namespace
