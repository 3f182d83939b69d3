// geo/geometry/polyline.cpp: interpolation along a polyline.
#include "geo/geometry/polyline.h"

namespace geo {

double polyline_y_at(const quorin::Array<double>& pts, double x)
{
    const int64_t m = pts.size() / 2;
    if (m < 1)
        return 0.0;
    const double* p = pts.data();
    if (x <= p[0])
        return p[1];
    for (int64_t k = 0; k + 1 < m; ++k) {
        const double xk = p[2 * k], yk = p[2 * k + 1];
        const double xn = p[2 * k + 2], yn = p[2 * k + 3];
        if (x <= xn) {
            if (xn - xk < 1e-12)
                return yn;
            return (x - xk) * (yn - yk) / (xn - xk) + yk;
        }
    }
    // x lies beyond the last point (or is NaN).
    return p[2 * (m - 1) + 1];
}

}  // namespace geo
