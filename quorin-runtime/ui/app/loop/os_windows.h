// quorin-runtime/ui/app/loop/os_windows.h: the system windows kept in line with
// the windows the view trees declare: opened, retitled and closed, made current
// together with their WindowState, and drawn.
//
// A window is drawn into a window-sized ARGB32 surface at physical size,
// cleared to the window background (0xFF1E1C1C when dark, else white), with the
// window's display list played into it, and presented through the platform. A
// failed present drops the surface and asks for another redraw, silently.
//
// UI thread only.
#pragma once
#include <cstdint>
#include <optional>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/loop/event_loop.h"
#include "quorin-runtime/ui/app/loop/os_window.h"

namespace quorin {

// Opens a system window with the title and the client area's logical size, in
// the light theme for appearance 1, the dark one for 2, else the system's. For
// the main window (id 0) with appearance 0 the window's theme sets the dark flag
// (dirty when that changed it). On a refusal prints "error: can't open a
// window: " and the reason; when the window's surface can't be had prints
// "error: can't draw to the window: " and the reason and closes the window.
// Nothing in both cases.
std::optional<OsWindow> create_os_window(EventLoop& loop, uint64_t window_id, const Str& title,
                                         double width, double height);

// Makes the window with this id current on both sides: its OsWindow into the
// loop (the current one goes to the end of `os_windows`, the pointer records
// swapped with the host's) and its WindowState into the host. False when no
// open window has the id, or the host has no state for it.
bool activate_os_window(EventLoop& loop, uint64_t window_id);

// Brings the system windows in line with the declared ones: the window commands
// (Minimize, Zoom) on the current window, the close and quit requests, the stop
// of the loop on an exit request, a frame and a redraw of every window when the
// host is dirty, the main window made current when the current one is no longer
// declared, the undeclared windows closed, the declared ones retitled or opened
// in ascending id order. A window that fails to open is tried again next time;
// an open window's size never changes here.
void sync_windows(EventLoop& loop);

// Paints and presents the current window; nothing when it has no system window.
// The main window first takes a pending title. The window's logical size becomes
// its physical size over its scale. The input-method area (1.5 wide at the
// focused field's caret) is passed when it changed; a window still animating
// asks for another redraw.
void redraw_window(EventLoop& loop);

// Closes the window's system window and forgets its surface.
void close_os_window(EventLoop& loop, OsWindow& window);

}  // namespace quorin
