// quorin-runtime/ui/app/hit_test.h: which reacting view a click at a window
// point reaches, and the view with a given ViewId. Both only read the laid-out
// tree. The tree is replaced by every rebuild, so a result names the view by its
// ViewId; whoever acts on it looks the view up again.
//
// Points and bounds are logical pixels in the window's coordinates.
#pragma once
#include <cstdint>

#include "quorin-runtime/ui/app/window_state.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// The codes are what a hit result stores.
enum class HitKind : uint8_t {
    none = 255,
    button = 2,
    toggle = 3,
    text_field = 4,
    picker_option = 5,
    tap = 6,
    link = 7,
    pointer = 9,
    slider = 10,
};

struct HitResult {
    HitKind kind = HitKind::none;
    ViewId view = 0;     // meaningless for none
    uint64_t index = 0;  // the option of a picker_option, the link of a link, else 0
};

// Whether the point lies in the rectangle: the left and top edges are inside,
// the right and bottom edges outside, and a NaN coordinate is outside.
bool rect_contains(const Rect& r, double x, double y);

// The hit walk from the window's root; none while the window has no tree.
//
// A node with children is entered even when the point is outside its bounds
// (children may be placed outside them). A Picker answers only through its
// option rectangles. Children are tried from the last (painted on top) to the
// first. A node that no child answers for, and whose bounds hold the point,
// answers by: a Markdown view's links (in content coordinates, document order),
// then its kind (Button, TextField, Toggle, Slider), then an onPointer handler,
// then an onTap handler.
HitResult hit_test(const WindowState& window, double x, double y);

// The first node of the subtree, the node before its children, whose id is
// `id`; null when there is none.
const ViewNode* find_view_by_id(const ViewNode& root, ViewId id);

// The view of the window's tree with the id; null when the window has no tree
// or no such view.
const ViewNode* find_window_view(const WindowState& window, ViewId id);

}  // namespace quorin
