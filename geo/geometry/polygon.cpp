// geo/geometry/polygon.cpp: point tests, areas and extents of coordinate lists.
#include "geo/geometry/polygon.h"

#include <algorithm>
#include <cmath>

namespace geo {

namespace {

// Whether the side from point i back to point j crosses the ray from (x, y) to
// the right: each crossing turns inside to outside and back.
inline bool ray_crosses(const double* p, int64_t i, int64_t j, double x, double y)
{
    const double xi = p[2 * i], yi = p[2 * i + 1];
    const double xj = p[2 * j], yj = p[2 * j + 1];
    if ((yi > y) == (yj > y))
        return false;
    const double xc = (y - yi) * (xj - xi) / (yj - yi) + xi;
    return x < xc;
}

}  // namespace

bool point_in_polygon(const quorin::Array<double>& pts, double x, double y)
{
    const int64_t m = pts.size() / 2;
    const double* p = pts.data();
    bool inside = false;
    // Side from point i back to the point j before it; the first side closes the
    // outline from the last point to the first.
    for (int64_t i = 0, j = m - 1; i < m; j = i++) {
        if (ray_crosses(p, i, j, x, y))
            inside = !inside;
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

namespace {

// The band of height v: monotone in v, so a side's bands from that of its lower
// end to that of its upper end hold the band of every height between them.
int64_t band_of(const PolygonBands& b, double v, int64_t count)
{
    const double k = std::floor((v - b.ymin) / b.height);
    return k < 0 ? 0 : k >= double(count) ? count - 1 : int64_t(k);
}

// Calls f(i, first, last) for each side i that spans some height, with the
// first and last of the `count` bands that it passes through.
template <class F>
void each_side_span(const double* p, int64_t m, const PolygonBands& b, int64_t count, F&& f)
{
    for (int64_t i = 0, j = m - 1; i < m; j = i++) {
        const double lo = std::min(p[2 * i + 1], p[2 * j + 1]);
        const double hi = std::max(p[2 * i + 1], p[2 * j + 1]);
        if (lo < hi)
            f(i, band_of(b, lo, count), band_of(b, hi, count));
    }
}

// How many entries `count` bands of height (ymax − ymin)/count would take; sets
// that height.
int64_t entries_for(const double* p, int64_t m, PolygonBands& b, int64_t count)
{
    b.height = (b.ymax - b.ymin) / double(count);
    int64_t total = 0;
    each_side_span(p, m, b, count,
                   [&](int64_t, int64_t first, int64_t last) { total += last - first + 1; });
    return total;
}

PolygonBands bands_of(const quorin::Array<double>& pts)
{
    PolygonBands b;
    const int64_t m = pts.size() / 2;
    const double* p = pts.data();
    if (m < 2)
        return b;
    b.ymin = b.ymax = p[1];
    for (int64_t k = 0; k < m; ++k) {
        if (!std::isfinite(p[2 * k]) || !std::isfinite(p[2 * k + 1]))
            return b;
        b.ymin = std::min(b.ymin, p[2 * k + 1]);
        b.ymax = std::max(b.ymax, p[2 * k + 1]);
    }
    if (!(b.ymax > b.ymin) || !std::isfinite(b.ymax - b.ymin))
        return b;
    b.banded = true;
    // As many bands as sides, fewer when the sides would fill them several
    // times over (tall sides span many bands).
    int64_t count = m;
    while (count > 1 && (entries_for(p, m, b, count) > 8 * m || !(b.height > 0)))
        count /= 2;
    b.height = (b.ymax - b.ymin) / double(count);
    b.start.assign(size_t(count + 1), 0);
    each_side_span(p, m, b, count, [&](int64_t, int64_t first, int64_t last) {
        for (int64_t k = first; k <= last; ++k)
            ++b.start[size_t(k + 1)];
    });
    for (int64_t k = 0; k < count; ++k)
        b.start[size_t(k + 1)] += b.start[size_t(k)];
    b.side.resize(size_t(b.start[size_t(count)]));
    std::vector<int64_t> fill(b.start.begin(), b.start.end() - 1);
    each_side_span(p, m, b, count, [&](int64_t i, int64_t first, int64_t last) {
        for (int64_t k = first; k <= last; ++k)
            b.side[size_t(fill[size_t(k)]++)] = i;
    });
    return b;
}

}  // namespace

RegionLocator region_locator(const quorin::Array<RegionPolygon>& polys)
{
    RegionLocator loc;
    loc.polys = polys;
    loc.bands.reserve(size_t(polys.size()));
    for (const RegionPolygon& poly : polys)
        loc.bands.push_back(bands_of(poly.pts));
    return loc;
}

bool region_holds(const RegionLocator& loc, int64_t i, double x, double y)
{
    const quorin::Array<double>& pts = loc.polys.at(i).pts;
    const PolygonBands& b = loc.bands[size_t(i)];
    if (!b.banded)
        return point_in_polygon(pts, x, y);
    if (!(y >= b.ymin && y < b.ymax))
        return false;  // every end above, or every end at or below: no side spans y
    const int64_t count = int64_t(b.start.size()) - 1;
    const int64_t k = band_of(b, y, count);
    const int64_t m = pts.size() / 2;
    const double* p = pts.data();
    bool inside = false;
    for (int64_t e = b.start[size_t(k)]; e < b.start[size_t(k + 1)]; ++e) {
        const int64_t s = b.side[size_t(e)];
        if (ray_crosses(p, s, s > 0 ? s - 1 : m - 1, x, y))
            inside = !inside;
    }
    return inside;
}

int64_t locate_region(const RegionLocator& loc, double x, double y)
{
    for (int64_t i = 0; i < loc.polys.size(); ++i) {
        if (region_holds(loc, i, x, y))
            return i;
    }
    return -1;
}

}  // namespace geo
