// quorin-runtime/ui/app/pointer_event.cpp: sending a pointer event to a view.
#include "quorin-runtime/ui/app/pointer_event.h"

#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/view_queries.h"

namespace quorin {

void send_pointer_event(HostState& host, ViewId view, PointerKind kind, double x, double y,
                        double dx, double dy, int32_t button, uint64_t clicks, Modifiers modifiers)
{
    // The host's current window is dereferenced without a check, so a caller needs one before
    // sending.
    WindowState& window = *host.window;
    const ViewNode* node = find_window_view(window, view);
    if (node == nullptr || !node->on_pointer)
        return;
    // This runs only once the view is known to have a handler: the press drops any text focus,
    // then makes the view under the window point in the root tree the key target, before the
    // handler sees the event.
    if (kind == PointerKind::down) {
        window.text_focus.reset();
        window.key_target = focus_target_at(*window.root, x, y);
    }
    // Only x and y are made local. For example, bounds.x 100 with leading padding 8 and a window x
    // of 130 gives an event x of 22.
    const PointerEvent event{
        .kind = uint32_t(kind),
        .button = button,
        .clicks = clicks,
        .x = x - node->bounds.x - node->padding.leading,
        .y = y - node->bounds.y - node->padding.top,
        .dx = dx,
        .dy = dy,
        .shift = modifiers.shift,
        .alt = modifiers.alt,
        .ctrl = modifiers.ctrl,
        .window_x = x,
        .window_y = y,
    };
    // The handler may rebuild the tree: hold the closure, not the node.
    const auto handler = node->on_pointer;
    handler(event);
    // This is set after the handler, so whatever the handler changed is picked up by the next
    // rebuild.
    host.dirty = true;
}

}  // namespace quorin
