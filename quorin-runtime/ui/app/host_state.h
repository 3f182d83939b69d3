// quorin-runtime/ui/app/host_state.h: the host's record, one per run, owned by
// the UI thread. Every part of the host works on it: the frame, input, the
// drawn menus, the windows and the script mode.
//
// The host works on one window at a time, the current one. Each window's
// WindowState lives in `windows` under its id, in storage that never moves, and
// `window` points at the current one: making another window current moves the
// pointer, not the records. `other_windows` keeps the ids of the windows that
// are not current, in the order the host walks them (list_windows, appearances,
// layout): a new window is appended; making a window current takes its id out
// and appends the id of the window that stops being current; a dropped window
// leaves the list.
//
// Two rules keep that safe. No code holds a WindowState& or a ViewNode* across a
// call that can make another window current or rebuild the tree (every
// application callback can do both, through the requests it leaves and the
// dirty flag); and after every callback, views are found again by their ViewId.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/modifiers.h"
#include "quorin-runtime/ui/app/pointer_state.h"
#include "quorin-runtime/ui/app/view_map.h"
#include "quorin-runtime/ui/app/window_state.h"
#include "quorin-runtime/ui/menu/menu_model.h"
#include "quorin-runtime/ui/rect.h"

namespace quorin {

// Where text editing copies to and pastes from.
enum class ClipboardMode : uint8_t {
    system,         // the window system's clipboard (the interactive mode)
    private_store,  // the runtime's own text (the script mode, which has no window)
};

struct HostState {
    // Makes the main window's state (id 0) and makes it current.
    HostState();

    WindowState* window = nullptr;        // the current window's state, an entry of `windows`
    Str title;                            // the main window's title
    std::vector<uint64_t> other_windows;  // the non-current windows' ids, in order
    // Every window's state by id, the current one included.
    std::unordered_map<uint64_t, std::unique_ptr<WindowState>> windows;
    std::vector<MenuEntry> menu_model;     // the main window's menu bar
    std::vector<Str> pending_open_files;   // not yet handed to a view
    std::vector<uint8_t> window_commands;  // standard menu roles for the OS window
    ClipboardMode clipboard = ClipboardMode::system;

    // Pointer input: the current OS window's pointer state, which the window
    // code swaps with its OsWindow; the rest belongs to the event loop.
    WindowPointer pointer;
    Modifiers modifiers;
    bool selecting_text = false;       // a left press in a text field is being dragged
    bool ignore_next_release = false;  // the drawn menus took the last press
    uint8_t shown_cursor = 0;          // the cursor kind last applied to the window
    PointerOutput pointer_output;
    // Nanoseconds of a monotonic clock for counting clicks; empty reads the
    // system's. Tests set it. Whole nanoseconds keep the 400 ms bound exact.
    Closure<int64_t()> press_clock;
    // Opens the web link of a Markdown view that has no link closure; empty
    // calls shell_open. Tests set it, so that no browser starts.
    Closure<bool(const Str&)> link_opener;

    // The frame's bookkeeping, one for all windows: every ViewId of every tree
    // after the last rebuild, the content size last handed to each view's
    // onSizeChange handler, and the offset and visible height (as width and
    // height) last handed to each Scroll's onScroll handler.
    std::unordered_set<ViewId> seen_views;
    ViewMap<Size> reported_sizes;
    ViewMap<Size> reported_scrolls;

    Closure<void()> view_function;  // the application's, with its environment

    uint64_t current_window = 0;   // the current window's id; 0 is the main window
    uint64_t build_count = 0;      // view trees installed so far
    uint64_t frames_painted = 0;   // windows painted (paint_window) so far
    Size window_size;              // the current window's client area, logical pixels
    int32_t appearance = 0;        // 0 follows the system, 1 light, 2 dark
    bool has_menu_bar = false;     // the main window's tree declares one
    bool native_menu_bar = false;  // only the script mode sets it
    bool exit_requested = false;
    bool dirty = true;  // application state may have changed since the last rebuild
};

}  // namespace quorin
