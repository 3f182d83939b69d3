// geo/geometry/outline_crossing.h: whether a closed outline crosses itself. A
// region whose sides cross (a bow-tie, a side that doubles back) has no inside
// that its corners describe: the mesh and the slip circles would each take
// their own guess at it. Validation refuses such a region with this test.
#pragma once

#include "quorin-runtime/lib/array.h"

namespace geo {

// True when the outline [x0, y0, x1, y1, ...] (closed implicitly) passes through
// itself: two sides cross; two sides overlap along a stretch, a side that doubles
// back over the one before it included; or the outline meets itself at a point
// (a corner on another side, two corners in one place) and goes through there
// rather than only touching. Points count as on a line within 1e-9 of the
// outline's extent. Fewer than three corners, or a coordinate that is not finite,
// give false: those are other problems. The sides are compared in order of their
// left ends, each with those whose x range reaches it, so a surveyed outline of
// many short sides costs little more than sorting them.
bool outline_crosses_itself(const quorin::Array<double>& pts);

}  // namespace geo
