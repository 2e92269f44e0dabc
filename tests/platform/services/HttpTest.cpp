// Downloads over real HTTP against servers on 127.0.0.1, friendly and hostile.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/render/PictureBudget.h"
#include "platform/services/Http.h"
#include "support/EngineFixture.h"
#include "support/LocalServer.h"
#include "support/PngBytes.h"

namespace {

using engine::DownloadKind;
using engine::DownloadResult;
using engine::HttpClient;
using engine::HttpLimits;
using testsupport::LocalServer;
using Clock = std::chrono::steady_clock;

// Short enough that the time-out tests finish quickly. Their bounds in seconds are chosen around
// these 1200 ms, so a change here must be carried into them.
HttpLimits shortLimits() {
    HttpLimits l;
    l.connectTimeoutMs = 500;
    l.totalTimeoutMs = 1200;
    return l;
}

// Polls like the engine does, every 5 ms, until the download ends or `limit` passes.
DownloadResult fetch(HttpClient& client, const std::string& url, DownloadKind kind, double* seconds = nullptr,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
    const auto began = Clock::now();
    // The third field is the download's name, which a decoded picture carries on as its own. The
    // empty fit at the end asks for no shrinking.
    engine::DownloadPtr d = client.get({url, kind, "test", {}, {}});
    while (!d->done() && Clock::now() - began < limit) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Taken whether or not the download ended, and it includes up to one 5 ms sleep after the end.
    if (seconds) *seconds = std::chrono::duration<double>(Clock::now() - began).count();
    EXPECT_TRUE(d->done()) << url << " did not end in time";
    // EXPECT does not stop the function, so an unfinished download needs this empty result: its
    // own has not been settled.
    return d->done() ? d->result() : DownloadResult{};
}

// A PNG signature and an IHDR chunk that claim `w` x `h`, then nothing a decoder could use.
std::vector<std::uint8_t> pngHeader(std::uint32_t w, std::uint32_t h) {
    // The eight signature bytes, then the chunk's length, 13, as four bytes with the highest
    // first, then its type.
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores numbers with the highest byte first: 60000 is 0xEA60 and goes out as 00 00 EA 60.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace as 0. The last
    // four zeros fill the place of the checksum.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    // The padding gives the body a plausible length, so a refusal has to come from the claimed
    // size and not from a file cut short.
    b.resize(4096, 0);
    return b;
}

std::vector<std::uint8_t> jpegHeader(int w, int h) {
    // SOI, an APP0 segment of 16 bytes, then SOF0 with precision 8, height, width.
    std::vector<std::uint8_t> b = {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F',
                                   0,    1,    1,    0,    0, 1,  0,   1,   0,   0};
    // The segment's length of 17 counts itself: 2 for the length, 1 for precision, 2 each for
    // height and width, 1 for the component count and 9 for three components. Height comes before
    // width, so 3000 x 10 is written 00 0A 0B B8.
    b.insert(b.end(), {0xff, 0xc0, 0, 17, 8, static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
                       static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), 3});
    // The nine bytes are the three components' entries, left at zero; the size can be read without
    // them.
    b.resize(b.size() + 9, 0);
    return b;
}

// Every test gets a fresh server and client. All routes are registered before the server starts,
// and the tests fetch them through the short limits.
class Http : public ::testing::Test {
protected:
    void SetUp() override {
        server.text("/hello", "countryCode:\"DE\"");
        server.text("/missing-nothing", "");
        server.endless("/endless");
        server.trickle("/trickle", 60);
        server.redirect("/to-file", "file:///etc/passwd");
        // The chain is walked from its far end: /r3 takes three redirects to reach /hello, /r4
        // takes four.
        server.redirect("/r1", "/hello");
        server.redirect("/r2", "/r1");
        server.redirect("/r3", "/r2");
        server.redirect("/r4", "/r3");
        server.binary("/picture.png", testsupport::pngBytes(64, 32, 0xc8285a), "image/png");
        server.binary("/huge.png", pngHeader(60000, 60000), "image/png");
        server.binary("/wide.jpg", jpegHeader(3000, 10), "image/jpeg");
        server.text("/not-a-picture.png", "<html>surprise</html>", "text/html");
        server.start();
    }
    LocalServer server;
    // Declared after the server and so destroyed before it: transfers a test leaves behind end
    // while the server still exists.
    HttpClient client{shortLimits()};
};

