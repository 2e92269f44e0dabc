#pragma once
// libnotify, opened the first time the game posts a notification itself (most runs never do: the
// user timers post them), so a start pays nothing for it or for the GLib stack behind it. Desktop only.
#include <libnotify/notify.h>

#include <string>

namespace engine {

/// The functions of libnotify (and of the GLib it stands on) that posting a notification calls.
struct NotifyApi {
    gboolean (*init)(const char* appName) = nullptr;
    void (*uninit)() = nullptr;
    NotifyNotification* (*notification_new)(const char* summary, const char* body,
                                            const char* icon) = nullptr;
    void (*set_hint_string)(NotifyNotification*, const char* key, const char* value) = nullptr;
    gboolean (*show)(NotifyNotification*, GError**) = nullptr;
    void (*error_free)(GError*) = nullptr;
    void (*object_unref)(gpointer) = nullptr;
};

/// libnotify's functions, the library opened on the first call and kept for the run; nullptr when it
/// cannot be opened, with the reason in `why`.
const NotifyApi* notifyLibrary(std::string& why);

}  // namespace engine
