// geo/element/shape.h: the quadratic shape functions of the six-node triangle.
// Node order everywhere: the three corners counter-clockwise, then the mid-side
// nodes of sides 1-2, 2-3 and 3-1.
#pragma once
#include <array>

namespace geo {

// N1 ... N6 at the point with area coordinates (l1, l2, l3). The coordinates are
// taken as given: nothing checks that they sum to 1.
std::array<double, 6> t6_shape(double l1, double l2, double l3);

}  // namespace geo
