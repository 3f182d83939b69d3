// geo/element/shape.cpp
#include "geo/element/shape.h"

namespace geo {

std::array<double, 6> t6_shape(double l1, double l2, double l3)
{
    return {l1 * (2 * l1 - 1), l2 * (2 * l2 - 1), l3 * (2 * l3 - 1),
            4 * l1 * l2,       4 * l2 * l3,       4 * l3 * l1};
}

}  // namespace geo
