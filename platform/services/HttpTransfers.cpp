// The transfers on the desktop: libcurl's multi interface, polled once a frame. The browser's are
// HttpTransfers.web.cpp.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>

#include "platform/core/AppIdentity.h"
#include "platform/render/PictureBudget.h"
#include "platform/render/PictureDecoder.h"
#include "platform/services/Http.h"
#include "platform/services/HttpTransfer.h"

namespace engine {
namespace {

// Servers see which program asks; curl copies the text.
std::string userAgent() {
    return appIdentity().name + "/1.0";
}

void ensureCurlGlobal() {
    static const bool ready = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)ready;
}

}  // namespace

namespace {

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // makes curl abandon the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

}  // namespace

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) {
    limits_.totalTimeoutMs = std::clamp(limits_.totalTimeoutMs, 1L, HttpLimits::kMaxTotalTimeoutMs);
    limits_.connectTimeoutMs = std::clamp(limits_.connectTimeoutMs, 1L, limits_.totalTimeoutMs);
    limits_.maxRedirects = std::clamp(limits_.maxRedirects, 0, 3);
    limits_.maxPictureSide = std::clamp(limits_.maxPictureSide, 1, 2048);
    ensureCurlGlobal();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    cancelAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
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
    if (!isDownloadableAddress(url)) {
        t->refusal = url.empty() ? "no address given" : "only http and https addresses are fetched";
    } else if (!multi_ || !(t->easy = curl_easy_init())) {
        t->refusal = "the HTTP library could not start a transfer";
    } else {
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent().c_str());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
            curl_easy_cleanup(e);
            t->easy = nullptr;
            t->refusal = "the HTTP library refused the transfer";
        }
    }
    transfers_.push_back(std::move(t));
    return handle;
}

void HttpClient::poll() {
    if (transfers_.empty() || polling_) return;
    polling_ = true;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    if (multi) curl_multi_perform(multi, &running);
    const auto lockstepUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockstepMs_);
    if (multi && lockstepMs_ > 0 && running > 0) {
        while (running > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                lockstepUntil - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            int ready = 0;
            curl_multi_wait(multi, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 50)),
                            &ready);
            curl_multi_perform(multi, &running);
        }
    }
    int queued = 0;
    while (CURLMsg* msg = multi ? curl_multi_info_read(multi, &queued) : nullptr) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        const CURLcode code = msg->data.result;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        t->download->result_.httpStatus = status;
        std::string error;
        if (t->overCap || code == CURLE_FILESIZE_EXCEEDED)
            error = "the answer is larger than " + std::to_string(t->cap) + " bytes";
        else if (code == CURLE_OPERATION_TIMEDOUT)
            error = "no complete answer within the time-out";
        else if (code == CURLE_TOO_MANY_REDIRECTS)
            error = "more than " + std::to_string(limits_.maxRedirects) + " redirects";
        else if (code == CURLE_UNSUPPORTED_PROTOCOL)
            error = "redirected to an address that is not http or https";
        else if (code != CURLE_OK)
            error = curl_easy_strerror(code);
        else if (status < 200 || status >= 300)
            error = "the server answered with status " + std::to_string(status);
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        if (error.empty() && t->request.kind == DownloadKind::Picture)
            startDecode(*t);
        else
            finish(*t, std::move(error));
    }
    settle(lockstepUntil);
}

void HttpClient::cancelAll() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& t : transfers_) {
        if (t->decoding) t->decoding->cancel();
        if (t->budgetBytes) PictureBudget::release(t->budgetBytes);
        t->budgetBytes = 0;
        if (!t->easy) continue;
        if (multi) curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
    }
    transfers_.clear();
}

}  // namespace engine
