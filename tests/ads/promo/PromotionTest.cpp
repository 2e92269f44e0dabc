// The cross-promotion feeds over real HTTP, and the banners that show them.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "ads/promo/KorrantAdvertisementBanner.h"
#include "ads/promo/KorrantAdvertisementIASPlugin.h"
#include "ads/promo/KorrantAdvertisementQuitPlugin.h"
#include "ads/promo/KorrantAdvertisementThemesPlugin.h"
#include "platform/services/Application.h"
#include "platform/services/Http.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "scenes/AdPrefabs.h"
#include "support/LocalServer.h"
#include "support/PngBytes.h"
#include "support/ads/AdsFixture.h"

namespace {

using glimmer::adType;
using glimmer::KorrantAdvertisementBanner;
using glimmer::KorrantAdvertisementIASPlugin;
using glimmer::KorrantAdvertisementPlugin;
using glimmer::KorrantAdvertisementThemesPlugin;
using testsupport::LocalServer;

// The lists and the three flags are static and outlive any scene. Without this, a flag left true
// by one test would satisfy the next test's wait at once, and pictures left over would spoil its
// counts.
void clearPromotion() {
    for (adType t : {adType::IAS, adType::Themes, adType::Quit}) {
        KorrantAdvertisementBanner::listsOf(t).playStoreURL.clear();
        KorrantAdvertisementBanner::listsOf(t).preLoadedImages.clear();
    }
    KorrantAdvertisementBanner::proceedingCheckIAS = false;
    KorrantAdvertisementBanner::proceedingCheckThemes = false;
    KorrantAdvertisementBanner::proceedingCheckQuit = false;
}

// The closing semicolon ends the record, so results can simply be joined into a longer feed.
// record(2, P, L) gives "ID:2|IMAGE_ID:20|LINK:P|URL:L;": the image id is ten times the id, so a
// mix-up of the two shows.
std::string record(int id, const std::string& picture, const std::string& link) {
    return "ID:" + std::to_string(id) + "|IMAGE_ID:" + std::to_string(id * 10) + "|LINK:" + picture +
           "|URL:" + link + ";";
}

// Runs the real plugins in a scene against a server in the same process. Only the opening of links
// is replaced, by an opener that records the addresses it is given.
class Promotion : public adstest::AdsTest {
protected:
    // Sets up the routes shared by the tests and starts the server. Each test adds its own feed
    // later, because the feed text has to contain addresses made by server.url().
    Promotion() {
        server.recordRequests();
        server.binary("/p0.png", testsupport::pngBytes(320, 100, 0xff0000), "image/png");
        server.binary("/p1.png", testsupport::pngBytes(320, 100, 0x00ff00), "image/png");
        server.binary("/p2.png", testsupport::pngBytes(320, 100, 0x0000ff), "image/png");
        // Picture 0 comes late, so the pictures arrive as 1, then 0.
        server.server.Get("/slow0.png", [](const httplib::Request&, httplib::Response& res) {
            // The delay lasts many turns of runUntil, which sleeps 2 ms per turn, so a test can
            // see the state where only the other picture has arrived.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const auto b = testsupport::pngBytes(320, 100, 0xff0000);
            res.set_content(std::string(b.begin(), b.end()), "image/png");
        });
        server.text("/not-a-picture.png", "<html></html>", "text/html");
        server.binary("/huge.png", hugePng(), "image/png");
        server.text("/empty", "");
        server.text("/noseparator", "ID:1|IMAGE_ID:1|LINK:x|URL:https://a");
        server.start();
    }
    // Makes a small file that claims to be enormous. In a PNG the 8 byte signature, the chunk
    // length and the chunk type take 16 bytes, then come width at 16 and height at 20, both
    // big-endian. 60000 is 0xEA60, so each field becomes 00 00 EA 60, while the pixel data remains
    // that of a 4 by 4 picture.
    static std::vector<std::uint8_t> hugePng() {
        auto b = testsupport::pngBytes(4, 4);
        const std::uint32_t side = 60000;
        for (int k : {16, 20})
            for (int i = 0; i < 4; ++i) b[k + i] = static_cast<std::uint8_t>(side >> (24 - 8 * i));
        return b;
    }
    // The static lists are cleared before the base fixture starts. The opener's raw pointer is
    // taken before ownership moves to Application, since the unique_ptr is empty afterwards.
    void SetUp() override {
        clearPromotion();
        AdsTest::SetUp();
        auto opener = std::make_unique<engine::ScriptedAddressOpener>();
        opened = opener.get();
        engine::Application::installOpener(std::move(opener));
    }
    // Replacing the opener ends the use of the pointer in opened, so nothing may read it until
    // SetUp has run again. The static lists go last, after the base fixture has finished with
    // them.
    void TearDown() override {
        engine::Application::installOpener(nullptr);
        AdsTest::TearDown();
        clearPromotion();
    }
    void serveFeed(const std::string& path, const std::string& body) { server.text(path, body); }
    // Adds a plugin to the scene and restarts its download on the given address. The address is
    // stored before the coroutine starts, so the new download cannot begin with the default one.
    // The test uses the returned reference to watch the plugin's progress.
    template <class Plugin>
    Plugin& feed(const std::string& url) {
        Plugin& p = scene().create("Feed").add<Plugin>();
        p.webSiteURL = url;
        p.StopAllCoroutines();  // its Awake started on the default address: start again on ours
        p.StartCoroutine(p.loadTextFromSite());
        return p;
    }
    // Downloads take real time while frames do not, so each turn runs one frame and then sleeps 2
    // ms. The default 1500 turns give the server at least 3 seconds. The condition is tested
    // before each frame and once after the last. Running out of turns returns false without
    // failing, so a caller that depends on the condition wraps the call in ASSERT_TRUE.
    template <class F>
    bool runUntil(F done, int limit = 1500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Counts exact matches of the path among the recorded requests; each comparison adds 0 or 1.
    int requestsFor(const std::string& path) {
        int n = 0;
        for (const auto& r : server.requests()) n += r == path;
        return n;
    }

    LocalServer server;
    // Borrowed: Application owns the opener, and SetUp renews this pointer.
    engine::ScriptedAddressOpener* opened = nullptr;
};

// Checks both halves of the ordering: pictures are first kept as they arrive, then put in record
// order, and the placement is announced as ready only after that.
TEST_F(Promotion, TwoRecordsArriveOutOfOrderAndEndUpInRecordOrder) {
    server.text("/ias", record(1, server.url("/slow0.png"), "market://details?id=one") +
                            record(2, server.url("/p1.png"), "https://example.org/two"));
    auto& p = feed<KorrantAdvertisementIASPlugin>(server.url("/ias"));
    // Stops between the two arrivals. Record 2's picture is served at once and record 1's about
    // 300 ms later, so for a while the list holds a single entry.
    ASSERT_TRUE(runUntil([] { return KorrantAdvertisementIASPlugin::preLoadedImages.size() == 1; }));
    EXPECT_FALSE(KorrantAdvertisementBanner::proceedingCheckIAS) << "one picture is still missing";
    // A sprite is named after its record's position counted from 0, not after its ID, so "1" here
    // is the record with ID 2.
    EXPECT_EQ(KorrantAdvertisementIASPlugin::preLoadedImages[0].name(), "1")
        << "record 1's picture came first";
    // Once the flag is up the list must already be sorted: the arrival order 1, 0 has become 0, 1,
    // matching the order of the links.
    ASSERT_TRUE(runUntil([] { return KorrantAdvertisementBanner::proceedingCheckIAS; }));
    ASSERT_EQ(KorrantAdvertisementIASPlugin::preLoadedImages.size(), 2u);
    EXPECT_EQ(KorrantAdvertisementIASPlugin::preLoadedImages[0].name(), "0");
    EXPECT_EQ(KorrantAdvertisementIASPlugin::preLoadedImages[1].name(), "1");
    EXPECT_EQ(KorrantAdvertisementIASPlugin::playStoreURL,
              (std::vector<std::string>{"market://details?id=one", "https://example.org/two"}));
    EXPECT_EQ(p.gameID, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(p.imageID, (std::vector<std::string>{"10", "20"}));
    EXPECT_EQ(count(newLog(), "proceeding successfull"), 1);
    // Each placement has its own flag, so finishing the IAS feed must leave the quit placement
    // untouched.
    EXPECT_FALSE(KorrantAdvertisementBanner::proceedingCheckQuit);
}

// Puts one unusable picture in the middle of three, in three ways: text where a picture should be,
// a picture with huge claimed sides, and a path with no route.
TEST_F(Promotion, ABadPictureLeavesOnlyItsRecordOutAndTheOthersShowInOrder) {
    for (const char* bad : {"/not-a-picture.png", "/huge.png", "/missing.png"}) {
        SCOPED_TRACE(bad);
        // The framework has already run SetUp for the first pass and will run TearDown after the
        // last, so each pass closes the previous state before opening its own. Otherwise the ready
        // flag from one pass would end the next pass's wait at once. The server belongs to the
        // constructor and keeps running.
        TearDown();
        SetUp();
        server.text("/feed", record(1, server.url("/p0.png"), "https://a") +
                                 record(2, server.url(bad), "https://b") +
                                 record(3, server.url("/p2.png"), "https://c"));
        feed<KorrantAdvertisementIASPlugin>(server.url("/feed"));
        ASSERT_TRUE(runUntil([] { return KorrantAdvertisementBanner::proceedingCheckIAS; }));
        // The names left are "0" and "2", so positions are not renumbered when a record drops out.
        // The link of record 2 must go as well: entry 1 in both lists then belongs to record 3. If
        // only the picture were dropped, a press on the third game's picture would open the second
        // game's link.
        ASSERT_EQ(KorrantAdvertisementIASPlugin::preLoadedImages.size(), 2u);
        EXPECT_EQ(KorrantAdvertisementIASPlugin::preLoadedImages[0].name(), "0");
        EXPECT_EQ(KorrantAdvertisementIASPlugin::preLoadedImages[1].name(), "2");
        EXPECT_EQ(KorrantAdvertisementIASPlugin::playStoreURL,
                  (std::vector<std::string>{"https://a", "https://c"}))
            << "picture k still belongs to link k";
    }
}

TEST_F(Promotion, APlacementWhosePicturesAllFailStaysEmpty) {
    server.text("/feed", record(1, server.url("/missing.png"), "https://a") +
                             record(2, server.url("/not-a-picture.png"), "https://b"));
    auto& p = feed<KorrantAdvertisementIASPlugin>(server.url("/feed"));
    // Failure sets no flag to wait for, so the test waits until the pictures have been asked for
    // and no request is in flight. The extra frames after it give a wrongly set ready flag time to
    // show.
    runUntil([&] { return p.imageRequestCheck && engine::httpInFlight() == 0; });
    frames(10);
    EXPECT_FALSE(KorrantAdvertisementBanner::proceedingCheckIAS);
    EXPECT_TRUE(KorrantAdvertisementIASPlugin::preLoadedImages.empty());
}

// The ordering step waits over many frames for the slow picture, and a log line per frame would
// flood the log. It may log only when its counts change.
TEST_F(Promotion, TheOrderingStepLogsEachStateOnce) {
    server.text("/ias", record(1, server.url("/slow0.png"), "https://a") +
                            record(2, server.url("/p1.png"), "https://b"));
    feed<KorrantAdvertisementIASPlugin>(server.url("/ias"));
    ASSERT_TRUE(runUntil([] { return KorrantAdvertisementBanner::proceedingCheckIAS; }));
    // Runs on after the placement is ready, so a line repeated later would be counted too.
    frames(30);
    const auto lines = newLog();
    // The sorted count is 2 from the start, as there is one slot per record, while the preloaded
    // count climbs from 1 to 2 as pictures arrive.
    EXPECT_EQ(count(lines, "still doing: preloaded count is: 1 sorted count is: 2"), 1)
        << "however many frames the slow picture took";
    EXPECT_EQ(count(lines, "still doing: preloaded count is: 2 sorted count is: 2"), 1);
}

// Serves 70 records, with ids 0 to 69 and pictures cycling through three files, where the bound is
// 64. Records 0 to 63 are used and the last six are dropped without rejecting the feed.
TEST_F(Promotion, AFeedOfManyGamesIsUsedUpToItsBound) {
    std::string body;
    for (int i = 0; i < 70; ++i)
        body +=
            record(i, server.url("/p" + std::to_string(i % 3) + ".png"), "https://g/" + std::to_string(i));
    server.text("/many", body);
    auto& p = feed<KorrantAdvertisementIASPlugin>(server.url("/many"));
    // Waits only until the downloads have been asked for. The sizes checked below are settled by
    // then, whether or not the pictures have arrived.
    ASSERT_TRUE(runUntil([&] { return p.imageRequestCheck; }));
    EXPECT_EQ(KorrantAdvertisementPlugin::kMaxRecords, 64u);
    EXPECT_EQ(p.sortedSpriteImages.size(), 64u);
    EXPECT_EQ(p.imageURL.size(), 64u) << "a picture download for each record used, no more";
    ASSERT_EQ(KorrantAdvertisementIASPlugin::playStoreURL.size(), 64u);
    EXPECT_EQ(KorrantAdvertisementIASPlugin::playStoreURL[63], "https://g/63");
}

// An empty answer counts as no connection and is tried again. The first download plus five retries
// makes six requests, and the waiting line is logged once per retry, so five times.
TEST_F(Promotion, AnEmptyFeedIsDownloadedSixTimesAtMost) {
    auto& p = feed<KorrantAdvertisementThemesPlugin>(server.url("/empty"));
    // Waiting for the fifth retry is not enough to prove there is no sixth. The frames that follow
    // pass the retry delay, the second wait lets any further request finish, and only then are
    // requests counted.
    runUntil([&] { return p.reqCount == 5 && engine::httpInFlight() == 0; });
    frames(60);  // well past another 0.2 s
    runUntil([] { return engine::httpInFlight() == 0; });
    frames(60);
    EXPECT_EQ(requestsFor("/empty"), 6);
    EXPECT_EQ(count(newLog(), "noConnection,waiting for connection"), 5);
    EXPECT_FALSE(KorrantAdvertisementBanner::proceedingCheckThemes);
    EXPECT_TRUE(KorrantAdvertisementThemesPlugin::playStoreURL.empty());
}

// This feed does arrive, but no semicolon closes its record, so it yields none. The plugin gets as
// far as filling its arrays and stops there: no slots, no picture requests and no ready flag.
TEST_F(Promotion, AFeedWithoutSeparatorsNeverBecomesReady) {
    auto& p = feed<KorrantAdvertisementIASPlugin>(server.url("/noseparator"));
    runUntil([&] { return p.arrayFillCheck; });
    frames(30);
    EXPECT_TRUE(p.sortedSpriteImages.empty());
    EXPECT_FALSE(p.imageRequestCheck);
    EXPECT_FALSE(KorrantAdvertisementBanner::proceedingCheckIAS);
}

// Covers an answer that does not end and a redirect to a file address. Both must be treated as
// failed downloads, so the retry count reaches 5 as it does for an empty feed, with no links
// stored and nothing opened.
TEST_F(Promotion, AHostileFeedServerLeavesThePlacementEmpty) {
    server.endless("/endless");
    server.redirect("/to-file", "file:///etc/passwd");
    for (const char* path : {"/endless", "/to-file"}) {
        SCOPED_TRACE(path);
        TearDown();
        SetUp();
        auto& p = feed<KorrantAdvertisementIASPlugin>(server.url(path));
        EXPECT_TRUE(runUntil([&] { return p.reqCount == 5 && engine::httpInFlight() == 0; }));
        EXPECT_TRUE(KorrantAdvertisementIASPlugin::playStoreURL.empty());
        EXPECT_TRUE(opened->opened.empty());
    }
}

// Banners over a ready placement of three records, filled by hand.
class Banners : public Promotion {
protected:
    // Entry i gets a sprite named i and the link ending in game i, so a test can tell from either
    // one which record is shown. Both lists grow together, as the banner uses one index for both.
    // The ready flag is left to the test.
    void fill(adType type, int records) {
        auto& lists = KorrantAdvertisementBanner::listsOf(type);
        for (int i = 0; i < records; ++i) {
            const auto png = testsupport::pngBytes(32, 10, 0x102030u * (i + 1));
            lists.preLoadedImages.push_back(engine::Sprite::fromImageBytes(png, std::to_string(i)));
            lists.playStoreURL.push_back("https://example.org/game" + std::to_string(i));
        }
    }
    // Builds a banner on its own canvas. The index is set before the test runs its first frames,
    // so the banner is judged with the index asked for.
    KorrantAdvertisementBanner& banner(adType type, int index = 0) {
        engine::GameObject& canvas = scene().create("Canvas");
        canvas.add<engine::UIRect>().stretch();
        canvas.add<engine::Canvas>();
        auto& b = glimmer::prefabs::makePromotionBanner(canvas, "IASBanner", type, {0, 0}, {600, 200});
        b.indexOfList = index;
        return b;
    }
    // The dash stands for no picture at all and cannot be mistaken for a name given by fill().
    std::string shownPicture(KorrantAdvertisementBanner& b) {
        return b.bannerImage ? b.bannerImage->sprite.name() : "-";
    }
    // Switching a banner off and on is what makes it choose a record again; the frame lets that
    // take effect before the test looks.
    void hideAndShow(KorrantAdvertisementBanner& b) {
        b.gameObject().setActive(false);
        b.gameObject().setActive(true);
        frames(1);
    }
};

// With three records the last index is 2, so 5 is brought down to 2. The corrected index is also
// written back to the banner.
TEST_F(Banners, AnIndexPastTheEndShowsTheLastRecord) {
    fill(adType::IAS, 3);
    KorrantAdvertisementBanner::proceedingCheckIAS = true;
    auto& b = banner(adType::IAS, 5);
    frames(2);
    EXPECT_EQ(b.indexOfList, 2);
    EXPECT_EQ(shownPicture(b), "2");
    EXPECT_EQ(b.bannerPlayStoreLink, "https://example.org/game2");
}

// The first showing is record 0 and each reappearance moves on by one, so three of them give 1, 2
// and then 0 again. The link is checked on every turn because it has to change together with the
// picture.
TEST_F(Banners, ARotatingBannerShowsTheRecordsInTurn) {
    fill(adType::Quit, 3);
    KorrantAdvertisementBanner::proceedingCheckQuit = true;
    auto& b = banner(adType::Quit);
    frames(2);
    std::vector<std::string> seen{shownPicture(b)};
    for (int i = 0; i < 3; ++i) {
        hideAndShow(b);
        seen.push_back(shownPicture(b));
        EXPECT_EQ(b.bannerPlayStoreLink, "https://example.org/game" + seen.back());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "0"}));
}

// A theme tile is tied to the index it was made with. Hiding and showing it three times must not
// advance it, unlike the rotating banners.
TEST_F(Banners, AThemeTileKeepsItsRecord) {
    fill(adType::Themes, 3);
    KorrantAdvertisementBanner::proceedingCheckThemes = true;
    engine::GameObject& content = scene().create("Content");
    content.add<engine::UIRect>().stretch();
    content.add<engine::Canvas>();
    auto& tile = glimmer::prefabs::makeThemePromoTile(content, 1, {0, -300}, {480, 600});
    frames(2);
    EXPECT_EQ(tile.gameObject().name(), "ThemePromo1");
    for (int i = 0; i < 3; ++i) {
        hideAndShow(tile);
        EXPECT_EQ(shownPicture(tile), "1");
        EXPECT_EQ(tile.indexOfList, 1);
    }
}

// Uses the rotation to reach all three records: the first press meets a web link, the second an
// empty one and the third a file address. The button accepts each press, yet only the first
// address may reach the opener.
TEST_F(Banners, APressOpensTheLinkAndAnEmptyOrUnsafeLinkOpensNothing) {
    fill(adType::IAS, 3);
    KorrantAdvertisementBanner::listsOf(adType::IAS).playStoreURL[1] = "";
    KorrantAdvertisementBanner::listsOf(adType::IAS).playStoreURL[2] = "file:///etc/passwd";
    KorrantAdvertisementBanner::proceedingCheckIAS = true;
    auto& b = banner(adType::IAS);
    frames(2);
    ASSERT_TRUE(engine::UI::clickButton("IASBanner"));
    hideAndShow(b);
    ASSERT_TRUE(engine::UI::clickButton("IASBanner"));
    hideAndShow(b);
    ASSERT_TRUE(engine::UI::clickButton("IASBanner"));
    EXPECT_EQ(opened->opened, (std::vector<std::string>{"https://example.org/game0"}));
}

// A banner made too early has neither picture nor link. Its index is still 0, and the next showing
// moves on before choosing, so the first record it ever shows is 1 and not 0.
TEST_F(Banners, ABannerMetBeforeItsPlacementWasReadyGetsARecordOnItsNextRotation) {
    auto& b = banner(adType::IAS);
    frames(2);
    EXPECT_FALSE(b.bannerImage);
    EXPECT_TRUE(b.bannerPlayStoreLink.empty());
    fill(adType::IAS, 2);
    KorrantAdvertisementBanner::proceedingCheckIAS = true;
    hideAndShow(b);
    EXPECT_EQ(shownPicture(b), "1");
    EXPECT_EQ(b.bannerPlayStoreLink, "https://example.org/game1");
}

}  // namespace
