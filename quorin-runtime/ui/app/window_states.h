// quorin-runtime/ui/app/window_states.h: the host's windows kept in line with
// the view trees. Each rebuilt tree is installed here: the main window's root,
// a WindowState for every declared Window view (made when the view first
// appears, dropped once a rebuild no longer declares it) and the menu-bar
// model. Here too a window is made current, the declared windows are listed,
// the close and quit requests are carried out, the close button is handled and
// files the program is asked to open are handed to the application.
//
// UI thread only. Every function that calls an application callback may leave
// another window current and the trees rebuilt; see host_state.h for the rules.
#pragma once
#include <cstdint>
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/window_state.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {

// A declared secondary window as the system side and the script see it.
struct DeclaredWindow {
    Str title;
    uint64_t window_id = 0;
    double width = 0.0, height = 0.0;  // logical pixels
};

// Makes the window with this id current: false when it has no state. The
// window that stops being current goes to the end of `other_windows` with the
// host's window_size as its size. On success the thread's current_window_id
// becomes the id, also when the window was already current.
bool switch_window(HostState& host, uint64_t window_id);

// The secondary windows whose tree's root is a Window view: the current one,
// then `other_windows` in order, then sorted by id (unsigned, stable). Never
// the main window.
std::vector<DeclaredWindow> list_windows(const HostState& host);

// A new window's state: no tree, no focus, no tooltip, no composition, no drag
// or control interaction, empty per-view caches and animations switched off.
WindowState new_window_caches();

// Installs one rebuild: the main root, each Window node as the root of its
// window's state (made with the node's size and the main window's animation
// switch when new), the previously current window current again (else the main
// window), the states of windows no longer declared dropped, and the menu-bar
// model with `has_menu_bar` rebuilt from the main tree.
void apply_view_tree(HostState& host, ViewTree built);

// The close button of the current window. Its root's onCloseRequest handler,
// else the first in tree order, runs (then dirty and the requests); without
// one a secondary window's open binding becomes false and the main window's
// close ends the run.
void request_close(HostState& host);

// Hands `pending_open_files` to the main tree's onOpenFile handler (the root's,
// else the first in tree order), one call per path in order, then sets dirty
// and carries out the requests. False, with the files kept pending, when there
// are none, no tree or no handler.
bool deliver_open_files(HostState& host);

// No view of this system takes dropped files: always false, the drop ignored.
bool deliver_file_drop(HostState& host, const Str& path);

// The quit request and then each close request in the order asked: the main
// window's ends the run; a secondary window's sets its open binding to false
// (and dirty) when it is still declared, and does nothing once it is gone.
void apply_window_requests(HostState& host);

}  // namespace quorin
