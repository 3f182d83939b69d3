// quorin-runtime/ui/platform/gtk/gtk_portal.cpp: the desktop's light or dark
// preference as the settings portal announces it on the session bus (the
// org.freedesktop.appearance namespace's color-scheme), which GTK 3 itself
// doesn't read. The scheme is read once when the loop is made, before the first
// window asks for its theme, and then followed through the portal's
// SettingChanged signal, which GDBus delivers on the UI thread's main context.
//
// Nothing here starts a bus: without one announced (DBUS_SESSION_BUS_ADDRESS,
// or the bus socket in XDG_RUNTIME_DIR), GLib would launch a bus of its own for
// the display, which outlives the program. A desktop without a portal, or one
// that has no preference, leaves the choice to GTK's settings.
#include <gio/gio.h>

#include <string>

#include "quorin-runtime/ui/platform/gtk/gtk_backend.h"

namespace quorin {
namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* settings_interface = "org.freedesktop.portal.Settings";
constexpr const char* appearance_namespace = "org.freedesktop.appearance";
constexpr const char* scheme_key = "color-scheme";
// A running portal answers at once; one that D-Bus starts on demand within a
// second. The program doesn't wait longer for its first window.
constexpr int read_timeout_ms = 1000;

bool session_bus_announced()
{
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    const std::string socket = std::string(runtime) + "/bus";
    return g_file_test(socket.c_str(), G_FILE_TEST_EXISTS);
}

// The scheme by one of the portal's two read methods: ReadOne answers the
// value, the older Read the value inside one more variant. Nothing when the
// call fails (no portal, no such method, no such setting).
std::optional<PortalScheme> read_scheme(GDBusConnection* bus, const char* method)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, portal_name, portal_path, settings_interface, method,
        g_variant_new("(ss)", appearance_namespace, scheme_key), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, read_timeout_ms, nullptr, &error);
    if (!reply) {
        g_error_free(error);
        return std::nullopt;
    }
    GVariant* value = g_variant_get_child_value(reply, 0);
    const PortalScheme scheme = portal_scheme_of(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return scheme;
}

// SettingChanged (namespace, key, value).
void on_setting_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                        GVariant* parameters, gpointer)
{
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)")))
        return;
    const gchar* space = nullptr;
    const gchar* key = nullptr;
    GVariant* value = nullptr;
    g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
    const bool ours =
        g_strcmp0(space, appearance_namespace) == 0 && g_strcmp0(key, scheme_key) == 0;
    const PortalScheme scheme = ours ? portal_scheme_of(value) : PortalScheme::none;
    g_variant_unref(value);
    GtkBackend& b = gtk_backend();
    if (!ours || scheme == b.portal_scheme)
        return;
    b.portal_scheme = scheme;
    gtk_deliver_system_theme(b);
}

}  // namespace

PortalScheme portal_scheme_of(GVariant* value)
{
    GVariant* v = g_variant_ref(value);
    while (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(v);
        g_variant_unref(v);
        v = inner;
    }
    PortalScheme scheme = PortalScheme::none;
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) {
        const guint32 n = g_variant_get_uint32(v);
        scheme = n == 1 ? PortalScheme::dark : n == 2 ? PortalScheme::light : PortalScheme::none;
    }
    g_variant_unref(v);
    return scheme;
}

void gtk_follow_portal(GtkBackend& b)
{
    if (b.session_bus || !session_bus_announced())
        return;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_error_free(error);
        return;
    }
    b.session_bus = bus;  // kept for the process's life, as GLib keeps it anyway
    // Subscribed before the read, so that no change between the two is missed.
    g_dbus_connection_signal_subscribe(bus, portal_name, settings_interface, "SettingChanged",
                                       portal_path, appearance_namespace, G_DBUS_SIGNAL_FLAGS_NONE,
                                       on_setting_changed, nullptr, nullptr);
    std::optional<PortalScheme> scheme = read_scheme(bus, "ReadOne");
    if (!scheme)
        scheme = read_scheme(bus, "Read");
    if (scheme)
        b.portal_scheme = *scheme;
}

}  // namespace quorin
