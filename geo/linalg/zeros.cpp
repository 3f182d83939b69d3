// geo/linalg/zeros.cpp
#include "geo/linalg/zeros.h"

namespace geo {

// Builds the zero-filled vector that an analysis then fills by index.
quorin::Array<double> zeros(int64_t n)
{
    // Zero or negative n returns early, so filled only ever gets a positive count.
    if (n <= 0)
        return {};
    return quorin::Array<double>::filled(n, 0.0);
}

}  // namespace geo
