// quorin-runtime/ui/app/pointer_state.h: what the host keeps of the pointer
// between events. One part belongs to an OS window (where the pointer is, the
// click count, who holds the pointer, the drags): the host holds the current
// window's and the window code swaps it with its OsWindow. The output hook is
// how pointer input reaches the window system without knowing it.
//
// Records only: pointer input fills and reads them (ui/app/pointer/).
#pragma once
#include <cstdint>
#include <optional>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/point.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

enum class ScrollAxis : uint8_t { none = 0, vertical = 1, horizontal = 2 };

// A Scroll's bar under the pointer, and while it is dragged.
struct ScrollbarHit {
    ViewId view = 0;  // the Scroll
    ScrollAxis axis = ScrollAxis::none;
    double grab = 0.0;  // where the pointer holds the thumb, from its start along the bar
};

// The last press that was counted as a click.
struct LastPress {
    int64_t time = 0;  // nanoseconds of the press clock
    Point pos;         // logical pixels in the window
    uint64_t clicks = 0;
};

// The onPointer view that holds the pointer from its Down to the Up of the
// same button.
struct PointerCapture {
    ViewId view = 0;
    int32_t button = 0;  // 0 left, 1 right, 2 middle
};

// The pointer state of one OS window.
struct WindowPointer {
    Point pointer_pos;  // logical pixels in window coordinates
    std::optional<LastPress> last_press;
    std::optional<PointerCapture> capture;
    std::optional<ViewId> slider_drag;
    std::optional<ScrollbarHit> scrollbar_drag;
};

// The window side of pointer input. Each slot may be empty (the script mode
// leaves them so): no cursor is set, no redraw asked for, and the scale is 1.
struct PointerOutput {
    Closure<void(uint8_t)> set_cursor;  // a cursor kind, 0 to 12
    Closure<void()> redraw;             // the current window
    Closure<double()> scale_factor;     // the current window's, physical per logical pixel
};

}  // namespace quorin
