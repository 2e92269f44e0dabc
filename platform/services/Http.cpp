/*
 * Carries downloads of text and pictures from the request to the callback, and gives the engine
 * one shared client for them. Each request becomes a Transfer in a list kept in the order asked; a
 * poll has the platform's transport move the list on, and the transport reports an ended transfer
 * through answered. Text is finished there, while a picture must first pass its header check and
 * the memory budget and then be decoded on another thread. settle closes each poll: it collects
 * decoded pictures, takes finished transfers out of the list and only then calls back.
 */
#include "platform/services/Http.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/PictureBudget.h"
#include "platform/render/PictureDecoder.h"
#include "platform/services/HttpTransfer.h"

namespace engine {
namespace {

// The casts matter because tolower is undefined for negative char values, which bytes from 0x80 up
// can be.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Each byte is widened to unsigned before shifting; a plain byte of 0x80 or more shifted by 24
// would not fit a signed int.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

bool isDownloadableAddress(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // Something must follow the scheme, and it may not be a third slash.
    if (rest.empty() || rest[0] == '/') return false;
    // Spaces, control characters and DEL are refused anywhere in the address, so a line break
    // cannot slip into it.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

std::optional<PictureSize> pictureHeaderSize(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 8 && std::equal(kPng, kPng + 8, b.begin())) {
        // Signature, then the IHDR chunk first: length (4), "IHDR", width (4), height (4).
        if (b.size() < 24 || std::string_view(reinterpret_cast<const char*>(&b[12]), 4) != "IHDR") return {};
        const std::uint32_t w = bigEndian32(&b[16]), h = bigEndian32(&b[20]);
        // Such a value would turn negative in the cast to int. Reporting the largest int instead
        // makes the caller's size limit refuse it.
        if (w > 0x7fffffff || h > 0x7fffffff) return PictureSize{0x7fffffff, 0x7fffffff};
        return PictureSize{static_cast<int>(w), static_cast<int>(h)};
    }
    if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) {
        // Walk the marker segments to the first start-of-frame; its height and width follow the precision.
        std::size_t i = 2;
        // Four bytes must be left: the marker's two and the segment length's two.
        while (i + 4 <= b.size()) {
            if (b[i] != 0xff) return {};
            const std::uint8_t marker = b[i + 1];
            if (marker == 0xff) {  // fill byte
                ++i;
                continue;
            }
            // These markers stand alone, with no length after them, so only their own two bytes
            // are skipped.
            if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
                i += 2;
                continue;
            }
            const std::size_t length = (std::size_t(b[i + 2]) << 8) | b[i + 3];
            // The length counts its own two bytes, so a smaller one is malformed.
            if (length < 2) return {};
            // 0xc0 to 0xcf start a frame, except 0xc4 (Huffman tables), 0xc8 (reserved) and 0xcc
            // (arithmetic coding conditioning).
            const bool frame =
                marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            if (frame) {
                // Marker (2), length (2), precision (1), height (2) and width (2) make nine bytes.
                // Height bytes 02 D0 read as 2 * 256 + 208 = 720.
                if (i + 9 > b.size()) return {};
                const int h = (b[i + 5] << 8) | b[i + 6];
                const int w = (b[i + 7] << 8) | b[i + 8];
                return PictureSize{w, h};
            }
            if (marker == 0xd9 || marker == 0xda) return {};  // end of image or scan data before any frame
            // The length leaves out the marker, hence the extra 2: a segment at offset 2 with
            // length 16 leads to offset 20.
            i += 2 + length;
        }
        return {};
    }
    return {};
}

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) {
    // The total comes first because it bounds the connect time-out: 20000 total and 15000 connect
    // both end at 10000.
    limits_.totalTimeoutMs = std::clamp(limits_.totalTimeoutMs, 1L, HttpLimits::kMaxTotalTimeoutMs);
    limits_.connectTimeoutMs = std::clamp(limits_.connectTimeoutMs, 1L, limits_.totalTimeoutMs);
    limits_.maxRedirects = std::clamp(limits_.maxRedirects, 0, 3);
    limits_.maxPictureSide = std::clamp(limits_.maxPictureSide, 1, 2048);
}

HttpClient::~HttpClient() {
    // Transfers go before the transport, since abandoning a running one still needs the multi
    // handle that closeTransport frees.
    cancelAll();
    closeTransport();
}

