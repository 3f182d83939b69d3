// quorin-runtime/ui/app/window_state.h: everything the host keeps for one
// window across rebuilds of its view tree. What concerns a view is keyed by its
// ViewId, which stays the same from one build to the next, never by a pointer
// into the tree: the tree is replaced by every rebuild.
//
// A new WindowState holds no tree, no focus, hover, press, menu or tooltip, and
// empty per-view caches with the animations switched off.
#pragma once
#include <cstdint>
#include <optional>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/animation.h"
#include "quorin-runtime/ui/app/edit_state.h"
#include "quorin-runtime/ui/app/menu_state.h"
#include "quorin-runtime/ui/app/view_map.h"
#include "quorin-runtime/ui/point.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/text_layout.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// What the painter highlights under the pointer.
struct HoverState {
    std::optional<ViewId> reacting;          // a view that reacts to the pointer
    std::optional<ViewId> hover_background;  // a view with a hoverBackground
};

enum class TooltipPhase : uint8_t {
    waiting = 0,  // the pointer rests on the candidate since tooltip_since
    shown = 1,    // shown, or not to be shown again until the pointer moves on
    none = 2,     // nothing to show
};

struct ShownTooltip {
    Str text;
    Box<TextLayout> layout;  // made once when shown
    Point origin;            // of the box
    Size size;               // of the box
};

// The per-view maps of a window besides its animations (which keep two more in
// the AnimationStore). Made empty with the window's state.
struct WindowCaches {
    ViewMap<double> scroll_offsets;      // vertical, 0 at the top
    ViewMap<double> horizontal_offsets;  // a Scroll's is always 0
    ViewMap<EditHistory> edit_history;   // per TextField
};

struct WindowState {
    std::optional<ViewNode> root;  // absent until the window's first rebuild

    // Pointer and control state.
    std::optional<ViewId> press_target;          // the control a left press landed on
    std::optional<ViewId> hovered_pointer_view;  // the onPointer view that last had Hover
    HoverState hover;
    std::optional<Point> last_pointer_pos;
    std::optional<ViewId> pressed_control;  // the control that arrow keys operate
    bool focus_ring = false;                // the pressed control was reached by keyboard

    // Keyboard focus and text editing.
    std::optional<ViewId> key_target;  // whose onKey handler receives keys first
    std::optional<TextFocus> text_focus;
    std::optional<Preedit> preedit;
    std::optional<ViewId> last_edited;  // the field an edit or an undo last changed
    std::optional<CaretCache> caret_cache;

    // Tooltip.
    std::optional<ViewId> tooltip_candidate;
    double tooltip_since = 0.0;  // runtime-clock seconds
    TooltipPhase tooltip_phase = TooltipPhase::none;
    std::optional<ShownTooltip> shown_tooltip;

    DrawnMenus menus;

    WindowCaches caches;
    AnimationStore animations;

    // The window's id (0 for the main window, else its Window view's ViewId) and
    // its size in logical pixels. While the window is current, HostState's
    // current_window and window_size hold them instead.
    uint64_t id = 0;
    Size size;
};

}  // namespace quorin
