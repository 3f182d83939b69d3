// quorin-runtime/ui/controls/painter.h: the widget painter, which turns a laid-out
// view tree into drawing commands. It reads the window's state (hover, press,
// focus, text editing, animations, scroll offsets) and never changes it; the
// renderer or the PDF export plays what it writes.
//
// For each node, in this order: its background (the animation's, else its own),
// its hover background, the popover chrome, the look of its kind, its children,
// the focus ring (a Slider reached by keyboard), and its border on top of all.
// A node under a view animation is painted in the animation's rectangle, and
// its own look moves with it; its focus ring and children stay where layout put
// them. Each control's look follows the theme in force (theme.h).
//
// A node without the text layout its kind needs paints only its background,
// border and children; an icon whose drawing cannot be made paints nothing.
#pragma once

#include "quorin-runtime/ui/controls/paint_context.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// Appends the commands of the node and its subtree to the context's list. The
// context's offset and visible rectangle are as they were when it returns.
void paint_view(PaintContext& ctx, const ViewNode& node);

}  // namespace quorin
