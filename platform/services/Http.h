#pragma once
// HTTP downloads of text and pictures, on libcurl's multi interface, without threads of our own (libcurl
// itself is opened on a worker the first time anything is fetched: CurlLibrary.h). The browser's build
// fetches through the page instead (HttpTransfers.web.cpp), under the same rules.
//
// What it promises:
//  * A download never blocks the frame: `get` only queues the transfer; the engine polls every
//    transfer once a frame (HttpService, an EngineModule, at the frame's input events), before Start.
//    Completion callbacks and awaiting routines see the result in that poll's frame (callbacks) or the next
//    routine pass (routines).
//  * No server can stall or bloat the game: a connect time-out, a total time-out of at most 10 s (a
//    transfer past it is abandoned and counts as failed, i.e. empty), a byte cap (text 64 KiB,
//    pictures 2 MiB), at most 3 redirects, http and https only (the first address and every redirect).
//  * Pictures are PNG or JPEG; their header dimensions are checked (at most 2048 x 2048) before
//    anything is decoded. They are decoded on the PictureDecoder's worker, never on the frame's
//    thread, within its work bounds and time limit, and kept at most at the size they are shown
//    (`DownloadRequest::fit`). Their decoded pixels are charged to the PictureBudget first; a picture
//    past it is refused, and the first such refusal is logged (once a run).
//  * Every failure is logged once, with the address and the reason, and reported in the result; a
//    failed text download has empty text, a failed picture has no sprite.
//
// When it may be called: on the main thread. `http()` needs a running Engine (platform/runtime installs
// the HttpService; a bare engine gets one on first use); an HttpClient of one's own (tests,
// benchmarks) needs none and is polled by its owner. A transfer still running when its client is
// destroyed (the engine shuts down) is abandoned without calling back.
//
//   engine::Routine Feed::loadTextFromSite() {
//       engine::DownloadResult got = co_await engine::downloadText(webSiteURL);
//       if (got.text.empty()) ...                        // failed or empty: the reason is in the log
//   }
//   engine::http().get({url, engine::DownloadKind::Picture}, [](const engine::DownloadResult& r) { ... });
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Routine.h"
#include "platform/render/PictureDecode.h"
#include "platform/render/Sprite.h"

namespace engine {

enum class DownloadKind { Text, Picture };

/// Limits of every transfer of one client. Out-of-range values are brought into range by the client.
struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;  // never more than kMaxTotalTimeoutMs
    std::size_t maxTextBytes = 64 * 1024;
    std::size_t maxPictureBytes = 2 * 1024 * 1024;
    int maxPictureSide = 2048;  // decoded width and height, pixels
    int maxRedirects = 3;
    static constexpr long kMaxTotalTimeoutMs = 10000;
};

struct DownloadRequest {
    std::string url;
    DownloadKind kind = DownloadKind::Text;
    std::string name;  // the picture's sprite name (empty: the address)
    SpriteDef sprite;  // pivot and scale of the picture's sprite
    PictureFit fit;    // the largest size the picture is shown at; a larger one is scaled down to it
};

struct DownloadResult {
    std::string url;
    std::string error;    // empty when the download succeeded
    long httpStatus = 0;  // 0 when no answer came
    std::string text;     // Text: the body; empty on failure
    Sprite picture;       // Picture: the decoded picture; no sprite on failure
    bool overBudget =
        false;  // refused for the PictureBudget: said once for the run, callers need not say it again
    bool ok() const { return error.empty(); }
};

/// One transfer: queued, running, then done with its result. Shared by the client and its waiters.
class Download {
public:
    bool done() const { return done_; }
    /// Valid once done().
    const DownloadResult& result() const { return result_; }

private:
    friend class HttpClient;
    bool done_ = false;
    DownloadResult result_;
};
using DownloadPtr = std::shared_ptr<const Download>;
using DownloadDone = std::function<void(const DownloadResult&)>;

