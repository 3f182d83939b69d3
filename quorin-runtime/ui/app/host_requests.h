// quorin-runtime/ui/app/host_requests.h: the builtins through which the
// application asks the host to close a window, end the program or retitle the
// main window, and tells it the main window's smallest size. They only leave
// the request in the calling thread's UiThreadState
// (quorin-runtime/ui/ui_thread_state.h); the host carries the requests out at
// its next window synchronisation or frame. Called on another thread than the
// UI thread they have no effect on the host.
#pragma once

#include "quorin-runtime/lib/str.h"

namespace quorin {

// Asks to close the window whose callback is running (current_window_id): a
// secondary window closes; the main window ends the program.
void close_window();

// Asks to end the program.
void quit_app();

// The main window's next title, whatever window is current: a second call
// before the main window's next redraw replaces the first. The caller keeps its
// text.
void set_window_title(const Str& title);

// The smallest client area, in logical pixels, that the user can size the main
// window to. It is read when the main window opens, so the application sets it
// before it calls run_app. A side that is not a positive, finite number of
// pixels is left to the window system. The script mode, which has no windows,
// doesn't use it (its `size` command sets any size).
void set_min_window_size(double width, double height);

}  // namespace quorin
