// quorin-runtime/ui/platform/gtk/gtk_loop.cpp: the event loop over GLib's main
// context, the waker, the nested-call deferral, the theme and text-size
// settings, and the backend's table of operations.
//
// Two sources of our own drive the handler. The loop source, at the default
// priority, delivers "resumed", the events held back during a nested call and
// the wake-ups. The idle source, at a priority below GTK's input and redraws,
// delivers "about to wait" once the events queued have been handled; a wait
// with a deadline sets its ready time, so nothing polls while the host sleeps.
#include <glib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>

#include "quorin-runtime/ui/platform/gtk/gtk_backend.h"
#include "quorin-runtime/ui/platform/nested_call.h"
#include "quorin-runtime/ui/platform/system_platform.h"
#include "quorin-runtime/ui/platform/window_scale.h"

namespace quorin {
namespace {

struct LoopSource {
    GSource base;
    bool idle = false;  // the "about to wait" source, else the loop source
};

bool loop_source_ready(const LoopSource* s)
{
    GtkBackend& b = gtk_backend();
    if (gtk_holding_events(b))
        return false;
    if (s->idle)
        return b.idle_due;
    return b.resumed_due || !b.deferred.empty() || b.redraws_held || b.wake->pending.load();
}

gboolean source_prepare(GSource* source, gint* timeout)
{
    *timeout = -1;
    return loop_source_ready(reinterpret_cast<LoopSource*>(source));
}

gboolean source_check(GSource* source)
{
    return loop_source_ready(reinterpret_cast<LoopSource*>(source));
}

void after_handler(GtkBackend& b)
{
    if (b.exit_asked && b.main_loop)
        g_main_loop_quit(b.main_loop);
}

void dispatch_idle(GtkBackend& b, GSource* source)
{
    g_source_set_ready_time(source, -1);
    if (gtk_holding_events(b) || !b.handler) {
        b.idle_due = true;  // once the call has returned
        return;
    }
    b.idle_due = false;
    ++b.dispatching;
    (*b.handler)(LoopEvent{LoopEventKind::about_to_wait, 0, {}});
    --b.dispatching;
    after_handler(b);
}

void dispatch_loop(GtkBackend& b)
{
    if (gtk_holding_events(b) || !b.handler)
        return;
    if (b.resumed_due) {
        b.resumed_due = false;
        gtk_deliver(b, LoopEvent{LoopEventKind::resumed, 0, {}});
    }
    while (!b.deferred.empty() && !gtk_holding_events(b) && !b.exit_asked) {
        const LoopEvent e = b.deferred.front();
        b.deferred.pop_front();
        gtk_deliver(b, e);
    }
    b.redraws_held = false;
    for (auto& [id, w] : b.windows) {
        if (w->redraw_held) {
            w->redraw_held = false;
            w->redraw_pending = true;
            gtk_widget_queue_draw(w->area);
        }
    }
    if (b.wake->pending.exchange(false))
        gtk_deliver(b, LoopEvent{LoopEventKind::wake_up, 0, {}});
}

gboolean source_dispatch(GSource* source, GSourceFunc, gpointer)
{
    GtkBackend& b = gtk_backend();
    if (reinterpret_cast<LoopSource*>(source)->idle)
        dispatch_idle(b, source);
    else
        dispatch_loop(b);
    return G_SOURCE_CONTINUE;
}

GSourceFuncs source_funcs = {source_prepare, source_check, source_dispatch,
                             nullptr,        nullptr,      nullptr};

GSource* add_source(bool idle, int priority)
{
    GSource* s = g_source_new(&source_funcs, sizeof(LoopSource));
    reinterpret_cast<LoopSource*>(s)->idle = idle;
    g_source_set_priority(s, priority);
    g_source_attach(s, nullptr);
    return s;
}

void remove_source(GSource*& s)
{
    if (!s)
        return;
    g_source_destroy(s);
    g_source_unref(s);
    s = nullptr;
}

void theme_setting_changed(GObject*, GParamSpec*, gpointer)
{
    gtk_deliver_system_theme(gtk_backend());
}

// GTK tells of a new font resolution twice, the screen's resolution first and
// then its setting; the second finds the scale already taken.
void text_scale_changed(GObject*, GParamSpec*, gpointer)
{
    gtk_follow_text_scale(gtk_backend());
}

// ---- The loop's operations ----

PlatformFailure gtk_create_loop(void* self)
{
    GtkBackend& b = *static_cast<GtkBackend*>(self);
    if (b.initialized)
        return std::nullopt;
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            return std::string("cannot open display");
        return "cannot open display " + std::string(display);
    }
    b.initialized = true;
    GtkSettings* settings = gtk_settings_get_default();
    if (settings) {
        g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(theme_setting_changed),
                         nullptr);
        g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme",
                         G_CALLBACK(theme_setting_changed), nullptr);
        g_signal_connect(settings, "notify::gtk-xft-dpi", G_CALLBACK(text_scale_changed), nullptr);
    }
    if (GdkScreen* screen = gdk_screen_get_default())
        g_signal_connect(screen, "notify::resolution", G_CALLBACK(text_scale_changed), nullptr);
    b.text_scale = gtk_text_scale();
    gtk_follow_portal(b);
    return std::nullopt;
}

