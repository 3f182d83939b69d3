// app/viewport/ticks.h: the values at which an axis gets a tick or a grid line,
// round numbers 1, 2 or 5 times a power of ten apart. The picture's grid and the
// strength-reduction chart use them; their labels are the callers' business,
// but for the decimals that tell labels a step apart, which the chart and the
// contour legend share.
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/array.h"

namespace app {

// The round step for intervals of about `raw`: p, 2p, 5p or 10p, with p the
// power of ten at or below raw, the first of them not below raw. A raw that is
// not a positive finite number gives no usable step (0, infinity or NaN).
double nice_step(double raw);

// The multiples of a round step s from a to b, for about n intervals (n below 1
// counts as 1), increasing, at most 50 values, each the previous plus s. The step
// depends only on b − a and n. A multiple within 1e-9·s below a counts as the
// first value, and one within 1e-9·s above b as the last. Empty when b < a, and
// when a non-finite end or a zero span gives no step to count with.
quorin::Array<double> nice_ticks(double a, double b, int64_t n);

// Decimals enough to tell values `step` apart: ceil(−log10 step), the 1e-9
// keeping a step of exactly 0.1 at one decimal, held within 0 … 6. A step that
// is not a positive finite number gives 0, or 6 for a zero step.
int64_t step_decimals(double step);

}  // namespace app
