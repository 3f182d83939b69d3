// quorin-runtime/ui/app/view_queries.h: the read-only walks over a laid-out
// view tree that input, the frame, the menus and the script mode ask: which view
// takes keys, which take keyboard focus, which popovers are open, what is under
// the pointer for the tooltip, the hover highlight, the cursor, the wheel, the
// scroll bars and the context menu, and which views a script names by kind or
// label. None changes the tree.
//
// Two orders. Pre-order visits a node, then its children in order. Topmost
// first visits the children from the last to the first, each subtree before the
// node itself, and stops at the first match: the deepest, topmost view wins.
// Every topmost-first query matches only a view whose bounds hold the point.
//
// Views are answered by ViewId, or by pointer into the tree for immediate use:
// a pointer is good only until the tree is rebuilt.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/point.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// ---- Pre-order searches ----

// The first view of the subtree for which `predicate` holds.
const ViewNode* first_view_where(const ViewNode& root, bool (*predicate)(const ViewNode&));

// The menu bar (a MenuList) of the first view that declares one; null when none.
const ViewNode* first_menu_bar(const ViewNode& root);

// The onKey and the onCloseRequest handler of the first view that has one;
// empty when none does.
Closure<void(const Str&)> first_key_handler(const ViewNode& root);
Closure<void()> first_close_handler(const ViewNode& root);

// The deepest view with an onKey handler whose bounds hold the point, the root
// included. A view's subtree is entered only when its bounds hold the point.
std::optional<ViewId> focus_target_at(const ViewNode& root, double x, double y);

// Every TextField and Slider, in tree order.
std::vector<const ViewNode*> focusable_views(const ViewNode& root);

// The root's direct children of kind Popover, in order: the last is the
// innermost.
std::vector<const ViewNode*> popover_layers(const ViewNode& root);

// The views of the kind that a script's word names: "text", "button", "field",
// "toggle" or "slider". "editor", "stepper" and "colorpicker" are kind words
// too but name kinds no builtin makes, so they match nothing. Nothing for any
// other word.
std::optional<std::vector<const ViewNode*>> views_of_kind(const ViewNode& root,
                                                          std::string_view word);

// The centre of the first view whose label is `label`, byte for byte: the text
// of a Text, Button, Toggle or TextField, an Icon's name, or the visible text of
// a Markdown view's link (tried in document order, before the view's children;
// it answers the centre of the link's first rectangle in window coordinates).
// Any other match answers the centre of the view's bounds.
std::optional<Point> label_centre(const ViewNode& root, std::string_view label);

// ---- Topmost-first searches at a point ----

struct TooltipTarget {
    ViewId view = 0;
    Str text;
};

// Enters a view that holds the point or has children.
std::optional<TooltipTarget> tooltip_target_at(const ViewNode& root, double x, double y);

// The deepest view with a hover background; enters every view.
std::optional<ViewId> hover_background_at(const ViewNode& root, double x, double y);

// The cursor of the deepest view that sets one; enters a view that holds the
// point or has children.
std::optional<uint8_t> cursor_at(const ViewNode& root, double x, double y);

struct WheelTarget {
    ViewId view = 0;
    bool is_pointer = false;  // an onPointer view; else a Scroll
};

// The deepest view with an onPointer handler or of kind Scroll (the handler
// wins when a Scroll has one); enters only views that hold the point.
std::optional<WheelTarget> wheel_target_at(const ViewNode& root, double x, double y);

// The deepest Scroll; enters only views that hold the point.
std::optional<ViewId> scroll_view_at(const ViewNode& root, double x, double y);

struct ContextTarget {
    ViewId view = 0;
    bool has_menu = false;  // it has a context menu; else an onPointer handler
};

// The deepest view with a context menu or an onPointer handler (the menu wins
// when a view has both); enters a view that holds the point or has children.
std::optional<ContextTarget> context_target_at(const ViewNode& root, double x, double y);

}  // namespace quorin
