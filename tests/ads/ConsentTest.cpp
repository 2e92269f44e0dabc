// The consent step over real HTTP against a local geolocation server.
#include <cstdlib>
#include <thread>

#include "ads/GDPR_Implementation.h"
#include "levels/player/ProductInfo.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "platform/services/Http.h"
#include "platform/ui/UI.h"
#include "scenes/AdPrefabs.h"
#include "scenes/ConsentScene.h"
#include "support/LocalServer.h"
#include "support/ads/AdsFixture.h"

namespace {

using glimmer::GDPR_Implementation;
using testsupport::LocalServer;

// Serves canned geolocation answers from a local server, one path for each kind of answer. A test
// picks a path with start(), which loads the consent scene, then steps frames with runUntil()
// until the question is up or the scene "after" has been reached, and finally checks the
// preferences, the log and the number of requests the server saw.
class ConsentTest : public adstest::AdsTest {
protected:
    ConsentTest() {
        server.recordRequests();
        server.text("/de", R"({"status":"success","country":"Germany","countryCode":"DE","city":"Berlin"})",
                    "application/json");
        server.text("/us", R"({"status":"success","countryCode":"US","city":"Boston"})", "application/json");
        server.text("/lower", R"({"status":"success","countryCode":"de","city":"Berlin"})",
                    "application/json");
        // Here the country code is the last piece of the answer, which countryCodesIn does not
        // examine, so this counts as an answer without a code.
        server.text("/last", R"({"status":"success","countryCode":"DE"})", "application/json");
        server.text("/empty", "");
        server.text("/blank-code", R"({"status":"success","countryCode":"","city":""})", "application/json");
        server.text("/de-then-us", R"({"countryCode":"DE","countryCode":"US","z":0})", "application/json");
        server.text("/us-then-de", R"({"countryCode":"US","countryCode":"DE","z":0})", "application/json");
        server.text("/flood", flood());
        server.text("/nocode", R"({"status":"fail","message":"private range","query":"127.0.0.1"})");
        server.start();
    }
    void SetUp() override {
        AdsTest::SetUp();
        // The scenes are registered with the engine in use, so this has to follow the base SetUp
        // and is repeated whenever a test calls TearDown and SetUp for a fresh run. "after" holds
        // an ad manager so that a test can look at the ad requests that follow the answer.
        eng().registerScene("consent", glimmer::buildConsentScene);
        eng().registerScene("after", [](engine::Scene& s) {
            s.create("Splash");
            glimmer::prefabs::makeGameManager(s);
        });
        auto opener = std::make_unique<engine::ScriptedAddressOpener>();
        opened = opener.get();
        engine::Application::installOpener(std::move(opener));
    }
    void TearDown() override {
        engine::Application::installOpener(nullptr);
        unsetenv("GLIMMERDROP_GEOLOCATION_URL");
        AdsTest::TearDown();
    }
    void start(const std::string& url) {
        // The address is set before the scene is loaded, so that the consent step finds it when it
        // starts its download.
        setenv("GLIMMERDROP_GEOLOCATION_URL", url.c_str(), 1);
        ASSERT_TRUE(eng().loadSceneNow("consent"));
    }
    // Frames (with a little real time for the server) until `done` or about 5 s.
    template <class F>
    bool runUntil(F done) {
        for (int i = 0; i < 1000; ++i) {
            if (done()) return true;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        // The condition is tested before each frame, so one that already holds costs no frame;
        // this last test covers the final frame.
        return done();
    }
    bool inScene(const char* name) { return eng().activeScene().name() == name; }
    // Null when the scene has no GDPR object, so a test that may already have moved on to "after"
    // must check before using it.
    GDPR_Implementation* gdpr() {
        engine::GameObject* o = eng().find("GDPR");
        return o ? o->get<GDPR_Implementation>() : nullptr;
    }
    bool questionShown() {
        engine::GameObject* c = eng().find("consentUI");
        return c && c->activeInHierarchy();
    }
    // Counts the requests of the whole test: the server is not restarted by TearDown and SetUp, so
    // tests that loop take the count before a run and subtract it.
    int geoRequests() { return static_cast<int>(server.requests().size()); }
    // 3,400 country pieces, alternating a listed and an unlisted country.
    static std::string flood() {
        // i = 0 gives FR and i = 1 gives US, so FR comes first and each country appears 1,700
        // times. The closing "end" piece keeps the last country from being the final piece, which
        // would not be examined.
        std::string answer = "{";
        for (int i = 0; i < 3400; ++i)
            answer += i % 2 ? "\"countryCode\":\"US\"," : "\"countryCode\":\"FR\",";
        return answer + "\"end\":1}";
    }

    LocalServer server;
    // Not owned: the installed opener belongs to Application, and the pointer is stale once
    // TearDown has removed it.
    engine::ScriptedAddressOpener* opened = nullptr;
};

TEST_F(ConsentTest, AListedCountryIsAskedAndNoStoresOneThatTheNextRequestCarries) {
    start(server.url("/de"));
    EXPECT_TRUE(engine::Screen::sleepDisabled());
    ASSERT_TRUE(runUntil([&] { return questionShown(); }));
    EXPECT_FALSE(eng().find("loadingUI"));
    EXPECT_EQ(gdpr()->countryName, "DE");
    EXPECT_EQ(gdpr()->message->text, "Country Code: DE");
    EXPECT_EQ(engine::preferences().getInt("consentCheck"), 1) << "stored when the question is shown";
    EXPECT_EQ(engine::preferences().getInt("isEUCountry"), 1);
    // Showing the question already settles consentCheck, but NPA stays unset until a button is
    // pressed.
    EXPECT_FALSE(engine::preferences().hasKey("NPA"));

    ASSERT_TRUE(engine::UI::clickButton("privacyPolicy"));
    ASSERT_EQ(opened->opened.size(), 1u);
    EXPECT_EQ(opened->opened[0], glimmer::ProductInfo::privacyPolicyUrl);

    ASSERT_TRUE(engine::UI::clickButton("noPersonalizeAds"));
    frames(1);
    EXPECT_TRUE(inScene("after"));
    EXPECT_EQ(GDPR_Implementation::NPA, 1);
    EXPECT_EQ(engine::preferences().getInt("NPA"), 1);
    frames(2);
    // Without this check the loop below would pass on an empty log.
    ASSERT_FALSE(net->stats().requestLog.empty());
    for (const std::string& r : net->stats().requestLog) EXPECT_NE(r.find("npa=1"), std::string::npos) << r;
    EXPECT_EQ(geoRequests(), 1);
}

TEST_F(ConsentTest, YesAllowsPersonalisedAds) {
    // Starts from a stored refusal, so the test shows that yes overwrites it with 0; the fallback
    // 7 below tells that 0 from a missing key.
    engine::preferences().setInt("NPA", 1);
    start(server.url("/de"));
    ASSERT_TRUE(runUntil([&] { return questionShown(); }));
    ASSERT_TRUE(engine::UI::clickButton("yesPersonalizedAds"));
    frames(1);
    EXPECT_TRUE(inScene("after"));
    EXPECT_EQ(GDPR_Implementation::NPA, 0);
    EXPECT_EQ(engine::preferences().getInt("NPA", 7), 0);
}

TEST_F(ConsentTest, OutsideTheListThePlayerGoesStraightOn) {
    for (const char* path : {"/us", "/lower"}) {
        SCOPED_TRACE(path);
        // The test framework has already called SetUp once and calls TearDown after the body, so
        // this order keeps the calls paired while giving each path a fresh run.
        TearDown();
        SetUp();
        start(server.url(path));
        ASSERT_TRUE(runUntil([&] { return inScene("after"); }));
        EXPECT_EQ(engine::preferences().getInt("consentCheck"), 1);
        EXPECT_EQ(engine::preferences().getInt("isEUCountry"), 0);
        EXPECT_FALSE(engine::preferences().hasKey("NPA"));
    }
}

// Counts the writes of the settled flag: save() writes only what changed, so one write means one save.
class CountingPreferences : public engine::Preferences {
public:
    // Counts calls for the one key, including a call that stores the same value again, and then
    // passes every write on so that the preferences behave as usual.
    void setInt(std::string_view key, int value) override {
        if (key == "consentCheck") ++settledWrites;
        Preferences::setInt(key, value);
    }
    int settledWrites = 0;
};

TEST_F(ConsentTest, TheFirstCountryDecidesAndTheSettledFlagIsWrittenOnce) {
    struct Case {
        const char* path;
        bool asked;
        const char* code;
    };
    for (Case c : {Case{"/de-then-us", true, "DE"},
                   {"/us-then-de", false, "US"},
                   {"/flood", true, "FR"},
                   {"/blank-code", false, ""}}) {  // an empty code is a country outside the list
        SCOPED_TRACE(c.path);
        TearDown();
        SetUp();
        // Installed after SetUp and before start(), so that the consent scene writes into the
        // counting store. The store is owned by the engine from then on; counting is only for
        // reading.
        auto store = std::make_unique<CountingPreferences>();
        CountingPreferences* counting = store.get();
        engine::installPreferences(std::move(store));
        const int before = geoRequests();
        start(server.url(c.path));
        ASSERT_TRUE(runUntil([&] { return c.asked ? questionShown() : inScene("after"); }));
        // Three extra frames give a later country in the answer, or a retry, the chance to change
        // the outcome before it is checked.
        frames(3);
        EXPECT_EQ(questionShown(), c.asked);
        EXPECT_EQ(inScene("after"), !c.asked);
        EXPECT_EQ(engine::preferences().getInt("consentCheck"), 1);
        EXPECT_EQ(engine::preferences().getInt("isEUCountry"), c.asked ? 1 : 0);
        EXPECT_EQ(counting->settledWrites, 1);
        EXPECT_EQ(geoRequests() - before, 1) << "settled for good: no retry";
        if (gdpr()) {
            EXPECT_EQ(gdpr()->countryName, c.code);
        }
    }
}

// The address would answer with a listed country, so reaching "after" with no request shows that
// the stored flag alone decided. The five extra frames would let a late download show up.
TEST_F(ConsentTest, AStoredAnswerMakesNoDownload) {
    engine::preferences().setInt("consentCheck", 1);
    engine::preferences().setInt("NPA", 1);
    start(server.url("/de"));
    frames(1);
    EXPECT_TRUE(inScene("after"));
    EXPECT_EQ(GDPR_Implementation::NPA, 1);
    frames(5);
    EXPECT_EQ(geoRequests(), 0);
}

TEST_F(ConsentTest, NoUsableAnswerIsTriedOnceMoreThenThePlayerGoesOnWithNothingStored) {
    for (std::string url : {server.url("/empty"), server.url("/nocode"), server.url("/last"),
                            "http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/geo"}) {
        SCOPED_TRACE(url);
        TearDown();
        SetUp();
        const int before = geoRequests();
        start(url);
        ASSERT_TRUE(runUntil([&] { return inScene("after"); }));
        const auto log = newLog();
        // One line for the first try and one for the retry, while the "req again" line belongs to
        // the retry alone.
        EXPECT_EQ(count(log, "noConnection,waiting for connection"), 2);
        EXPECT_EQ(count(log, "req again text data"), 1);
        EXPECT_FALSE(engine::preferences().hasKey("consentCheck"));
        EXPECT_FALSE(engine::preferences().hasKey("isEUCountry"));
        // The closed port has no server to count requests, so the count is checked just for
        // addresses on the local server's port.
        if (url.find("127.0.0.1:" + std::to_string(server.port)) != std::string::npos) {
            EXPECT_EQ(geoRequests() - before, 2);
        }
    }
}

// The step's running commentary (the code found, the retry) is kept for the driver's log but reaches a
// player's terminal only with --verbose; a warning about a bad answer still does.
TEST_F(ConsentTest, ItsCommentaryIsKeptButPrintedOnlyWhenVerbose) {
    for (bool verbose : {false, true}) {
        for (const char* path : {"/us", "/empty", "/nocode"}) {
            SCOPED_TRACE(std::string(path) + (verbose ? " verbose" : " quiet"));
            TearDown();
            SetUp();
            engine::setLogEcho(true);
            engine::setLogVerbose(verbose);
            testing::internal::CaptureStderr();
            start(server.url(path));
            const bool arrived = runUntil([&] { return inScene("after"); });
            const std::string printed = testing::internal::GetCapturedStderr();
            // Reset before the assertion, which leaves the test on failure and would otherwise
            // leave verbose output on for later tests.
            engine::setLogVerbose(false);
            ASSERT_TRUE(arrived);
            const auto kept = newLog();
            const bool empty = std::string(path) == "/empty";
            // The empty answer is followed by the retry line; the other two paths are checked by
            // the line about the old method.
            const char* commentary = empty ? "req again text data" : "going with old method";
            EXPECT_GE(count(kept, commentary), 1);
            EXPECT_EQ(printed.find(commentary) != std::string::npos, verbose) << printed;
            if (std::string(path) == "/us") {
                EXPECT_EQ(count(kept, "US"), 1);
            }
            if (std::string(path) == "/nocode") {
                // Expected in both passes, because this is a warning and does not depend on the
                // verbose setting.
                EXPECT_NE(printed.find("no usable country code"), std::string::npos) << printed;
            }
        }
    }
}

// With a total limit of 400 ms, two tries take about 800 ms, well inside the 3 s or more that
// runUntil() waits.
TEST_F(ConsentTest, AServerThatNeverAnswersEndsInTheTimeOutTwice) {
    testsupport::SilentServer silent;
    // The limits are defaults, so the old engine is dropped and a new one created after they are
    // set. The scenes were registered with the old engine and have to be registered again.
    engine_.reset();
    engine::HttpLimits quick;
    quick.connectTimeoutMs = 300;
    quick.totalTimeoutMs = 400;
    engine::setDefaultHttpLimits(quick);
    engine_ = engine::createEngine(testsupport::quietConfig());
    eng().registerScene("consent", glimmer::buildConsentScene);
    eng().registerScene("after", [](engine::Scene& s) { s.create("Splash"); });
    start(silent.url("/geo"));
    ASSERT_TRUE(runUntil([&] { return inScene("after"); }));
    EXPECT_EQ(count(newLog(), "noConnection,waiting for connection"), 2);
    // The defaults outlive this test's engine, so they are put back for the tests that follow.
    engine::setDefaultHttpLimits({});
}

}  // namespace