DownloadPtr HttpClient::get(DownloadRequest request, DownloadDone onDone) {
    auto t = std::make_unique<Transfer>();
    t->download = std::make_shared<Download>();
    t->download->result_.url = request.url;
    t->request = std::move(request);
    t->onDone = std::move(onDone);
    t->cap = t->request.kind == DownloadKind::Text ? limits_.maxTextBytes : limits_.maxPictureBytes;
    DownloadPtr handle = t->download;
    const std::string& url = t->request.url;
    // A refused address only gets its reason here. It joins the list like the rest, so its
    // callback also comes from a later poll and never from inside get.
    if (!isDownloadableAddress(url))
        t->refusal = url.empty() ? "no address given" : "only http and https addresses are fetched";
    else if (held_)
        t->held = true;
    else
        beginTransfer(*t);
    transfers_.push_back(std::move(t));
    return handle;
}

void HttpClient::hold(bool held) {
    held_ = held;
    if (held) return;
    for (auto& t : transfers_) {
        if (!t->held) continue;
        t->held = false;
        beginTransfer(*t);
    }
}

void HttpClient::poll() {
    // polling_ stops a nested poll while the list is being worked on. settle clears it again.
    if (transfers_.empty() || polling_ || held_) return;
    polling_ = true;
    settle(moveTransfersOn());
}

void HttpClient::answered(Transfer& t, long status, std::string error) {
    t.download->result_.httpStatus = status;
    if (error.empty() && t.request.kind == DownloadKind::Picture)
        startDecode(t);
    else
        finish(t, std::move(error));
}

void HttpClient::cancelAll() {
    // budgetBytes is non-zero only while a reservation belongs to the transfer, so nothing is
    // released twice. finish is not run, so handles held elsewhere stay not done.
    for (auto& t : transfers_) {
        if (t->decoding) t->decoding->cancel();
        if (t->budgetBytes) PictureBudget::release(t->budgetBytes);
        t->budgetBytes = 0;
        if (t->easy) abandonTransfer(*t);
    }
    transfers_.clear();
}

void HttpClient::startDecode(Transfer& t) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(t.body.data());
    const std::span<const std::uint8_t> data(bytes, t.body.size());
    const std::optional<PictureSize> size = pictureHeaderSize(data);
    if (!size) return finish(t, "the answer is not a PNG or JPEG picture");
    if (size->width <= 0 || size->height <= 0 || size->width > limits_.maxPictureSide ||
        size->height > limits_.maxPictureSide)
        return finish(t, "the picture claims " + std::to_string(size->width) + " x " +
                             std::to_string(size->height) + " pixels, more than " +
                             std::to_string(limits_.maxPictureSide) + " on a side");
    const PixelSize kept = fittedSize({size->width, size->height}, t.request.fit);
    // Four bytes per pixel at the size kept, not the size sent: 512 x 256 costs 524288 bytes. The
    // side check above has already bounded the numbers.
    const std::size_t cost = static_cast<std::size_t>(kept.width) * kept.height * 4;
    if (!PictureBudget::reserve(cost)) {
        if (PictureBudget::firstRefusal())
            logWarning("downloaded pictures hold their budget of " +
                       std::to_string(PictureBudget::kBytes >> 20) +
                       " MB; further pictures are left out while it is spent");
        // Keeps settle from logging this refusal again for each picture; the result still carries
        // the error and overBudget.
        t.quiet = true;
        t.download->result_.overBudget = true;
        return finish(t, "the downloaded pictures' memory budget is spent");
    }
    t.budgetBytes = cost;
    DecodeBounds bounds;
    bounds.maxSide = limits_.maxPictureSide;
    bounds.fit = t.request.fit;
    // From here the ticket marks the transfer as busy, so settle leaves it alone until
    // finishDecodes takes the picture.
    t.decoding = PictureDecoder::shared().submit(data, bounds);
    t.body.clear();
    t.body.shrink_to_fit();
}

void HttpClient::finishDecodes() {
    for (auto& t : transfers_) {
        if (!t->decoding || !t->decoding->done()) continue;
        Result<SDL_Surface*> decoded = t->decoding->take();
        t->decoding.reset();
        if (!decoded.ok()) {
            // A failed decode makes no sprite to own the reservation, so it is given back here.
            PictureBudget::release(t->budgetBytes);
            t->budgetBytes = 0;
            finish(*t, "the picture could not be decoded: " + decoded.error());
            continue;
        }
        t->download->result_.picture = Sprite::fromDecodedPicture(
            decoded.value(), t->request.name.empty() ? t->request.url : t->request.name, t->request.sprite,
            t->budgetBytes);
        t->budgetBytes = 0;  // the sprite gives it back
        finish(*t, {});
    }
}