TEST_F(Http, TextArrivesWhole) {
    DownloadResult r = fetch(client, server.url("/hello"), DownloadKind::Text);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.text, "countryCode:\"DE\"");
    // A download leaves the count as soon as it is done, although its result can still be read.
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(Http, AHeldClientQueuesItsDownloadsAndStartsThemWhenReleased) {
    // The hold has to come before get, or the download could already be on its way.
    client.hold(true);
    engine::DownloadPtr first = client.get({server.url("/hello"), DownloadKind::Text, {}, {}, {}});
    engine::DownloadPtr refused = client.get({"file:///etc/passwd", DownloadKind::Text, {}, {}, {}});
    // At least 200 ms of polling, ample for a local server to answer had the request been sent.
    for (int i = 0; i < 20; ++i) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(first->done());
    EXPECT_FALSE(refused->done());  // even a refusal is reported by the first poll after the hold
    // The refused address counts as in flight too, because its outcome is still to be reported.
    EXPECT_EQ(client.inFlight(), 2u);
    client.hold(false);
    const auto began = Clock::now();
    while ((!first->done() || !refused->done()) && Clock::now() - began < std::chrono::seconds(8)) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(first->done());
    EXPECT_EQ(first->result().text, "countryCode:\"DE\"");
    ASSERT_TRUE(refused->done());
    EXPECT_FALSE(refused->result().ok());
}

TEST_F(Http, MissingPageIsAFailureWithEmptyText) {
    DownloadResult r = fetch(client, server.url("/nowhere"), DownloadKind::Text);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.httpStatus, 404);
    // A 404 usually comes with a page of its own; its text is not handed on, so a caller that
    // overlooks the error cannot take it for content.
    EXPECT_TRUE(r.text.empty());
    EXPECT_NE(r.error.find("404"), std::string::npos);
}

TEST_F(Http, ThreeRedirectsAreFollowedAndTheFourthIsNot) {
    // The limit is inclusive: with a maximum of three, the third hop is still followed and only
    // the next one fails.
    DownloadResult three = fetch(client, server.url("/r3"), DownloadKind::Text);
    EXPECT_TRUE(three.ok()) << three.error;
    EXPECT_EQ(three.text, "countryCode:\"DE\"");
    DownloadResult four = fetch(client, server.url("/r4"), DownloadKind::Text);
    EXPECT_FALSE(four.ok());
    EXPECT_NE(four.error.find("redirects"), std::string::npos) << four.error;
}

TEST_F(Http, RedirectToAFileIsRefused) {
    // The address asked for is plain http and passes the first check, so it is the redirect's
    // target that must be checked again.
    DownloadResult r = fetch(client, server.url("/to-file"), DownloadKind::Text);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.text.empty());
    EXPECT_NE(r.error.find("not http or https"), std::string::npos) << r.error;
}

TEST_F(Http, EndlessBodyStopsAtTheCap) {
    double seconds = 0;
    DownloadResult r = fetch(client, server.url("/endless"), DownloadKind::Text, &seconds);
    EXPECT_FALSE(r.ok());
    // What arrived before the cap is dropped, so no caller sees half a text.
    EXPECT_TRUE(r.text.empty());
    EXPECT_NE(r.error.find("larger than 65536"), std::string::npos) << r.error;
    // Below the total time-out of 1.2 s, which shows that the size limit ended the transfer and
    // not the clock.
    EXPECT_LT(seconds, 1.2);
}

TEST_F(Http, OneByteASecondEndsAtTheTotalTimeOut) {
    double seconds = 0;
    DownloadResult r = fetch(client, server.url("/trickle"), DownloadKind::Text, &seconds);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.text.empty());
    EXPECT_NE(r.error.find("time-out"), std::string::npos) << r.error;
    // Bytes keep arriving here, so a limit on silence alone would not end it; the whole transfer
    // is timed. The lower bound lies just under 1200 ms, and the upper one leaves room for a slow
    // machine.
    EXPECT_GE(seconds, 1.1);
    EXPECT_LT(seconds, 3.0);
}

