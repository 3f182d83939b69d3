// quorin-runtime/ui/platform/platform.h: the seam between the host and a window
// system. The host runs its event loop, opens and draws its windows, and reaches
// the clipboard and the file dialogs only through this interface; no type of a
// window library appears in it. A backend fills a table of operations: GTK 3
// for the program, and the fake of fake_platform.h, which records every call,
// for the tests. The script mode uses no backend at all.
//
// Everything here runs on the UI thread, the thread that created the loop,
// except the waker, which any thread may call.
//
// The loop calls the host's one handler for every window event, for each
// wake-up that a waker posts, once when it has started ("resumed"), and each
// time it has no more events queued ("about to wait"); the handler sets the
// control flow before it returns. Windows are told apart by the backend's ids;
// sizes given to the backend are logical pixels, sizes it reports are physical.
//
// A failing operation answers a PlatformFailure: nothing on success, else the
// reason in the library's words, which the host prints after its own prefix.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/cursor_kind.h"
#include "quorin-runtime/ui/platform/platform_event.h"
#include "quorin-runtime/ui/rect.h"

namespace quorin {

using PlatformFailure = std::optional<std::string>;

// What the loop hands the handler.
enum class LoopEventKind : uint8_t {
    window_event,   // `window` and `event` tell which and what
    wake_up,        // a waker was called
    resumed,        // the loop has started
    about_to_wait,  // no more events are queued
};

struct LoopEvent {
    LoopEventKind kind = LoopEventKind::about_to_wait;
    PlatformWindowId window = 0;  // window events only
    WindowEvent event;            // window events only
};

using LoopHandler = std::function<void(const LoopEvent&)>;

// A point in time of the system's monotonic clock.
using MonotonicTime = std::chrono::steady_clock::time_point;

// How the loop waits once the handler has seen "about to wait": until the next
// event, or until the next event or the given time, whichever comes first.
struct ControlFlow {
    bool wait_until = false;
    MonotonicTime deadline{};  // when wait_until is set
};

// Wakes the loop once, from any thread: the handler then sees a wake-up. False
// once the loop has ended.
using PlatformWaker = std::function<bool()>;

struct WindowAttributes {
    std::string title;
    double width = 1.0, height = 1.0;  // the client area, logical pixels
    std::optional<WindowTheme> theme;  // absent: the system's choice
    // The smallest client area the user can size the window to, logical
    // pixels; 0 leaves that side to the window system.
    double min_width = 0.0, min_height = 0.0;
};

struct PhysicalSize {
    uint32_t width = 0, height = 0;
    bool operator==(const PhysicalSize&) const = default;
};

// A window-sized picture in cairo's ARGB32: premultiplied, one native-endian
// 32-bit word per pixel with alpha in the high byte, rows `stride` bytes apart.
struct PixelBuffer {
    const uint8_t* data = nullptr;
    uint32_t width = 0, height = 0;  // physical pixels
    size_t stride = 0;               // bytes, at least width * 4
};

// Either a window or the reason none was made.
struct WindowCreation {
    PlatformWindowId window = 0;  // 0 when refused
    std::string reason;
};

struct FileFilter {
    std::string name;                     // shown to the user
    std::vector<std::string> extensions;  // without dots
};

struct FileDialogRequest {
    bool save = false;  // a save dialog, else one to open an existing file
    std::optional<std::string> title;
    std::optional<FileFilter> filter;
    std::optional<std::string> proposed_name;  // a save dialog's
    std::optional<std::string> folder;         // where it starts; absent: the dialog's choice
};

// One backend's operations. `self` is the backend's own state.
struct PlatformOps {
    // ---- The event loop ----
    PlatformFailure (*create_loop)(void* self);
    // Runs until exit is asked for or the loop fails; answers the failure.
    PlatformFailure (*run)(void* self, const LoopHandler& handler);
    void (*set_control_flow)(void* self, ControlFlow flow);
    void (*exit)(void* self);
    PlatformWaker (*waker)(void* self);

