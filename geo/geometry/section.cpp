// geo/geometry/section.cpp: crossings of polygon sides with a vertical line.
#include "geo/geometry/section.h"

#include <algorithm>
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

// The crossings of the polygon's sides with the line at x, from highest to
// lowest; a side crosses when exactly one end has its x at or left of the line.
void crossings(const RegionPolygon& poly, double x, std::vector<double>& ys)
{
    const int64_t m = poly.pts.size() / 2;
    const double* p = poly.pts.data();
    ys.clear();
    for (int64_t k = 0, j = m - 1; k < m; j = k++) {
        const double xk = p[2 * k], yk = p[2 * k + 1];
        const double xj = p[2 * j], yj = p[2 * j + 1];
        if ((xk <= x) != (xj <= x))
            ys.push_back((x - xk) * (yj - yk) / (xj - xk) + yk);
    }
    sort_descending(ys);
}

// Inserts the interval after every interval whose top is at least this one's:
// the tops are in descending order, so that is the first place with a lower top.
void insert_interval(SectionBuffer& s, double top, double bottom, int64_t soil)
{
    size_t at = 0;
    while (at < s.tops.size() && s.tops[at] >= top)
        ++at;
    s.tops.insert(s.tops.begin() + ptrdiff_t(at), top);
    s.bottoms.insert(s.bottoms.begin() + ptrdiff_t(at), bottom);
    s.soils.insert(s.soils.begin() + ptrdiff_t(at), soil);
}

void clear_intervals(SectionBuffer& s)
{
    s.tops.clear();
    s.bottoms.clear();
    s.soils.clear();
}

Section section_of(const SectionBuffer& b)
{
    Section s;
    s.tops = quorin::Array<double>::with_capacity(int64_t(b.tops.size()));
    s.bottoms = quorin::Array<double>::with_capacity(int64_t(b.tops.size()));
    s.soils = quorin::Array<int64_t>::with_capacity(int64_t(b.tops.size()));
    for (size_t i = 0; i < b.tops.size(); ++i) {
        s.tops.push(b.tops[i]);
        s.bottoms.push(b.bottoms[i]);
        s.soils.push(b.soils[i]);
    }
    return s;
}

constexpr double thinnest = 1e-9;  // thinner intervals, and overlaps, count as none

}  // namespace

void vertical_section(const quorin::Array<RegionPolygon>& polys, double x, SectionBuffer& s)
{
    clear_intervals(s);
    std::vector<double>& ys = s.ys;
    for (const RegionPolygon& poly : polys) {
        crossings(poly, x, ys);
        // Pairs (1st, 2nd), (3rd, 4th), ...; an odd last crossing has no partner.
        for (size_t i = 0; i + 1 < ys.size(); i += 2) {
            const double top = ys[i], bottom = ys[i + 1];
            if (top - bottom > thinnest)
                insert_interval(s, top, bottom, poly.soil);
        }
    }
}

void ground_section(const quorin::Array<RegionPolygon>& polys, double x, SectionBuffer& s)
{
    clear_intervals(s);
    std::vector<double>& ys = s.ys;
    std::vector<double>& held = s.held;  // bottom, top of every interval of the earlier polygons
    std::vector<double>& pieces = s.pieces;  // bottom, top of what is left of one interval
    std::vector<double>& left = s.left;
    held.clear();
    for (const RegionPolygon& poly : polys) {
        crossings(poly, x, ys);
        const size_t earlier = held.size();
        for (size_t i = 0; i + 1 < ys.size(); i += 2) {
            const double top = ys[i], bottom = ys[i + 1];
            if (!(top - bottom > thinnest))
                continue;
            pieces.assign({bottom, top});
            for (size_t h = 0; h < earlier; h += 2) {
                const double lo = held[h], hi = held[h + 1];
                left.clear();
                for (size_t k = 0; k < pieces.size(); k += 2) {
                    const double b = pieces[k], t = pieces[k + 1];
                    if (!(std::min(t, hi) - std::max(b, lo) > thinnest)) {
                        left.insert(left.end(), {b, t});
                        continue;
                    }
                    // What lies below and above the earlier interval stays.
                    if (lo - b > thinnest)
                        left.insert(left.end(), {b, lo});
                    if (t - hi > thinnest)
                        left.insert(left.end(), {hi, t});
                }
                pieces.swap(left);
            }
            for (size_t k = 0; k < pieces.size(); k += 2)
                insert_interval(s, pieces[k + 1], pieces[k], poly.soil);
            held.push_back(bottom);
            held.push_back(top);
        }
    }
}

Section vertical_section(const quorin::Array<RegionPolygon>& polys, double x)
{
    SectionBuffer b;
    vertical_section(polys, x, b);
    return section_of(b);
}

Section ground_section(const quorin::Array<RegionPolygon>& polys, double x)
{
    SectionBuffer b;
    ground_section(polys, x, b);
    return section_of(b);
}

}  // namespace geo