TEST(HttpSilent, AServerThatNeverAnswersEndsAtTheTimeOut) {
    // Gives no answer at all, so neither a size limit nor a status can end the transfer; only the
    // time-out is left.
    testsupport::SilentServer silent;
    HttpClient client(shortLimits());
    double seconds = 0;
    DownloadResult r = fetch(client, silent.url("/geo"), DownloadKind::Text, &seconds);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("time-out"), std::string::npos) << r.error;
    EXPECT_LT(seconds, 3.0);
}

TEST(HttpSilent, ARefusedConnectionFailsAtOnce) {
    HttpClient client(shortLimits());
    double seconds = 0;
    const std::string url = "http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/geo";
    DownloadResult r = fetch(client, url, DownloadKind::Text, &seconds);
    EXPECT_FALSE(r.ok());
    // Under the 1.2 s total, so the failure is reported without waiting for the whole time to run
    // out.
    EXPECT_LT(seconds, 1.0);
}

TEST(HttpLimitsTest, TheTotalTimeOutNeverExceedsTenSeconds) {
    HttpLimits asked;
    // Ten minutes and twenty redirects are asked for. The client cuts them to 10 s and 3 when it
    // is built, so its limits() may differ from what was passed in.
    asked.totalTimeoutMs = 600000;
    asked.maxRedirects = 20;
    HttpClient client(asked);
    EXPECT_EQ(client.limits().totalTimeoutMs, 10000);
    EXPECT_EQ(client.limits().maxRedirects, 3);
}

TEST(HttpAddresses, OnlyHttpAndHttpsAreFetchedAndRefusalsCallBackLater) {
    HttpClient client;
    // Three schemes that are not allowed, an empty address, one without a host and one with a
    // space in it.
    for (const char* url :
         {"file:///etc/passwd", "ftp://example.org/x", "", "http://", "gopher://a", "http://a b"}) {
        SCOPED_TRACE(url);
        bool called = false;
        DownloadResult seen;
        // Holds both variables by reference, which is sound because the poll below delivers the
        // outcome within the same round of the loop.
        client.get({url, DownloadKind::Text, {}, {}, {}}, [&](const DownloadResult& r) {
            called = true;
            seen = r;
        });
        EXPECT_FALSE(called) << "a callback never runs inside get";
        // A single poll is enough: a refusal needs no transfer, it only waits so that get has
        // returned before the callback runs.
        client.poll();
        EXPECT_TRUE(called);
        EXPECT_FALSE(seen.ok());
        EXPECT_EQ(client.inFlight(), 0u);
    }
    // The scheme is matched without regard to case.
    EXPECT_TRUE(engine::isDownloadableAddress("HTTPS://example.org/feed.txt"));
}

TEST_F(Http, PicturesAreDecodedFromMemory) {
    DownloadResult r = fetch(client, server.url("/picture.png"), DownloadKind::Picture);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.picture.loaded());
    EXPECT_EQ(r.picture.size().x, 64);
    EXPECT_EQ(r.picture.size().y, 32);
    // The name fetch() gave the request, which the picture keeps.
    EXPECT_EQ(r.picture.name(), "test");
}

