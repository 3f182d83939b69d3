// quorin-runtime/ui/platform/gtk/gtk_windows.cpp: the windows: creation and
// closing, the close button, sizes and the scale (GTK's and the desktop's text
// scale), the picture painted in `draw`, the title, the cursor, the theme hint
// and the window states.
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "quorin-runtime/ui/platform/cursor_names.h"
#include "quorin-runtime/ui/platform/gtk/gtk_backend.h"
#include "quorin-runtime/ui/platform/window_scale.h"

namespace quorin {
namespace {

GtkWin* window_of(void* self, PlatformWindowId id)
{
    return gtk_find_window(*static_cast<GtkBackend*>(self), id);
}

PhysicalSize physical_size(const GtkWin& w)
{
    return PhysicalSize{uint32_t(std::max(1, w.width * w.system_scale)),
                        uint32_t(std::max(1, w.height * w.system_scale))};
}

// The work area, in GTK's units, of the monitor that holds the window, or
// before it is shown the one under the pointer, where window managers place a
// new window; else the primary or the first monitor. 0 by 0 when the display
// tells none.
Size work_area(GtkWidget* window)
{
    GdkDisplay* display = gtk_widget_get_display(window);
    GdkMonitor* monitor = nullptr;
    if (GdkWindow* shown = gtk_widget_get_window(window))
        monitor = gdk_display_get_monitor_at_window(display, shown);
    if (!monitor) {
        GdkSeat* seat = gdk_display_get_default_seat(display);
        if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr) {
            int x = 0, y = 0;
            gdk_device_get_position(pointer, nullptr, &x, &y);
            monitor = gdk_display_get_monitor_at_point(display, x, y);
        }
    }
    if (!monitor)
        monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return Size{};
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return Size{double(area.width), double(area.height)};
}

// The host's logical size at the text scale, in GTK's units, no larger than
// the work area.
std::pair<int, int> fitted_units(double width, double height, double text_scale, Size area)
{
    const Size fitted = fit_work_area(
        Size{double(system_units(width, text_scale)), double(system_units(height, text_scale))},
        area);
    return {int(fitted.width), int(fitted.height)};
}

// The area's smallest size, which GTK turns into the hints the window manager
// keeps to: the host's logical one at the text scale, no larger than the work
// area.
void apply_min_size(GtkWin& w, double text_scale, Size area)
{
    if (!(w.min_width > 0.0) && !(w.min_height > 0.0))
        return;
    const auto [width, height] = fitted_units(w.min_width, w.min_height, text_scale, area);
    gtk_widget_set_size_request(w.area, w.min_width > 0.0 ? width : -1,
                                w.min_height > 0.0 ? height : -1);
}

// The window follows a new text scale at the same logical size: its area was
// `w.width` × `w.height` of GTK's units at `before`. A window that the user or
// the window manager fitted to the screen (maximized, full screen, tiled)
// keeps its place and size, and shows less at the new scale.
void keep_logical_size(GtkWin& w, double before, double now)
{
    const Size area = work_area(w.window);
    apply_min_size(w, now, area);
    GdkWindow* shown = gtk_widget_get_window(w.window);
    constexpr int fitted =
        GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED;
    if (shown && (gdk_window_get_state(shown) & fitted) != 0)
        return;
    const auto [width, height] = fitted_units(w.width / before, w.height / before, now, area);
    gtk_window_resize(GTK_WINDOW(w.window), width, height);
}

// Tells the host of a new physical size, once per change.
void report_size(GtkWin& w)
{
    const PhysicalSize size = physical_size(w);
    if (size == w.reported)
        return;
    w.reported = size;
    gtk_deliver_window_event(gtk_backend(), w.id, WindowResized{size.width, size.height});
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data)
{
    const GtkWin& w = *static_cast<GtkWin*>(data);
    gtk_deliver_window_event(gtk_backend(), w.id, CloseRequested{});
    return TRUE;  // the host decides whether it closes
}

void on_size_allocate(GtkWidget*, GdkRectangle* allocation, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    w.width = std::max(1, allocation->width);
    w.height = std::max(1, allocation->height);
    report_size(w);
}

void on_scale_factor(GObject*, GParamSpec*, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    const int scale = std::max(1, gtk_widget_get_scale_factor(w.window));
    if (scale == w.system_scale)
        return;
    w.system_scale = scale;
    gtk_deliver_window_event(gtk_backend(), w.id, ScaleChanged{gtk_window_scale(w)});
    if (gtk_find_window(gtk_backend(), w.id))
        report_size(w);
}

void paint_surface(const GtkWin& w, cairo_t* cr)
{
    if (!w.surface)
        return;
    cairo_set_source_surface(cr, w.surface, 0.0, 0.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
}

// GTK asks the area to draw: the host draws and presents, unless the picture
// only needs painting again or a nested call is running, when the last picture
// is painted and the host's frame waits until the call has returned.
gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    GtkBackend& b = gtk_backend();
    const PlatformWindowId id = w.id;
    if (gtk_holding_events(b)) {
        w.redraw_held = true;
        b.redraws_held = true;
    } else if (!w.paint_only || w.redraw_pending) {
        w.redraw_pending = false;
        b.drawing = id;
        gtk_deliver_window_event(b, id, RedrawRequested{});
        b.drawing = 0;
    }
    GtkWin* still = gtk_find_window(b, id);  // the handler may have closed it
    if (!still)
        return TRUE;
    still->paint_only = false;
    paint_surface(*still, cr);
    return TRUE;
}

void on_realize(GtkWidget*, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdk_window = gtk_widget_get_window(w.window);
    if (w.theme_hint && gdk_window && GDK_IS_X11_WINDOW(gdk_window))
        gdk_x11_window_set_theme_variant(
            gdk_window, const_cast<char*>(w.theme_hint == WindowTheme::dark ? "dark" : "light"));
#endif
    gtk_set_cursor(&gtk_backend(), w.id, w.cursor);
}

}  // namespace