class HttpClient {
public:
    explicit HttpClient(HttpLimits limits = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues a GET. `onDone` runs once, from a later poll, whatever the outcome (also for an address
    /// refused at once). Never throws for bad input.
    DownloadPtr get(DownloadRequest request, DownloadDone onDone = {});
    /// Moves every transfer on without waiting, finishes the ones that ended and runs their callbacks.
    /// Cheap when nothing is in flight.
    void poll();
    /// Transfers not yet finished (refused ones count until the poll that reports them).
    std::size_t inFlight() const;
    /// Abandons every transfer without calling back.
    void cancelAll();
    const HttpLimits& limits() const { return limits_; }
    /// Head-less runs: each poll waits up to `ms` of real time for the transfers in flight to end (and
    /// for their pictures to be decoded), so a script sees a quick server's answer in the same frame on
    /// every run. 0 (the default): never wait.
    void setLockstep(long ms) { lockstepMs_ = ms < 0 ? 0 : ms; }
    /// While held, downloads only queue and polls do nothing: the transport (libcurl's loading, on the
    /// desktop) waits for the hold to end, and the queued downloads start then, in order.
    void hold(bool held);

    struct Transfer;  // one transfer's curl handle and body; internal

private:
    // The platform's transport, in HttpTransfers.cpp (libcurl) or its web twin (the browser's fetch);
    // the rest is shared (Http.cpp).
    /// Hands a transfer whose address may be fetched to the transport: it starts, waits for the
    /// transport, or is refused (its refusal set).
    void beginTransfer(Transfer& transfer);
    /// Moves the transfers on and takes on the ones whose answer came; returns until when the pictures
    /// may be waited for in this poll (the lock-step, where the platform may wait at all).
    std::chrono::steady_clock::time_point moveTransfersOn();
    /// Lets go of a running transfer without calling back.
    void abandonTransfer(Transfer& transfer);
    void closeTransport();
    /// The answer (or the failure) came: a picture goes to the decoder, anything else is finished.
    void answered(Transfer& transfer, long status, std::string error);
    void finish(Transfer& transfer, std::string error);
    void startDecode(Transfer& transfer);
    void finishDecodes();
    void waitForDecodes(std::chrono::steady_clock::time_point until);
    /// After the transfers moved on: the pictures decoded, the refused ones finished, then the finished
    /// ones handed out of the list, logged and called back in the order asked.
    void settle(std::chrono::steady_clock::time_point lockstepUntil);
    HttpLimits limits_;
    void* multi_ = nullptr;  // CURLM*, once libcurl is loaded; unused in the browser
    std::vector<std::unique_ptr<Transfer>> transfers_;
    bool polling_ = false;
    bool held_ = false;
    long lockstepMs_ = 0;
};

/// The engine's downloads: one client with the default limits, polled at the start of every frame
/// (the modules' event poll) and ended, with its transfers, with the engine.
class HttpService final : public EngineModule {
public:
    /// `untilShown`: the client is held until the first frame is shown. For a window: the scene asks for
    /// its downloads as it starts, and loading libcurl then, on its own thread, holds the loader's lock
    /// that every new thread waits for (the first frame starts the raster worker's).
    explicit HttpService(bool untilShown = false);
    void pollEvents(Engine& engine) override;
    HttpClient client;

private:
    bool holding_ = false;
};

/// The running engine's client (its HttpService, installed on first use when missing).
HttpClient& http();
/// Whether the running engine has a client with transfers in flight (false without an engine).
std::size_t httpInFlight();
/// Limits of the HttpService clients made from now on (tests shorten the time-outs).
void setDefaultHttpLimits(HttpLimits limits);
/// Lock-step wait (see HttpClient::setLockstep) of the running engine's client and those made later.
void setDefaultHttpLockstep(long ms);

/// `co_await` in a routine: resumes once the download has ended and yields its result.
struct DownloadAwaitable {
    DownloadPtr download;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        setWait(h, Wait{WaitKind::Condition, 0, 0, [d = download] { return d->done(); }});
    }
    DownloadResult await_resume() const { return download->result(); }
};
DownloadAwaitable downloadText(std::string url);
DownloadAwaitable downloadPicture(std::string url, std::string spriteName = {}, SpriteDef def = {},
                                  PictureFit fit = {});

/// Whether the address is one the client will fetch: http:// or https:// (any letter case) and a host.
bool isDownloadableAddress(std::string_view url);

struct PictureSize {
    int width = 0, height = 0;
};
/// Width and height from a PNG's IHDR or a JPEG's first frame header, without decoding; nothing when
/// the bytes are neither or the header is cut short.
std::optional<PictureSize> pictureHeaderSize(std::span<const std::uint8_t> bytes);

}  // namespace engine
