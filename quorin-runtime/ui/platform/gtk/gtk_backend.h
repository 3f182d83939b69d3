// quorin-runtime/ui/platform/gtk/gtk_backend.h: the GTK 3 backend's state and
// the pieces its files share. One GtkWindow with one GtkDrawingArea per window,
// and only our own drawing in it: the host's picture is copied into an ARGB32
// surface per window and painted when GTK asks the area to draw.
//
// Three kinds of pixel meet here. GTK's units (its logical pixels) are what its
// sizes, allocations and event positions count in; its whole-number scale
// (1, or 2 on a screen it doubles) turns them into physical pixels, which the
// host's sizes, pictures and pointer positions count in. The host's logical
// pixels are physical ones over the window's scale, which is GTK's scale times
// the desktop's text scale (window_scale.h): one logical pixel is `text_scale`
// of GTK's units.
//
// Everything here runs on the UI thread except the waker, which reaches the
// loop through GtkWakeState only.
#pragma once
#include <gtk/gtk.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "quorin-runtime/ui/platform/ime_filter.h"
#include "quorin-runtime/ui/platform/platform.h"

namespace quorin {

// What wakers share with the loop; it outlives the loop while a waker holds it.
struct GtkWakeState {
    std::mutex mutex;
    bool alive = false;  // a run is going on
    std::atomic<bool> pending{false};
};

struct GtkWin {
    PlatformWindowId id = 0;
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    cairo_surface_t* surface = nullptr;  // the last picture, physical pixels
    std::optional<WindowTheme> theme_hint;
    int system_scale = 1;       // GTK's: physical pixels per unit of GTK's
    int width = 1, height = 1;  // the area's size in GTK's units
    // The smallest size the host asked for, in its logical pixels; 0 leaves
    // that side to the window system.
    double min_width = 0.0, min_height = 0.0;
    PhysicalSize reported;        // the last size the host was told
    bool redraw_pending = false;  // the host asked for a RedrawRequested
    bool paint_only = false;      // a picture came outside a draw: paint it
    bool redraw_held = false;     // a draw was answered while events were held
    CursorKind cursor = CursorKind::default_arrow;
    std::optional<std::pair<double, double>> pointer;  // the last position sent, physical
    double pinch_scale = 1.0;                          // the gesture's scale at its previous event
    // The window's input method: focused while the host allows it and the
    // window has the keyboard focus.
    GtkIMContext* im = nullptr;
    bool ime_allowed = false;
    bool has_focus = false;
    ImeKeyFilter key_filter;
    // What the input method reported while it filtered a key, handed to the
    // host once the filter has returned.
    std::vector<WindowEvent> filter_events;
};

// The settings portal's colour scheme: no preference (or no portal), dark or
// light.
enum class PortalScheme : uint8_t { none, dark, light };

struct GtkBackend {
    bool initialized = false;
    // The session bus while the settings portal is followed; null without one.
    GDBusConnection* session_bus = nullptr;
    PortalScheme portal_scheme = PortalScheme::none;
    // The desktop's text scale, read when the loop is made and followed.
    double text_scale = 1.0;
    GMainLoop* main_loop = nullptr;
    const LoopHandler* handler = nullptr;
    bool exit_asked = false;
    GSource* loop_source = nullptr;  // "resumed", wake-ups, deferred events
    GSource* idle_source = nullptr;  // "about to wait", at a low priority
    bool resumed_due = false;
    bool idle_due = false;  // events went to the handler since "about to wait"
    // The handler is running: GTK can emit signals from inside our own calls
    // (a window shown is sized at once), and the handler is never re-entered.
    int dispatching = 0;
    std::shared_ptr<GtkWakeState> wake = std::make_shared<GtkWakeState>();
    std::map<PlatformWindowId, std::unique_ptr<GtkWin>> windows;
    PlatformWindowId next_id = 1;
    // Events that came while they were held, delivered in order afterwards.
    std::deque<LoopEvent> deferred;
    bool redraws_held = false;     // some window's redraw_held is set
    PlatformWindowId drawing = 0;  // the window whose draw is being answered
    // Keys down now, by hardware code: GTK doesn't flag repetitions.
    std::set<uint16_t> held_keys;
    ModifiersChanged modifiers;  // as last told to the host
};

GtkBackend& gtk_backend();
GtkWin* gtk_find_window(GtkBackend& b, PlatformWindowId id);

// Hands the event to the host's handler, or holds it back while the handler
// runs or a nested call is going on.
void gtk_deliver(GtkBackend& b, const LoopEvent& event);
// Whether events must wait now.
bool gtk_holding_events(const GtkBackend& b);
void gtk_deliver_window_event(GtkBackend& b, PlatformWindowId window, const WindowEvent& event);

// The system's light or dark setting: the settings portal's colour scheme
// when it states one, else GTK's own settings (the theme's name, the
// preference for a dark variant).
WindowTheme gtk_system_theme();
// Tells every window that follows the system of its theme now.
void gtk_deliver_system_theme(GtkBackend& b);

// The desktop's text scale: the resolution at which GTK sets its own text in
// its units, before its whole-number scale (the screen's resolution, which is
// the desktop's font resolution, its unscaled one where the desktop doubles
// windows, times GDK_DPI_SCALE), over 96 dpi and kept within 0.5 to 4; 1 where
// GTK has none.
double gtk_text_scale();
// Takes the desktop's text scale anew; when it changed, every window keeps its
// logical size (unless it is maximized, full-screen or tiled) and is told its
// new scale.
void gtk_follow_text_scale(GtkBackend& b);
// The window's scale: GTK's times the desktop's text scale.
double gtk_window_scale(const GtkWin& w);

// ---- The settings portal (gtk_portal.cpp) ----
// Reads the portal's colour scheme once and follows its changes, when the
// desktop announces a session bus; without one, or without a portal on it,
// the scheme stays "none".
void gtk_follow_portal(GtkBackend& b);
// The scheme of a value of org.freedesktop.appearance color-scheme, variants
// inside variants unwrapped: 1 dark, 2 light; anything else none.
PortalScheme portal_scheme_of(GVariant* value);

// Connects the window's input signals (gtk_input.cpp).
void gtk_connect_input(GtkWin& w);

// ---- The input method (gtk_ime.cpp) ----
void gtk_create_ime(GtkWin& w);
void gtk_destroy_ime(GtkWin& w);
// The window gained or lost the keyboard focus.
void gtk_ime_window_focus(GtkWin& w, bool focused);
// Sends a key event through the input method while the host allows it. False
// when the key goes no further; otherwise `key` is delivered, its text
// replaced by what the key committed. Events the input method reported on the
// way are delivered before it answers, so the window may be gone then.
bool gtk_ime_filter_key(GtkWin& w, GdkEventKey* event, KeyInput& key);

// ---- Window operations (gtk_windows.cpp) ----
WindowCreation gtk_create_window(void* self, const WindowAttributes& attributes);
PlatformFailure gtk_check_surface(void* self, PlatformWindowId window);
void gtk_destroy_window(void* self, PlatformWindowId window);
double gtk_scale(void* self, PlatformWindowId window);
PhysicalSize gtk_inner_size(void* self, PlatformWindowId window);
bool gtk_is_maximized(void* self, PlatformWindowId window);
WindowTheme gtk_theme(void* self, PlatformWindowId window);
void gtk_request_redraw(void* self, PlatformWindowId window);
void gtk_set_title(void* self, PlatformWindowId window, std::string_view title);
void gtk_set_cursor(void* self, PlatformWindowId window, CursorKind cursor);
void gtk_set_ime_allowed(void* self, PlatformWindowId window, bool allowed);
void gtk_set_ime_cursor_area(void* self, PlatformWindowId window, Rect area);
void gtk_minimize(void* self, PlatformWindowId window);
void gtk_maximize(void* self, PlatformWindowId window);
void gtk_restore(void* self, PlatformWindowId window);
PlatformFailure gtk_present(void* self, PlatformWindowId window, const PixelBuffer& pixels);

// ---- The clipboard and the file dialogs (gtk_services.cpp) ----
std::optional<std::string> gtk_clipboard_text(void* self);
void gtk_set_clipboard_text(void* self, std::string_view text);
std::optional<std::string> gtk_file_dialog(void* self, const FileDialogRequest& request);

}  // namespace quorin