PlatformFailure gtk_run(void* self, const LoopHandler& handler)
{
    GtkBackend& b = *static_cast<GtkBackend*>(self);
    if (!b.initialized)
        return std::string("the window system's loop was not created");
    b.handler = &handler;
    b.exit_asked = false;
    b.resumed_due = true;
    b.idle_due = false;
    {
        std::lock_guard lock(b.wake->mutex);
        b.wake->alive = true;
    }
    b.loop_source = add_source(false, G_PRIORITY_DEFAULT);
    b.idle_source = add_source(true, G_PRIORITY_LOW);
    b.main_loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(b.main_loop);

    {
        std::lock_guard lock(b.wake->mutex);
        b.wake->alive = false;
    }
    g_main_loop_unref(b.main_loop);
    b.main_loop = nullptr;
    remove_source(b.loop_source);
    remove_source(b.idle_source);
    b.handler = nullptr;
    b.deferred.clear();
    return std::nullopt;
}

void gtk_set_control_flow(void* self, ControlFlow flow)
{
    GtkBackend& b = *static_cast<GtkBackend*>(self);
    if (!b.idle_source)
        return;
    if (!flow.wait_until) {
        g_source_set_ready_time(b.idle_source, -1);
        return;
    }
    // The deadline on GLib's monotonic clock, rounded up so that the host never
    // wakes a little before its own time and asks again.
    const auto left = flow.deadline - std::chrono::steady_clock::now();
    const int64_t micros =
        std::max<int64_t>(0, std::chrono::ceil<std::chrono::microseconds>(left).count() + 1);
    g_source_set_ready_time(b.idle_source, g_get_monotonic_time() + micros);
}

void gtk_exit(void* self)
{
    GtkBackend& b = *static_cast<GtkBackend*>(self);
    b.exit_asked = true;
    if (b.main_loop)
        g_main_loop_quit(b.main_loop);
}

PlatformWaker gtk_waker(void* self)
{
    std::shared_ptr<GtkWakeState> wake = static_cast<GtkBackend*>(self)->wake;
    return [wake] {
        std::lock_guard lock(wake->mutex);
        if (!wake->alive)
            return false;
        wake->pending.store(true);
        g_main_context_wakeup(nullptr);
        return true;
    };
}

constexpr PlatformOps gtk_ops = {
    gtk_create_loop,
    gtk_run,
    gtk_set_control_flow,
    gtk_exit,
    gtk_waker,
    gtk_create_window,
    gtk_check_surface,
    gtk_destroy_window,
    gtk_scale,
    gtk_inner_size,
    gtk_is_maximized,
    gtk_theme,
    gtk_request_redraw,
    gtk_set_title,
    gtk_set_cursor,
    gtk_set_ime_allowed,
    gtk_set_ime_cursor_area,
    gtk_minimize,
    gtk_maximize,
    gtk_restore,
    gtk_present,
    gtk_clipboard_text,
    gtk_set_clipboard_text,
    gtk_file_dialog,
};

}  // namespace

GtkBackend& gtk_backend()
{
    static GtkBackend b;
    return b;
}

GtkWin* gtk_find_window(GtkBackend& b, PlatformWindowId id)
{
    const auto it = b.windows.find(id);
    return it == b.windows.end() ? nullptr : it->second.get();
}

void gtk_deliver(GtkBackend& b, const LoopEvent& event)
{
    if (!b.handler || b.exit_asked)
        return;
    if (gtk_holding_events(b)) {
        b.deferred.push_back(event);
        return;
    }
    ++b.dispatching;
    (*b.handler)(event);
    --b.dispatching;
    b.idle_due = true;
    after_handler(b);
}

bool gtk_holding_events(const GtkBackend& b)
{
    return b.dispatching > 0 || inside_nested_system_call();
}

void gtk_deliver_window_event(GtkBackend& b, PlatformWindowId window, const WindowEvent& event)
{
    gtk_deliver(b, LoopEvent{LoopEventKind::window_event, window, event});
}

WindowTheme gtk_system_theme()
{
    switch (gtk_backend().portal_scheme) {
    case PortalScheme::dark:
        return WindowTheme::dark;
    case PortalScheme::light:
        return WindowTheme::light;
    case PortalScheme::none:
        break;
    }
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings)
        return WindowTheme::light;
    gboolean prefer_dark = FALSE;
    gchar* name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
                 &name, nullptr);
    std::string theme = name ? name : "";
    g_free(name);
    std::transform(theme.begin(), theme.end(), theme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return prefer_dark || theme.find("dark") != std::string::npos ? WindowTheme::dark
                                                                  : WindowTheme::light;
}

void gtk_deliver_system_theme(GtkBackend& b)
{
    const WindowTheme theme = gtk_system_theme();
    std::vector<PlatformWindowId> ids;
    for (const auto& [id, w] : b.windows) {
        if (!w->theme_hint)
            ids.push_back(id);
    }
    for (const PlatformWindowId id : ids)
        gtk_deliver_window_event(b, id, ThemeChanged{theme});
}

double gtk_text_scale()
{
    // Not gtk-xft-dpi itself: where the user fixes GDK_SCALE, GTK keeps the
    // desktop's doubled setting there and leaves its correction to
    // GDK_DPI_SCALE, which only the screen's resolution includes. That is what
    // GTK sets its own labels at, so the program's text matches theirs.
    GdkScreen* screen = gdk_screen_get_default();
    return desktop_text_scale(screen ? gdk_screen_get_resolution(screen) : 0.0);
}

Platform system_platform()
{
    return Platform{&gtk_ops, &gtk_backend()};
}

}  // namespace quorin
