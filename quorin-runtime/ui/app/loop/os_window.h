// quorin-runtime/ui/app/loop/os_window.h: the system side of one open window:
// the platform's window, the surface it is drawn into, and the pointer state
// that belongs to that window alone. The event loop holds the current window's
// OsWindow and a list of the others; the window code opens, swaps, draws and
// closes them (os_windows.h).
#pragma once
#include <cstdint>
#include <optional>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/pointer_state.h"
#include "quorin-runtime/ui/platform/platform.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/render/renderer.h"

namespace quorin {

struct OsWindow {
    // The window's pointer state (position, last counted press, capture, slider
    // and scroll-bar drags). While the window is current the host's `pointer`
    // holds the live state and this copy is stale; making another window current
    // swaps them, so a capture or a drag stays with the window it began in.
    WindowPointer pointer;
    std::optional<Rect> ime_area;  // the input-method area last passed to the system
    Str title;                     // the title the system window shows
    uint64_t window_id = 0;        // 0 for the main window, else its Window view's ViewId
    // The window-sized ARGB32 surface at physical size, absent until the first
    // redraw and after a failed present; the images wrapped for it.
    std::optional<RenderTarget> target;
    RenderCaches caches;
    PlatformWindowId system = 0;  // the platform's window; 0 before it is opened
};

}  // namespace quorin
