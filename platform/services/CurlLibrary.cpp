/*
 * Loads libcurl on a worker thread and publishes the outcome in one process-wide record. The
 * worker fills local variables first, then moves library, function table, failure text and state
 * into the record in one locked step and wakes the waiters. Readers take the same mutex, so a
 * state other than Loading means the rest is settled. A caller waits until it sees Ready before
 * asking for the functions.
 */
#include "platform/services/CurlLibrary.h"

#include <cassert>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/SharedLibrary.h"

namespace engine {
namespace {

struct Loader {
    std::mutex mutex;
    std::condition_variable ended;
    // Set once and never reset, so a load that failed is not tried again in the same run.
    bool started = false;
    CurlLibrary::State state = CurlLibrary::State::Loading;
    SharedLibrary library;
    CurlApi api;
    std::string failure;
    std::thread worker;
};

// Never freed, and the library never closed: a name lookup curl started for an abandoned transfer may
// still be running in it when the game ends.
Loader& loader() {
    static Loader* const kept = new Loader;
    return *kept;
}

// Fn is deduced from the table's field, so the symbol is given that field's type. Nothing checks
// that the name belongs to the field; the two must be kept in step by hand.
template <class Fn>
bool bind(SharedLibrary& library, Fn& fn, const char* name) {
    fn = library.symbol<Fn>(name);
    return fn != nullptr;
}

// The library opened, its functions found and curl set up; or the reason it could not be.
std::string load(SharedLibrary& library, CurlApi& api) {
    library = SharedLibrary::open("libcurl.so.4");
    if (!library) return "the HTTP library could not be loaded (" + library.error() + ")";
    // The chain stops at the first function not found, so no later lookup comes between that
    // failure and the error text read below.
    const bool bound = bind(library, api.global_init, "curl_global_init") &&
                       bind(library, api.multi_init, "curl_multi_init") &&
                       bind(library, api.multi_cleanup, "curl_multi_cleanup") &&
                       bind(library, api.multi_add_handle, "curl_multi_add_handle") &&
                       bind(library, api.multi_remove_handle, "curl_multi_remove_handle") &&
                       bind(library, api.multi_perform, "curl_multi_perform") &&
                       bind(library, api.multi_wait, "curl_multi_wait") &&
                       bind(library, api.multi_info_read, "curl_multi_info_read") &&
                       bind(library, api.easy_init, "curl_easy_init") &&
                       bind(library, api.easy_cleanup, "curl_easy_cleanup") &&
                       bind(library, api.easy_setopt, "curl_easy_setopt") &&
                       bind(library, api.easy_getinfo, "curl_easy_getinfo") &&
                       bind(library, api.easy_strerror, "curl_easy_strerror");
    if (!bound) return "the HTTP library lacks a function (" + library.error() + ")";
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return "the HTTP library could not be set up";
    return {};
}

}  // namespace

void CurlLibrary::startLoading() {
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    if (l.started) return;
    l.started = true;
    l.worker = std::thread([&l] {
        // The slow work goes into locals with the mutex free, so wait(0) can answer Loading
        // meanwhile.
        SharedLibrary library;
        CurlApi api;
        std::string failure = load(library, api);
        std::lock_guard done(l.mutex);
        l.library = std::move(library);
        l.api = api;
        l.failure = std::move(failure);
        l.state = l.failure.empty() ? State::Ready : State::Failed;
        l.ended.notify_all();
    });
}

void CurlLibrary::finishLoading() {
    Loader& l = loader();
    {
        // The lock is dropped before the join: the worker needs this mutex to publish its result,
        // and joining while holding it would deadlock.
        std::lock_guard lock(l.mutex);
        if (!l.started) return;
    }
    // Only the main thread starts or joins the worker, so nobody else can be joining it now.
    if (l.worker.joinable()) l.worker.join();
}

CurlLibrary::State CurlLibrary::wait(long waitMs) {
    startLoading();
    Loader& l = loader();
    // The predicate covers spurious wake-ups and a load that ended before the wait began. When
    // time runs out the answer is simply Loading.
    std::unique_lock lock(l.mutex);
    if (waitMs > 0)
        l.ended.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return l.state != State::Loading; });
    return l.state;
}

const CurlApi& CurlLibrary::api() {
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    // Gone when NDEBUG is defined. The reference outlives the lock, which works because the table
    // is written once, before the state becomes Ready.
    assert(l.state == State::Ready && "libcurl is not loaded");
    return l.api;
}

std::string CurlLibrary::failure() {
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    return l.failure;
}

}  // namespace engine
