#pragma once
// libcurl, opened the first time the game fetches something, on a thread of its own: a start that shows
// its title before any answer can come pays neither for loading the library and the TLS stack behind it
// nor for curl's global set-up. Desktop only (the page fetches through the browser).
#include <curl/curl.h>

#include <string>

namespace engine {

/// The functions of libcurl the HTTP client calls.
struct CurlApi {
    CURLcode (*global_init)(long flags) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int* running) = nullptr;
    CURLMcode (*multi_wait)(CURLM*, curl_waitfd*, unsigned int, int timeoutMs, int* ready) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int* queued) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
};

class CurlLibrary {
public:
    enum class State { Loading, Ready, Failed };
    /// Starts opening the library on a worker thread, once a run; later calls do nothing. Main thread.
    static void startLoading();
    /// Waits for a load under way to end. Every HTTP client calls it as it goes, so the program never
    /// ends under a set-up still going: the clean-up that set-up registers for the exit would run into it.
    static void finishLoading();
    /// The state once the load has ended or `waitMs` have passed (0: at once). Starts the load first.
    static State wait(long waitMs);
    /// Ready only: the library's functions, set up (curl_global_init) and kept for the whole run.
    static const CurlApi& api();
    /// Failed only: why, in a few words.
    static std::string failure();
};

}  // namespace engine
