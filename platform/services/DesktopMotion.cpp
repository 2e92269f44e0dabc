#include "platform/services/DesktopMotion.h"

#include <gio/gio.h>

#include "platform/core/SharedLibrary.h"

namespace engine {
namespace {

// GIO's settings, from the library opened when first asked (SharedLibrary.h): a run that never asks
// loads none of it.
struct SettingsApi {
    decltype(&g_settings_schema_source_get_default) defaultSource = nullptr;
    decltype(&g_settings_schema_source_lookup) lookup = nullptr;
    decltype(&g_settings_schema_has_key) hasKey = nullptr;
    decltype(&g_settings_schema_unref) schemaUnref = nullptr;
    decltype(&g_settings_new_full) settingsNew = nullptr;
    decltype(&g_settings_get_boolean) getBoolean = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;  // GObject's, found through GIO
};

template <class Fn>
bool bind(SharedLibrary& library, Fn& fn, const char* name) {
    fn = library.symbol<Fn>(name);
    return fn != nullptr;
}

std::optional<bool> readDesktopMotion(SharedLibrary& gio) {
    SettingsApi a;
    if (!gio || !bind(gio, a.defaultSource, "g_settings_schema_source_get_default") ||
        !bind(gio, a.lookup, "g_settings_schema_source_lookup") ||
        !bind(gio, a.hasKey, "g_settings_schema_has_key") ||
        !bind(gio, a.schemaUnref, "g_settings_schema_unref") ||
        !bind(gio, a.settingsNew, "g_settings_new_full") ||
        !bind(gio, a.getBoolean, "g_settings_get_boolean") || !bind(gio, a.objectUnref, "g_object_unref"))
        return std::nullopt;
    GSettingsSchemaSource* source = a.defaultSource();  // not ours to free
    if (!source) return std::nullopt;
    GSettingsSchema* schema = a.lookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema) return std::nullopt;
    std::optional<bool> lessMotion;
    if (a.hasKey(schema, "enable-animations")) {
        GSettings* settings = a.settingsNew(schema, nullptr, nullptr);
        lessMotion = !a.getBoolean(settings, "enable-animations");
        a.objectUnref(settings);
    }
    a.schemaUnref(schema);
    return lessMotion;
}

}  // namespace

std::optional<bool> desktopWantsLessMotion() {
    // Kept open for the run: GLib keeps threads of its own in it.
    static SharedLibrary* const gio = new SharedLibrary(SharedLibrary::open("libgio-2.0.so.0"));
    static const std::optional<bool> read = readDesktopMotion(*gio);
    return read;
}

}  // namespace engine
