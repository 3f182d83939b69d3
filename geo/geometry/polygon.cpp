// geo/geometry/polygon.cpp: point tests, areas and extents of coordinate lists.
#include "geo/geometry/polygon.h"

#include <cmath>

namespace geo {

bool point_in_polygon(const quorin::Array<double>& pts, double x, double y)
{
    const int64_t m = pts.size() / 2;
    const double* p = pts.data();
    bool inside = false;
    // Side from point i back to the point j before it; the first side closes the
    // outline from the last point to the first.
    for (int64_t i = 0, j = m - 1; i < m; j = i++) {
        const double xi = p[2 * i], yi = p[2 * i + 1];
        const double xj = p[2 * j], yj = p[2 * j + 1];
        if ((yi > y) != (yj > y)) {
            const double xc = (y - yi) * (xj - xi) / (yj - yi) + xi;
            if (x < xc)
                inside = !inside;
        }
    }
    return inside;
}

double signed_area(const quorin::Array<double>& pts)
{
    const int64_t m = pts.size() / 2;
    if (m < 1)
        return 0.0;
    const double* p = pts.data();
    // The closing side first, then the others in order: the sum is not reordered.
    double sum = p[2 * (m - 1)] * p[1] - p[0] * p[2 * (m - 1) + 1];
    for (int64_t k = 0; k + 1 < m; ++k)
        sum += p[2 * k] * p[2 * k + 3] - p[2 * k + 2] * p[2 * k + 1];
    return sum * 0.5;
}

quorin::Array<double> bounding_box(const quorin::Array<RegionPolygon>& polys)
{
    double box[4] = {0.0, 0.0, 1.0, 1.0};
    bool any = false;
    for (const RegionPolygon& poly : polys) {
        const int64_t m = poly.pts.size() / 2;
        const double* p = poly.pts.data();
        for (int64_t k = 0; k < m; ++k) {
            const double x = p[2 * k], y = p[2 * k + 1];
            if (!any) {
                box[0] = box[2] = x;
                box[1] = box[3] = y;
                any = true;
                continue;
            }
            // fmin and fmax return the other operand when one is NaN.
            box[0] = std::fmin(box[0], x);
            box[1] = std::fmin(box[1], y);
            box[2] = std::fmax(box[2], x);
            box[3] = std::fmax(box[3], y);
        }
    }
    return quorin::Array<double>{box[0], box[1], box[2], box[3]};
}

int64_t region_at(const quorin::Array<RegionPolygon>& polys, double x, double y)
{
    for (int64_t i = 0; i < polys.size(); ++i) {
        if (point_in_polygon(polys.data()[i].pts, x, y))
            return i;
    }
    return -1;
}

}  // namespace geo
