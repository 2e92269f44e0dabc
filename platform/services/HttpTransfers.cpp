// The transfers on the desktop: libcurl's multi interface, polled once a frame. libcurl is opened on a
// worker the first time something is fetched (CurlLibrary); until it is, transfers wait in the queue,
// and a lock-step poll waits for it as it waits for an answer. The browser's are HttpTransfers.web.cpp.
#include <algorithm>
#include <chrono>

#include "platform/core/AppIdentity.h"
#include "platform/services/CurlLibrary.h"
#include "platform/services/Http.h"
#include "platform/services/HttpTransfer.h"

namespace engine {
namespace {

// Servers see which program asks; curl copies the text.
std::string userAgent() {
    return appIdentity().name + "/1.0";
}

// curl calls this for each piece of the body. With a cap of 65536 and 65000 bytes held, a piece of
// 536 still fits and one of 537 ends the transfer.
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

// Whole milliseconds, rounded down; a deadline already past gives 0, never a negative wait.
long msUntil(std::chrono::steady_clock::time_point until) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    return static_cast<long>(std::max<long long>(left.count(), 0));
}

// The transfer's handle with the client's rules set; nullptr when curl could not make one.
CURL* easyHandle(const CurlApi& curl, HttpClient::Transfer& t, const HttpLimits& limits) {
    CURL* e = curl.easy_init();
    if (!e) return nullptr;
    curl.easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Lets curl refuse by the declared length before the body arrives. A server need not declare
    // one, so writeBody counts as well.
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
    // Keeps curl from using signals for its time-outs, which would be unsuitable in a process with
    // several threads.
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_USERAGENT, userAgent().c_str());
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    // curl keeps this pointer for the whole transfer. The list holds Transfers by unique_ptr, so
    // they stay in place when the list grows.
    curl.easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // The way back from a finished curl handle to its Transfer, read in moveTransfersOn.
    curl.easy_setopt(e, CURLOPT_PRIVATE, &t);
    return e;
}

std::string failureOf(const CurlApi& curl, CURLcode code, const HttpClient::Transfer& t, long status,
                      const HttpLimits& limits) {
    // Tested first, because a body cut off by writeBody reaches here as a general write error that
    // would hide the reason.
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
        return "the answer is larger than " + std::to_string(t.cap) + " bytes";
    if (code == CURLE_OPERATION_TIMEDOUT) return "no complete answer within the time-out";
    if (code == CURLE_TOO_MANY_REDIRECTS)
        return "more than " + std::to_string(limits.maxRedirects) + " redirects";
    if (code == CURLE_UNSUPPORTED_PROTOCOL) return "redirected to an address that is not http or https";
    if (code != CURLE_OK) return curl.easy_strerror(code);
    // An HTTP error status is still CURLE_OK to curl, so it is judged here. 204 passes, as a
    // success with an empty body.
    if (status < 200 || status >= 300) return "the server answered with status " + std::to_string(status);
    return {};
}

}  // namespace

void HttpClient::beginTransfer(Transfer& t) {
    t.queued = true;  // started by the next poll, once libcurl is there
    CurlLibrary::startLoading();
}

void HttpClient::closeTransport() {
    // The easy handles must be gone by now; the destructor sees to it by calling cancelAll first.
    if (multi_) CurlLibrary::api().multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    CurlLibrary::finishLoading();
}

void HttpClient::abandonTransfer(Transfer& t) {
    const CurlApi& curl = CurlLibrary::api();
    // A handle has to leave the multi handle before it is cleaned up.
    if (multi_) curl.multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl.easy_cleanup(t.easy);
    t.easy = nullptr;
}

std::chrono::steady_clock::time_point HttpClient::moveTransfersOn() {
    // Fixed once at the start, so loading libcurl, the transfers and the decoding share one
    // allowance: with 200 ms, 50 spent loading leaves 150 for the rest.
    const auto lockstepUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockstepMs_);
    const bool anyQueued =
        std::any_of(transfers_.begin(), transfers_.end(), [](auto& t) { return t->queued; });
    if (anyQueued) {
        const CurlLibrary::State state = CurlLibrary::wait(lockstepMs_ > 0 ? msUntil(lockstepUntil) : 0);
        // The transfers stay queued, which settle takes as still waiting, and the next poll tries
        // again.
        if (state == CurlLibrary::State::Loading) return lockstepUntil;
        const bool ready = state == CurlLibrary::State::Ready;
        if (ready && !multi_) multi_ = CurlLibrary::api().multi_init();
        // Each queued transfer leaves this loop either with a running handle or with a refusal
        // that settle reports in this same poll.
        for (auto& t : transfers_) {
            if (!t->queued) continue;
            t->queued = false;
            if (!ready) {
                t->refusal = CurlLibrary::failure();
            } else if (!multi_ || !(t->easy = easyHandle(CurlLibrary::api(), *t, limits_))) {
                t->refusal = "the HTTP library could not start a transfer";
            } else if (CurlLibrary::api().multi_add_handle(static_cast<CURLM*>(multi_), t->easy) !=
                       CURLM_OK) {
                // The multi handle did not take it, so it is freed here; the null easy then lets
                // settle finish the transfer.
                CurlLibrary::api().easy_cleanup(t->easy);
                t->easy = nullptr;
                t->refusal = "the HTTP library refused the transfer";
            }
        }
    }
    // No multi handle means no transfer has been started yet.
    if (!multi_) return lockstepUntil;

    const CurlApi& curl = CurlLibrary::api();
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    // Does what can be done without waiting. Outside lock-step this single call is all the network
    // work of a poll.
    curl.multi_perform(multi, &running);
    if (lockstepMs_ > 0) {
        while (running > 0) {
            const long left = msUntil(lockstepUntil);
            if (left <= 0) break;
            int ready = 0;
            // Waits in slices of at most 50 ms, so the deadline is looked at again between them.
            curl.multi_wait(multi, nullptr, 0, static_cast<int>(std::min(left, 50L)), &ready);
            curl.multi_perform(multi, &running);
        }
    }
    int queued = 0;
    while (CURLMsg* msg = curl.multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        // Copied out now, since the message is no longer valid once its handle is removed below.
        const CURLcode code = msg->data.result;
        long status = 0;
        curl.easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        // Status and reason are worked out before the handle is cleaned up, as reading the status
        // needs it.
        std::string error = failureOf(curl, code, *t, status, limits_);
        curl.multi_remove_handle(multi, t->easy);
        curl.easy_cleanup(t->easy);
        t->easy = nullptr;
        // Called with easy already null: a picture may now start decoding, and anything else is
        // finished at once.
        answered(*t, status, std::move(error));
    }
    return lockstepUntil;
}

}  // namespace engine