    // ---- Windows ----
    WindowCreation (*create_window)(void* self, const WindowAttributes& attributes);
    // Whether the window can be drawn to; a window that can't is destroyed by
    // the host.
    PlatformFailure (*check_surface)(void* self, PlatformWindowId window);
    void (*destroy_window)(void* self, PlatformWindowId window);
    double (*scale)(void* self, PlatformWindowId window);
    PhysicalSize (*inner_size)(void* self, PlatformWindowId window);
    bool (*is_maximized)(void* self, PlatformWindowId window);
    WindowTheme (*theme)(void* self, PlatformWindowId window);
    void (*request_redraw)(void* self, PlatformWindowId window);
    void (*set_title)(void* self, PlatformWindowId window, std::string_view title);
    void (*set_cursor)(void* self, PlatformWindowId window, CursorKind cursor);
    void (*set_ime_allowed)(void* self, PlatformWindowId window, bool allowed);
    void (*set_ime_cursor_area)(void* self, PlatformWindowId window, Rect area);
    void (*minimize)(void* self, PlatformWindowId window);
    void (*maximize)(void* self, PlatformWindowId window);
    void (*restore)(void* self, PlatformWindowId window);
    PlatformFailure (*present)(void* self, PlatformWindowId window, const PixelBuffer& pixels);

    // ---- Clipboard and dialogs ----
    std::optional<std::string> (*clipboard_text)(void* self);
    void (*set_clipboard_text)(void* self, std::string_view text);
    std::optional<std::string> (*file_dialog)(void* self, const FileDialogRequest& request);
};

// A backend: its operations and its state, which outlives every use of it.
struct Platform {
    const PlatformOps* ops = nullptr;
    void* self = nullptr;
};

// ---- The event loop ----

// Prepares the loop (and, for a real window system, connects to it): nothing,
// or why the window system can't be used.
PlatformFailure platform_create_loop(Platform& p);
// Runs the loop with the host's handler until platform_exit or a failure of the
// loop, which it answers.
PlatformFailure platform_run(Platform& p, const LoopHandler& handler);
void platform_set_control_flow(Platform& p, ControlFlow flow);
// The loop ends once the handler returns.
void platform_exit(Platform& p);
PlatformWaker platform_waker(Platform& p);

// ---- Windows ----

// Opens a window with the title, its client area's logical size and the theme;
// a backend may open it smaller where the screen has no room for it.
WindowCreation platform_create_window(Platform& p, const WindowAttributes& attributes);
PlatformFailure platform_check_surface(Platform& p, PlatformWindowId window);
// Closes the window; its id is never used again.
void platform_destroy_window(Platform& p, PlatformWindowId window);
// Physical pixels per logical pixel; 1.0 for a window that is gone. The
// desktop's text size is part of it (window_scale.h), so a window and all it
// shows grow with the text; a change of either comes as ScaleChanged.
double platform_window_scale(Platform& p, PlatformWindowId window);
// The client area in physical pixels; 0 by 0 for a window that is gone.
PhysicalSize platform_window_inner_size(Platform& p, PlatformWindowId window);
bool platform_window_is_maximized(Platform& p, PlatformWindowId window);
WindowTheme platform_window_theme(Platform& p, PlatformWindowId window);
// Asks for a RedrawRequested event of the window.
void platform_request_redraw(Platform& p, PlatformWindowId window);
void platform_set_title(Platform& p, PlatformWindowId window, std::string_view title);
void platform_set_cursor(Platform& p, PlatformWindowId window, CursorKind cursor);
void platform_set_ime_allowed(Platform& p, PlatformWindowId window, bool allowed);
// Where the input method places its candidate window: logical pixels of the
// client area.
void platform_set_ime_cursor_area(Platform& p, PlatformWindowId window, Rect area);
void platform_minimize(Platform& p, PlatformWindowId window);
void platform_maximize(Platform& p, PlatformWindowId window);
void platform_restore(Platform& p, PlatformWindowId window);
// Shows the picture in the window. A failure means the picture was not shown.
PlatformFailure platform_present(Platform& p, PlatformWindowId window, const PixelBuffer& pixels);

// ---- Clipboard and dialogs ----

// The clipboard's plain text; nothing when it holds none or can't be read.
std::optional<std::string> platform_clipboard_text(Platform& p);
void platform_set_clipboard_text(Platform& p, std::string_view text);
// Shows a modal dialog; the chosen path, or nothing when the user cancelled.
std::optional<std::string> platform_file_dialog(Platform& p, const FileDialogRequest& request);

// ---- The calling thread's platform ----

// The backend that builtins without a host at hand (the file dialog, the
// clipboard) use on this thread: set by the interactive event loop, and by
// tests. Null while none is set.
Platform* thread_platform();
void set_thread_platform(Platform* p);

}  // namespace quorin
