#include "platform/services/DesktopMotion.h"

#include <gio/gio.h>

namespace engine {
namespace {

std::optional<bool> readDesktopMotion() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();  // not ours to free
    if (!source) return std::nullopt;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema) return std::nullopt;
    std::optional<bool> lessMotion;
    if (g_settings_schema_has_key(schema, "enable-animations")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        lessMotion = !g_settings_get_boolean(settings, "enable-animations");
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return lessMotion;
}

}  // namespace

std::optional<bool> desktopWantsLessMotion() {
    static const std::optional<bool> read = readDesktopMotion();
    return read;
}

}  // namespace engine
