/*
 * Opens libnotify at run time and fills a table of function pointers, so a machine without the
 * library yields a reason instead of stopping the program from starting. The load happens once,
 * and its result, good or bad, answers every later call.
 */
#include "platform/services/NotifyLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace engine {
namespace {

// Fn is deduced from the field passed in, so the symbol takes that field's signature.
template <class Fn>
bool bind(SharedLibrary& library, Fn& fn, const char* name) {
    fn = library.symbol<Fn>(name);
    return fn != nullptr;
}

struct Loaded {
    SharedLibrary library;
    NotifyApi api;
    std::string failure;
};

Loaded load() {
    Loaded l;
    l.library = SharedLibrary::open("libnotify.so.4");
    if (!l.library) {
        l.failure = "libnotify could not be loaded (" + l.library.error() + ")";
        return l;
    }
    NotifyApi& a = l.api;
    SharedLibrary& lib = l.library;
    // GLib's functions are found through libnotify, which links them.
    const bool bound = bind(lib, a.init, "notify_init") && bind(lib, a.uninit, "notify_uninit") &&
                       bind(lib, a.notification_new, "notify_notification_new") &&
                       bind(lib, a.set_hint_string, "notify_notification_set_hint_string") &&
                       bind(lib, a.show, "notify_notification_show") &&
                       bind(lib, a.error_free, "g_error_free") && bind(lib, a.object_unref, "g_object_unref");
    // The chain stops at the first missing name, leaving the later pointers null.
    if (!bound) l.failure = "libnotify lacks a function (" + lib.error() + ")";
    return l;
}

}  // namespace

const NotifyApi* notifyLibrary(std::string& why) {
    // Kept open for the run: GLib may keep threads of its own in it.
    static Loaded* const loaded = new Loaded(load());
    why = loaded->failure;
    // A partly filled table is never handed out: one missing function makes the whole result null.
    return loaded->failure.empty() ? &loaded->api : nullptr;
}

}  // namespace engine
