// quorin-runtime/ui/app/input/sliders.h: a Slider's value set from the pointer
// and stepped by the arrow keys. The value lives in the application, behind the
// Slider's binding; the change closure runs only when the value really changed
// (a NaN before or after counts as a change). Values are kept within the
// Slider's bounds and rounded to 9 decimals, so that steps such as 0.1 add up
// to the values a user expects. A NaN bound is ignored by the clamping.
#pragma once

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// The value under window x: the thumb's centre travels from 9 px to the content
// width − 9 px, the fraction of that track (divided by at least 1) picks the
// value between the bounds, snapped to the step when there is one. Marks the
// host dirty. Nothing when the view is gone or not a Slider.
void slider_value_at(HostState& host, ViewId view, double x);

// One step up (direction +1) or down (−1): the Slider's step, or a twentieth of
// its range without one; not snapped to the step grid. Marks the host dirty.
// False, doing nothing, when the view is gone or not a Slider.
bool step_slider(HostState& host, ViewId view, double direction);

}  // namespace quorin
