#include "platform/services/DesktopMotion.h"

#include <gio/gio.h>

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace engine {
namespace {

// GIO's settings calls, opened with the library when the setting is first asked for, so that a start
// does not load GLib for it (libnotify, its other user, is opened the same way).
struct SettingsApi {
    decltype(&g_settings_schema_source_get_default) sourceDefault = nullptr;
    decltype(&g_settings_schema_source_lookup) lookup = nullptr;
    decltype(&g_settings_schema_has_key) hasKey = nullptr;
    decltype(&g_settings_new_full) settingsNew = nullptr;
    decltype(&g_settings_get_boolean) getBoolean = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_settings_schema_unref) schemaUnref = nullptr;

    bool bind(SharedLibrary& lib) {
        sourceDefault = lib.symbol<decltype(sourceDefault)>("g_settings_schema_source_get_default");
        lookup = lib.symbol<decltype(lookup)>("g_settings_schema_source_lookup");
        hasKey = lib.symbol<decltype(hasKey)>("g_settings_schema_has_key");
        settingsNew = lib.symbol<decltype(settingsNew)>("g_settings_new_full");
        getBoolean = lib.symbol<decltype(getBoolean)>("g_settings_get_boolean");
        objectUnref = lib.symbol<decltype(objectUnref)>("g_object_unref");
        schemaUnref = lib.symbol<decltype(schemaUnref)>("g_settings_schema_unref");
        return sourceDefault && lookup && hasKey && settingsNew && getBoolean && objectUnref && schemaUnref;
    }
};

std::optional<bool> readDesktopMotion(const SettingsApi& gio) {
    GSettingsSchemaSource* source = gio.sourceDefault();  // not ours to free
    if (!source) return std::nullopt;
    GSettingsSchema* schema = gio.lookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema) return std::nullopt;
    std::optional<bool> lessMotion;
    if (gio.hasKey(schema, "enable-animations")) {
        GSettings* settings = gio.settingsNew(schema, nullptr, nullptr);
        lessMotion = !gio.getBoolean(settings, "enable-animations");
        gio.objectUnref(settings);
    }
    gio.schemaUnref(schema);
    return lessMotion;
}

std::optional<bool> readDesktopMotion() {
    // Kept open for the run: GLib may keep threads of its own in it.
    static SharedLibrary* const library = new SharedLibrary(SharedLibrary::open("libgio-2.0.so.0"));
    SettingsApi gio;
    if (!*library || !gio.bind(*library)) {
        logDebug("Desktop motion setting not read: " + library->error());
        return std::nullopt;
    }
    return readDesktopMotion(gio);
}

}  // namespace

std::optional<bool> desktopWantsLessMotion() {
    static const std::optional<bool> read = readDesktopMotion();
    return read;
}

}  // namespace engine