WindowCreation gtk_create_window(void* self, const WindowAttributes& attributes)
{
    GtkBackend& b = *static_cast<GtkBackend*>(self);
    if (!b.initialized)
        return WindowCreation{0, "the window system's loop was not created"};
    auto owned = std::make_unique<GtkWin>();
    GtkWin& w = *owned;
    w.id = b.next_id++;
    w.theme_hint = attributes.theme;
    w.min_width = std::isfinite(attributes.min_width) ? attributes.min_width : 0.0;
    w.min_height = std::isfinite(attributes.min_height) ? attributes.min_height : 0.0;

    w.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    w.area = gtk_drawing_area_new();
    if (!w.window || !w.area)
        return WindowCreation{0, "GTK could not make the window"};
    gtk_window_set_title(GTK_WINDOW(w.window), attributes.title.c_str());
    // Sizes are logical, so the window opens as large as the text makes it.
    // The area's smallest size is the window's: GTK lays the window out at no
    // less.
    const Size area = work_area(w.window);
    std::tie(w.width, w.height) =
        fitted_units(attributes.width, attributes.height, b.text_scale, area);
    gtk_window_set_default_size(GTK_WINDOW(w.window), w.width, w.height);
    apply_min_size(w, b.text_scale, area);
    gtk_widget_set_can_focus(w.area, TRUE);
    gtk_container_add(GTK_CONTAINER(w.window), w.area);
    w.system_scale = std::max(1, gtk_widget_get_scale_factor(w.window));
    w.reported = physical_size(w);

    g_signal_connect(w.window, "delete-event", G_CALLBACK(on_delete), &w);
    g_signal_connect(w.window, "notify::scale-factor", G_CALLBACK(on_scale_factor), &w);
    g_signal_connect(w.window, "realize", G_CALLBACK(on_realize), &w);
    g_signal_connect(w.area, "size-allocate", G_CALLBACK(on_size_allocate), &w);
    g_signal_connect(w.area, "draw", G_CALLBACK(on_draw), &w);
    gtk_connect_input(w);
    gtk_create_ime(w);

    b.windows.emplace(w.id, std::move(owned));
    gtk_widget_show_all(w.window);
    gtk_widget_grab_focus(w.area);
    return WindowCreation{w.id, {}};
}

PlatformFailure gtk_check_surface(void* self, PlatformWindowId window)
{
    if (!window_of(self, window))
        return std::string("the window is gone");
    return std::nullopt;
}

void gtk_destroy_window(void* self, PlatformWindowId window)
{
    GtkBackend& b = *static_cast<GtkBackend*>(self);
    const auto it = b.windows.find(window);
    if (it == b.windows.end())
        return;
    std::unique_ptr<GtkWin> w = std::move(it->second);
    b.windows.erase(it);
    g_signal_handlers_disconnect_by_data(w->area, w.get());
    g_signal_handlers_disconnect_by_data(w->window, w.get());
    gtk_destroy_ime(*w);
    gtk_widget_destroy(w->window);
    if (w->surface)
        cairo_surface_destroy(w->surface);
}

double gtk_scale(void* self, PlatformWindowId window)
{
    const GtkWin* w = window_of(self, window);
    return w ? gtk_window_scale(*w) : 1.0;
}

PhysicalSize gtk_inner_size(void* self, PlatformWindowId window)
{
    const GtkWin* w = window_of(self, window);
    return w ? physical_size(*w) : PhysicalSize{};
}