// All pictures share one deadline: what the first uses up is missing for the next, and those not
// done are left to a later poll.
void HttpClient::waitForDecodes(std::chrono::steady_clock::time_point until) {
    for (auto& t : transfers_) {
        if (!t->decoding) continue;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        PictureDecoder::shared().waitFor(*t->decoding, static_cast<long>(left.count()));
    }
}

// Each outcome ends here, good or bad. Text is moved out only on success, and an error clears text
// and picture, so a failed result holds no partial content.
void HttpClient::finish(Transfer& t, std::string error) {
    DownloadResult& r = t.download->result_;
    if (error.empty() && t.request.kind == DownloadKind::Text) r.text = std::move(t.body);
    t.body.clear();
    t.body.shrink_to_fit();
    if (!error.empty()) {
        r.error = std::move(error);
        r.text.clear();
        r.picture = Sprite();
    }
    // Set after the result is complete, because a waiting routine reads the result as soon as
    // done() is true.
    t.download->done_ = true;
    t.finished = true;
}

void HttpClient::settle(std::chrono::steady_clock::time_point lockstepUntil) {
    if (lockstepMs_ > 0) waitForDecodes(lockstepUntil);
    finishDecodes();
    // Nothing would ever move such a transfer on: it is not running, decoding or queued. Finishing
    // it here, with its refusal if it has one, makes sure its callback still comes.
    for (auto& t : transfers_)
        if (!t->finished && !t->easy && !t->decoding && !t->queued)
            finish(*t, t->refusal.empty() ? "the transfer was lost" : t->refusal);

    // Hand the finished ones out of the list before calling back: a callback may start new downloads.
    std::vector<std::unique_ptr<Transfer>> done;
    for (auto& t : transfers_)
        if (t->finished) done.push_back(std::move(t));
    // The moved-out entries are null now; removing them keeps the order of the rest.
    std::erase(transfers_, nullptr);
    polling_ = false;
    // Logged and called back in the order the downloads were asked for, whatever order they ended in.
    for (auto& t : done) {
        if (!t->download->result().ok() && !t->quiet)
            logWarning("download of " + t->request.url + " failed: " + t->download->result().error);
        if (!t->onDone) continue;
        // One callback's exception is logged, so the callbacks after it still run.
        try {
            t->onDone(t->download->result());
        } catch (const std::exception& e) {
            logError("download callback for " + t->request.url + " failed: " + e.what());
        }
    }
}

std::size_t HttpClient::inFlight() const {
    return transfers_.size();
}

namespace {

struct Defaults {
    HttpLimits limits;
    long lockstepMs = 0;
};
// Read when an HttpService is constructed, so changed limits reach only services made afterwards.
Defaults& defaults() {
    static Defaults d;
    return d;
}

HttpService* runningService() {
    return Engine::exists() ? Engine::current().module<HttpService>() : nullptr;
}

}  // namespace

HttpService::HttpService(bool untilShown) : client(defaults().limits), holding_(untilShown) {
    client.setLockstep(defaults().lockstepMs);
    client.hold(holding_);
}

void HttpService::pollEvents(Engine& engine) {
    // The first frame's poll comes before it is drawn; the second's, after it was shown.
    if (holding_ && engine.time().frameCount > 1) {
        holding_ = false;
        client.hold(false);
    }
    // Follows the release above in the same call, so downloads queued during the hold move on in
    // this frame.
    client.poll();
}

HttpClient& http() {
    Engine& engine = Engine::current();
    HttpService* service = engine.module<HttpService>();
    if (!service) service = &engine.install(std::make_unique<HttpService>());
    return service->client;
}

// Looks the service up without installing one, unlike http(), so asking has no side effect.
std::size_t httpInFlight() {
    const HttpService* s = runningService();
    return s ? s->client.inFlight() : 0;
}

void setDefaultHttpLimits(HttpLimits limits) {
    defaults().limits = limits;
}

void setDefaultHttpLockstep(long ms) {
    defaults().lockstepMs = ms;
    if (HttpService* s = runningService()) s->client.setLockstep(ms);
}

// The download is queued by this call, not by the co_await, so two requested before the first
// await run side by side.
DownloadAwaitable downloadText(std::string url) {
    return {http().get({std::move(url), DownloadKind::Text, {}, {}, {}})};
}

DownloadAwaitable downloadPicture(std::string url, std::string spriteName, SpriteDef def, PictureFit fit) {
    return {http().get({std::move(url), DownloadKind::Picture, std::move(spriteName), def, fit})};
}

}  // namespace engine
