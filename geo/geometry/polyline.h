// geo/geometry/polyline.h: a coordinate list read as a polyline with x increasing,
// such as a water table or a ground surface.
#pragma once
#include "quorin-runtime/lib/array.h"

namespace geo {

// The y of the polyline at x, interpolated linearly on the first side that reaches
// x. Left of the first point: its y; right of the last point: the last y; a side
// less than 1e-12 wide in x (a vertical step) gives the y of its far end. Fewer than
// two numbers give 0.
double polyline_y_at(const quorin::Array<double>& pts, double x);

}  // namespace geo