TEST_F(Http, HostilePicturesAreRefusedBeforeDecoding) {
    struct Case {
        const char* path;
        const char* reason;
    };
    // The size reasons quote what the header claims. 3000 x 10 is only 30,000 pixels, far fewer
    // than the 2048 x 2048 the budget test accepts, so one side that is too long is enough to
    // refuse. The web page is recognised by its bytes, although its address ends in .png.
    for (Case c : {Case{"/huge.png", "60000 x 60000"},
                   {"/wide.jpg", "3000 x 10"},
                   {"/not-a-picture.png", "not a PNG"},
                   {"/endless", "larger than"},
                   {"/to-file", "not http or https"}}) {
        SCOPED_TRACE(c.path);
        DownloadResult r = fetch(client, server.url(c.path), DownloadKind::Picture);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.picture);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

// Polls until every download has ended, as the engine's frames would.
std::vector<DownloadResult> fetchAll(HttpClient& client,
                                     const std::vector<engine::DownloadRequest>& requests) {
    std::vector<engine::DownloadPtr> downloads;
    // All are asked for before the first poll, so they are in flight together and compete for the
    // picture budget.
    for (const auto& r : requests) downloads.push_back(client.get(r));
    const auto began = Clock::now();
    auto allDone = [&] {
        return std::all_of(downloads.begin(), downloads.end(), [](const auto& d) { return d->done(); });
    };
    // The 20 seconds are for the whole batch, not for each download.
    while (!allDone() && Clock::now() - began < std::chrono::seconds(20)) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<DownloadResult> out;
    for (const auto& d : downloads) {
        // Takes the place of a download that never ended, so results stay in the order of the
        // requests and one index fits both.
        DownloadResult late;
        late.error = "did not end";
        out.push_back(d->done() ? d->result() : late);
    }
    // The download handles die with this function, which leaves the caller's results as the
    // holders of the pictures.
    return out;
}

TEST_F(Http, APictureIsKeptAtTheSizeItIsShownAt) {
    // 64 x 32 has to fit into 16 x 16: the width needs a quarter, the height follows at the same
    // scale, 32 / 4 = 8, and the shape is kept.
    auto r = fetchAll(client, {{server.url("/picture.png"), DownloadKind::Picture, "tile", {}, {16, 16}}});
    ASSERT_TRUE(r[0].ok()) << r[0].error;
    EXPECT_EQ(r[0].picture.size().x, 16);
    EXPECT_EQ(r[0].picture.size().y, 8);
}

TEST(HttpPictureBudget, PicturesPastTheBudgetAreLeftOutWithOneLogLineAndItsMemoryComesBack) {
    LocalServer server;
    // 2048 x 2048 pixels of 4 bytes are 16,777,216 bytes, whatever the compressed file weighs.
    server.binary("/big.png", testsupport::pngBytes(2048, 2048), "image/png");  // 16 MiB decoded
    server.start();
    HttpClient client{shortLimits()};
    // The empty fit keeps the picture at full size; shrunk ones would not fill the budget.
    const engine::DownloadRequest big{server.url("/big.png"), DownloadKind::Picture, "big", {}, {}};
    // Taken before the downloads, so lines logged by earlier tests are not counted.
    const std::uint64_t logFrom = engine::logNextSequence();
    std::vector<DownloadResult> first = fetchAll(client, {big, big, big, big});
    int kept = 0;
    // Which two of the four are kept is left open, as the order of arrival is not fixed; only the
    // count and the reason of the others matter.
    for (const auto& r : first) {
        if (r.ok()) {
            ++kept;
        } else {
            EXPECT_NE(r.error.find("budget"), std::string::npos) << r.error;
            EXPECT_TRUE(r.overBudget);
        }
    }
    EXPECT_EQ(kept, 2);  // 2 x 16 MiB is the whole budget
    EXPECT_EQ(engine::PictureBudget::held(), engine::PictureBudget::kBytes);
    std::uint64_t from = logFrom;
    int budgetLines = 0;
    for (const std::string& line : engine::logLinesSince(from))
        if (line.find("budget") != std::string::npos) ++budgetLines;
    // Two pictures were left out but one line was written, so a flood of pictures does not flood
    // the log.
    EXPECT_EQ(budgetLines, 1);

    first.clear();  // the sprites go, and with them their share of the budget
    // The budget is shared by the whole process, so this also requires that no other test still
    // holds a picture.
    EXPECT_EQ(engine::PictureBudget::held(), 0u);
    std::vector<DownloadResult> again = fetchAll(client, {big});
    EXPECT_TRUE(again[0].ok()) << again[0].error;
}

TEST(PictureHeader, SizesComeFromTheHeaderAlone) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        int w, h;  // 0, 0: not recognised
    };
    std::vector<std::uint8_t> cut = pngHeader(10, 10);
    // Twenty bytes reach just past the width (8 signature, 4 length, 4 type, 4 width), so the
    // height is missing and no size may be reported.
    cut.resize(20);
    // Besides the valid headers and the cut one, there is a GIF, a JPEG whose scan begins before
    // any frame header, and no bytes at all. Each of these must give no size, without a read past
    // the end.
    const std::vector<Case> cases = {
        {pngHeader(60000, 60000), 60000, 60000},
        {pngHeader(320, 50), 320, 50},
        {jpegHeader(640, 480), 640, 480},
        {cut, 0, 0},
        {{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, 0, 0},
        {{0xff, 0xd8, 0xff, 0xda, 0, 2}, 0, 0},
        {{}, 0, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto size = engine::pictureHeaderSize(cases[i].bytes);
        if (cases[i].w == 0) {
            EXPECT_FALSE(size.has_value());
        } else {
            // ASSERT, since the lines below dereference the optional.
            ASSERT_TRUE(size.has_value());
            EXPECT_EQ(size->width, cases[i].w);
            EXPECT_EQ(size->height, cases[i].h);
        }
    }
}

// A routine waits for a download with co_await, on the engine's own client.
class Fetcher : public engine::Component {
public:
    // Read when run() begins, so it has to be set before the component's first frame.
    std::string url;
    // Not empty, so a routine that never resumed can be told from a download that brought no text.
    std::string got = "(not yet)";
    bool finished = false;
    void Start() override { StartCoroutine(run()); }
    // Suspends at co_await and goes on in a later frame, once the engine's client has the result.
    // `finished` is set last, so whoever sees it can read `got`.
    engine::Routine run() {
        DownloadResult r = co_await engine::downloadText(url);
        got = r.text;
        finished = true;
    }
};

// Unlike Http it has no client of its own: these downloads go through the engine's service and
// advance with its frames.
class HttpInEngine : public testsupport::EngineTest {};

TEST_F(HttpInEngine, ARoutineAwaitsADownloadPolledByTheFrames) {
    LocalServer server;
    server.text("/feed", "ID:1|URL:https://a;");
    server.start();
    Fetcher& f = scene().create("Fetcher").add<Fetcher>();
    // Set after the component was added but before a frame has run; the test relies on Start not
    // being called until then.
    f.url = server.url("/feed");
    const auto began = Clock::now();
    while (!f.finished && Clock::now() - began < std::chrono::seconds(5)) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(f.finished);
    EXPECT_EQ(f.got, "ID:1|URL:https://a;");
    EXPECT_EQ(engine::httpInFlight(), 0u);
}

// A window's service: what a scene asks for as it is built waits for the first frame to be shown. With a
// lock-step poll, the same download asked for a service that does not hold ends in the first frame.
TEST(HttpServiceHold, AWindowsDownloadsStartAfterItsFirstFrame) {
    LocalServer server;
    server.text("/feed", "ID:1");
    server.start();
    for (const bool untilShown : {false, true}) {
        engine::EngineConfig config;
        // No window is needed: the hold is chosen by the service's constructor argument.
        config.display = false;
        engine::Engine eng(config);
        // The engine owns the service, so this reference is good for one round of the loop, in
        // which a fresh engine is made.
        engine::HttpService& service = eng.install(std::make_unique<engine::HttpService>(untilShown));
        service.client.setLockstep(3000);
        engine::DownloadPtr d = service.client.get({server.url("/feed"), DownloadKind::Text, {}, {}, {}});
        eng.frame();
        // The first frame separates the two: without the hold the download is done, with it the
        // request is still queued. One more frame has to finish both.
        EXPECT_EQ(d->done(), !untilShown) << "held until shown: " << untilShown;
        eng.frame();
        ASSERT_TRUE(d->done()) << "held until shown: " << untilShown;
        EXPECT_EQ(d->result().text, "ID:1");
    }
}

TEST_F(HttpInEngine, TransfersInFlightAreDroppedWithTheEngine) {
    // It never answers, so the transfer is certain to be still open when the engine goes.
    testsupport::SilentServer silent;
    bool called = false;
    engine::http().get({silent.url("/x"), DownloadKind::Text, {}, {}, {}},
                       [&](const DownloadResult&) { called = true; });
    frames(2);
    EXPECT_EQ(engine::httpInFlight(), 1u);
    // Ends the engine in the middle of the test. The count can be asked for without one and is
    // then 0, and the waiting callback is dropped instead of being called with a failure, as its
    // owner may be gone by then.
    engine_.reset();
    EXPECT_EQ(engine::httpInFlight(), 0u);
    EXPECT_FALSE(called);
}

}  // namespace