bool gtk_is_maximized(void* self, PlatformWindowId window)
{
    const GtkWin* w = window_of(self, window);
    return w && gtk_window_is_maximized(GTK_WINDOW(w->window));
}

WindowTheme gtk_theme(void* self, PlatformWindowId window)
{
    const GtkWin* w = window_of(self, window);
    if (w && w->theme_hint)
        return *w->theme_hint;
    return gtk_system_theme();
}

void gtk_request_redraw(void* self, PlatformWindowId window)
{
    if (GtkWin* w = window_of(self, window)) {
        w->redraw_pending = true;
        gtk_widget_queue_draw(w->area);
    }
}

void gtk_set_title(void* self, PlatformWindowId window, std::string_view title)
{
    if (GtkWin* w = window_of(self, window))
        gtk_window_set_title(GTK_WINDOW(w->window), std::string(title).c_str());
}

void gtk_set_cursor(void* self, PlatformWindowId window, CursorKind cursor)
{
    GtkWin* w = window_of(self, window);
    if (!w)
        return;
    w->cursor = cursor < CursorKind::count ? cursor : CursorKind::default_arrow;
    GdkWindow* gdk_window = gtk_widget_get_window(w->area);
    if (!gdk_window)
        return;  // set on realize
    // A cursor theme may lack a shape: the default arrow stands in for it.
    GdkDisplay* display = gdk_window_get_display(gdk_window);
    GdkCursor* c = gdk_cursor_new_from_name(display, cursor_css_name(w->cursor));
    if (!c)
        c = gdk_cursor_new_from_name(display, cursor_css_name(CursorKind::default_arrow));
    gdk_window_set_cursor(gdk_window, c);
    if (c)
        g_object_unref(c);
}

void gtk_minimize(void* self, PlatformWindowId window)
{
    if (GtkWin* w = window_of(self, window))
        gtk_window_iconify(GTK_WINDOW(w->window));
}

void gtk_maximize(void* self, PlatformWindowId window)
{
    if (GtkWin* w = window_of(self, window))
        gtk_window_maximize(GTK_WINDOW(w->window));
}

void gtk_restore(void* self, PlatformWindowId window)
{
    if (GtkWin* w = window_of(self, window)) {
        gtk_window_deiconify(GTK_WINDOW(w->window));
        gtk_window_unmaximize(GTK_WINDOW(w->window));
    }
}

PlatformFailure gtk_present(void* self, PlatformWindowId window, const PixelBuffer& pixels)
{
    GtkBackend& b = *static_cast<GtkBackend*>(self);
    GtkWin* w = gtk_find_window(b, window);
    if (!w)
        return std::string("the window is gone");
    if (!pixels.data || pixels.width == 0 || pixels.height == 0 ||
        pixels.stride < size_t(pixels.width) * 4)
        return std::string("the picture is empty");
    const int width = int(pixels.width), height = int(pixels.height);
    if (!w->surface || cairo_image_surface_get_width(w->surface) != width ||
        cairo_image_surface_get_height(w->surface) != height) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            const std::string reason = cairo_status_to_string(cairo_surface_status(s));
            cairo_surface_destroy(s);
            return reason;
        }
        if (w->surface)
            cairo_surface_destroy(w->surface);
        w->surface = s;
    }
    cairo_surface_flush(w->surface);
    uint8_t* to = cairo_image_surface_get_data(w->surface);
    const size_t to_stride = size_t(cairo_image_surface_get_stride(w->surface));
    for (int y = 0; y < height; ++y)
        std::memcpy(to + size_t(y) * to_stride, pixels.data + size_t(y) * pixels.stride,
                    size_t(width) * 4);
    cairo_surface_mark_dirty(w->surface);
    // The area draws in GTK's units.
    cairo_surface_set_device_scale(w->surface, w->system_scale, w->system_scale);
    if (b.drawing != window) {
        // Shown outside a draw: paint it without asking the host again.
        if (!w->redraw_pending)
            w->paint_only = true;
        gtk_widget_queue_draw(w->area);
    }
    return std::nullopt;
}

double gtk_window_scale(const GtkWin& w)
{
    return window_scale(w.system_scale, gtk_backend().text_scale);
}

void gtk_follow_text_scale(GtkBackend& b)
{
    const double now = gtk_text_scale();
    if (now == b.text_scale)
        return;
    const double before = std::exchange(b.text_scale, now);
    // The host may close windows while it takes an event.
    std::vector<PlatformWindowId> ids;
    for (const auto& [id, w] : b.windows)
        ids.push_back(id);
    for (const PlatformWindowId id : ids) {
        if (GtkWin* w = gtk_find_window(b, id)) {
            keep_logical_size(*w, before, now);
            gtk_deliver_window_event(b, id, ScaleChanged{gtk_window_scale(*w)});
        }
    }
}

}  // namespace quorin
