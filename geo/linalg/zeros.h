// geo/linalg/zeros.h: the list of zeros with which the analyses start the
// vectors they then fill by index.
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/array.h"

namespace geo {

// A new list of n zeros; n <= 0 gives an empty list.
quorin::Array<double> zeros(int64_t n);

}  // namespace geo
