// geo/geometry/section.cpp: crossings of polygon sides with a vertical line.
#include "geo/geometry/section.h"

#include <vector>

namespace geo {
namespace {

// Sorts from highest to lowest by insertion: crossings per polygon are few, and
// unlike std::sort this stays well defined when a NaN coordinate makes a crossing
// unordered.
void sort_descending(std::vector<double>& v)
{
    for (size_t i = 1; i < v.size(); ++i) {
        const double c = v[i];
        size_t j = i;
        while (j > 0 && v[j - 1] < c) {
            v[j] = v[j - 1];
            --j;
        }
        v[j] = c;
    }
}

}  // namespace

Section vertical_section(const quorin::Array<RegionPolygon>& polys, double x)
{
    Section s;
    std::vector<double> ys;
    for (const RegionPolygon& poly : polys) {
        const int64_t m = poly.pts.size() / 2;
        const double* p = poly.pts.data();
        ys.clear();
        for (int64_t k = 0, j = m - 1; k < m; j = k++) {
            const double xk = p[2 * k], yk = p[2 * k + 1];
            const double xj = p[2 * j], yj = p[2 * j + 1];
            if ((xk <= x) != (xj <= x))
                ys.push_back((x - xk) * (yj - yk) / (xj - xk) + yk);
        }
        if (ys.size() < 2)
            continue;
        sort_descending(ys);
        // Pairs (1st, 2nd), (3rd, 4th), ...; an odd last crossing has no partner.
        for (size_t i = 0; i + 1 < ys.size(); i += 2) {
            const double top = ys[i], bottom = ys[i + 1];
            if (!(top - bottom > 1e-9))
                continue;
            // After every interval whose top is at least this one's: the tops are
            // in descending order, so that is the first place with a lower top.
            int64_t at = 0;
            while (at < s.tops.size() && s.tops.data()[at] >= top)
                ++at;
            s.tops.insert(at, top);
            s.bottoms.insert(at, bottom);
            s.soils.insert(at, poly.soil);
        }
    }
    return s;
}

}  // namespace geo
