// The transfers in the browser: emscripten's fetch (the browser's own HTTP), with the desktop's rules
// as far as a page can hold them: http and https only (the browser follows redirects to nothing else),
// the same total time-out, and the same byte caps (a transfer is abandoned once its size or what has
// arrived passes the cap). The browser counts redirects itself: the desktop's limit of 3 cannot be
// set on it. The answers end between frames; the next poll finishes them and calls back.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>

#include "platform/services/Http.h"
#include "platform/services/HttpTransfer.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, pageCanFetch, (), { return typeof XMLHttpRequest !== "undefined" ? 1 : 0; });
// clang-format on

HttpClient::Transfer* transferOf(emscripten_fetch_t* fetch) {
    return static_cast<HttpClient::Transfer*>(fetch->userData);
}

void ended(emscripten_fetch_t* fetch, std::string failure) {
    HttpClient::Transfer* t = transferOf(fetch);
    if (!t) return;  // abandoned
    t->status = fetch->status;
    if (failure.empty() && !t->overCap) {
        if (fetch->status < 200 || fetch->status >= 300)
            failure = "the server answered with status " + std::to_string(fetch->status);
        else if (fetch->numBytes > t->cap)
            t->overCap = true;
        else
            t->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    if (t->overCap) failure = "the answer is larger than " + std::to_string(t->cap) + " bytes";
    t->failure = std::move(failure);
    t->ended = true;
    fetch->userData = nullptr;
    t->easy = nullptr;
    emscripten_fetch_close(fetch);
}

void onSuccess(emscripten_fetch_t* fetch) {
    ended(fetch, {});
}

void onError(emscripten_fetch_t* fetch) {
    // Status 0: no answer at all (refused, no network, blocked by the browser's cross-origin rules).
    if (fetch->status == 0 && fetch->readyState == 4)
        ended(fetch, "no answer (the network, or the server does not let pages read it)");
    else if (fetch->status == 0)
        ended(fetch, "no complete answer within the time-out");
    else
        ended(fetch, {});
}

void onProgress(emscripten_fetch_t* fetch) {
    HttpClient::Transfer* t = transferOf(fetch);
    if (!t) return;
    const std::uint64_t arrived = fetch->dataOffset + fetch->numBytes;
    if (fetch->totalBytes > t->cap || arrived > t->cap) {
        t->overCap = true;
        ended(fetch, {});
    }
}

}  // namespace

void HttpClient::beginTransfer(Transfer& t) {
    if (!pageCanFetch()) {
        t.refusal = "this build of the game has no network";
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    attr.userData = &t;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, t.request.url.c_str());
    // An answer may come at once, inside the call: then the fetch is already closed.
    t.easy = t.ended ? nullptr : fetch;
    if (!fetch && !t.ended) t.refusal = "the browser refused the transfer";
}

std::chrono::steady_clock::time_point HttpClient::moveTransfersOn() {
    for (auto& t : transfers_) {
        if (t->finished || !t->ended || t->decoding) continue;
        t->ended = false;  // taken on once
        answered(*t, t->status, std::move(t->failure));
    }
    // No waiting for the lock-step: a page must not block; its answers come between frames.
    return std::chrono::steady_clock::now();
}

void HttpClient::abandonTransfer(Transfer& t) {
    auto* fetch = static_cast<emscripten_fetch_t*>(t.easy);
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
    t.easy = nullptr;
}

void HttpClient::closeTransport() {}

}  // namespace engine
