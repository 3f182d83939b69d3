// quorin-runtime/ui/app/pointer_event.h: what a view's onPointer handler
// receives, and the one way the host hands it over. Pointer routing, the wheel
// and the script mode all send through send_pointer_event.
#pragma once
#include <cstdint>

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/modifiers.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// The codes are what PointerEvent::kind carries.
enum class PointerKind : uint32_t {
    down = 0,
    up = 1,
    hover = 2,  // a move while no view holds the pointer
    drag = 3,   // a move while this view holds the pointer
    wheel = 4,
    pinch = 5,
    leave = 6,
};

// The fields in the order the application reads them.
struct PointerEvent {
    uint32_t kind = 0;    // a PointerKind code
    int32_t button = 0;   // 0 left, 1 right, 2 middle; 0 without a button
    uint64_t clicks = 0;  // the click count of a press or release, else 0
    // Relative to the view's content origin (its bounds less the leading and top
    // padding); a Scroll's offset is not taken off.
    double x = 0.0, y = 0.0;
    double dx = 0.0, dy = 0.0;  // the movement, the wheel step, or the pinch in dy
    uint8_t shift = 0, alt = 0, ctrl = 0;
    double window_x = 0.0, window_y = 0.0;  // the point in the window
};

// Hands the view with the id one event at the window point (x, y) of the
// current window, then marks the host dirty. A Down first clears the text focus
// and makes the deepest onKey view under the point the key target. Nothing
// happens when the window has no tree, no view has the id, or the view has no
// onPointer handler.
void send_pointer_event(HostState& host, ViewId view, PointerKind kind, double x, double y,
                        double dx, double dy, int32_t button, uint64_t clicks, Modifiers modifiers);

}  // namespace quorin
