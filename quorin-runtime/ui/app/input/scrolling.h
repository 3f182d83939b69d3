// quorin-runtime/ui/app/input/scrolling.h: scroll offsets moved by the wheel
// and by dragging a Scroll's bar. Offsets live in the current window's caches
// under the Scroll's ViewId, so they survive rebuilds; layout and the painter
// read them. The bars are where the painter draws them (scrollbar_geometry).
#pragma once
#include <cstdint>
#include <optional>

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/modifiers.h"
#include "quorin-runtime/ui/app/pointer_state.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// A wheel step at the window point. The deepest onPointer view or Scroll under
// the point takes it: an onPointer view as a Wheel event (dx, dy, no button, no
// clicks, the modifiers); a Scroll by moving its offset by dy, kept between 0
// and its largest offset, max(0, content height − inner height). Scrolling
// changes no tree, so the host is not marked dirty by it.
void scroll_by_wheel(HostState& host, double x, double y, double dx, double dy,
                     Modifiers modifiers);

// The bar of the deepest Scroll under the point that the point lies on, its
// track grown by 3 px on every side; the vertical bar is tried first. The grab
// is the point's distance into the thumb (grown the same way) along the bar, or
// half the thumb's length when the point is off the thumb, so that dragging
// centres the thumb on the pointer. Nothing when no bar is under the point.
std::optional<ScrollbarHit> scrollbar_hit(const HostState& host, double x, double y);

// Places the thumb of the view's bar so that the point holds it at `grab`: the
// fraction of the thumb's travel, clamped to [0, 1], times the largest offset;
// offset 0 when the thumb cannot travel. Nothing when the view is gone or the
// bar is not shown.
void drag_scrollbar(HostState& host, ViewId view, ScrollAxis axis, double grab, double x, double y);

}  // namespace quorin
