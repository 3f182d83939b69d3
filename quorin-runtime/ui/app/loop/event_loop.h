// quorin-runtime/ui/app/loop/event_loop.h: the interactive mode's dispatch. The
// platform's loop hands every event to `dispatch`: window events become the
// host's input routing, drawn menus and redraws; a wake-up delivers what worker
// threads posted; "about to wait" runs timers and the tooltip and sets how long
// the loop may sleep; "resumed" opens the main window.
//
// Window events are printed on standard error as "event: " and the event's
// one-line form while QUORIN_DEBUG_EVENTS is present (any value, the empty one
// included; read anew for every event); redraw requests never are.
//
// UI thread only. Everything acts on the current window: the event's window is
// made current first (activate_os_window), on both the system side and the
// host's.
#pragma once
#include <vector>

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/loop/os_window.h"
#include "quorin-runtime/ui/platform/platform.h"

namespace quorin {

struct EventLoop {
    EventLoop(HostState& host, Platform platform) : host(host), platform(platform) {}

    // The host's record, with the pointer state that stays with the loop
    // (`modifiers`, `selecting_text`, `ignore_next_release`, `shown_cursor`) and
    // the current window's pointer record (`pointer`).
    HostState& host;
    Platform platform;
    OsWindow window;                   // the current window's system side
    std::vector<OsWindow> os_windows;  // the other open windows
    bool ime_allowed = false;          // the input method is on for the current window
    bool failed = false;               // the main window couldn't be opened: the loop stopped
};

// Fills the host's pointer output with the loop's: a cursor goes to the current
// platform window (the default arrow for a kind above 12), a redraw request to
// the current window, and the scale is the current window's (1.0 while it has
// none). The loop must outlive the hooks, or clear them.
void connect_pointer_output(EventLoop& loop);

// The platform's handler: one event of the loop.
void dispatch(EventLoop& loop, const LoopEvent& event);

// One window event, in five steps: print it when asked; make its window current
// (dropped when no open window has the id); hide the tooltip for a key, a wheel
// step or a button; handle it by kind; then keep the input method's state and
// the windows in line. Only key presses are routed. A wheel moves by −40 px a
// line, or by −pixels / scale. A press the drawn menus take syncs the windows
// and redraws them all, and its release is swallowed. A theme change counts only
// with appearance 0. A dropped file goes to the host, which takes none.
void handle_window_event(EventLoop& loop, PlatformWindowId window, const WindowEvent& event);

// The loop is about to wait: drain worker events, fire timers, show a tooltip
// whose time has come, sync the windows, then wait until the earliest timer or
// the waiting tooltip's time (0.6 s after it began), or without limit when there
// is neither.
void handle_idle(EventLoop& loop);

// The loop has started: opens the main window with the host's title and size,
// runs the first frame and syncs. When the window can't be opened (the message
// is printed by create_os_window) the loop stops with `failed` set.
void handle_resumed(EventLoop& loop);

// Asks the window system to redraw the current window and every other open one.
void request_redraw_all(EventLoop& loop);

// The input method is on exactly while the current window has a focused text
// field; when that changes, the system window is told, and turning it off
// discards the window's composition.
void sync_ime_allowed(EventLoop& loop);

}  // namespace quorin
