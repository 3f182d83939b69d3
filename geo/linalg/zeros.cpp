// geo/linalg/zeros.cpp
#include "geo/linalg/zeros.h"

namespace geo {

quorin::Array<double> zeros(int64_t n)
{
    if (n <= 0)
        return {};
    auto a = quorin::Array<double>::with_capacity(n);
    for (int64_t i = 0; i < n; ++i)
        a.push(0.0);
    return a;
}

}  // namespace geo
