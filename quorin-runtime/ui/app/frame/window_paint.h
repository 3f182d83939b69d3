// quorin-runtime/ui/app/frame/window_paint.h: the current window's picture and
// its tooltip. paint_window runs the frame, paints the view tree with the
// widget painter and draws on top what is not part of the tree: the drawn menu
// bar, the open menu panels and the tooltip. update_tooltip decides when the
// tooltip of the view the pointer rests on is shown, and where its box goes.
//
// Coordinates are logical pixels of the window; the paint context applies the
// scale. Colours follow the thread's theme (dark or light). UI thread only.
#pragma once

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/display_list.h"

namespace quorin {

// Seconds the pointer must rest on a view before its tooltip shows.
constexpr double tooltip_delay = 0.6;

// Runs the frame and answers the current window's drawing commands, counting
// the paint in the host's frames_painted. An icon that cannot be found or drawn
// is left out; the rest is drawn.
DisplayList paint_window(HostState& host, double scale);

// Shows the waiting candidate's tooltip once the pointer has rested on it for
// the delay: true when a tooltip was made visible (the caller asks for a
// redraw). A candidate that is gone or has no tooltip leaves nothing to show.
bool update_tooltip(HostState& host);

}  // namespace quorin
