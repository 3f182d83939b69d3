// geo/lem/ground_ends.cpp
#include "geo/lem/ground_ends.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "geo/element/edge_kind.h"
#include "geo/geometry/section.h"

namespace geo {

using quorin::Array;

namespace {

// Every region's outline as edges with the region on their left (each outline
// taken counter-clockwise), over one list of corners: corners at the same point,
// where regions meet, are one, so that a side is judged across the regions that
// draw it, as the mesh's outer edges are.
struct Outlines {
    std::vector<double> xs, ys;
    std::vector<OutlineEdge> edges;
    std::vector<int64_t> soil;  // each edge's region's
};

Outlines outlines(const Array<RegionPolygon>& regions)
{
    Outlines o;
    std::map<std::pair<double, double>, int64_t> corner;
    const auto corner_at = [&](double x, double y) {
        const auto [at, added] = corner.try_emplace({x, y}, int64_t(o.xs.size()));
        if (added) {
            o.xs.push_back(x);
            o.ys.push_back(y);
        }
        return at->second;
    };
    for (const RegionPolygon& poly : regions) {
        const int64_t n = poly.pts.size() / 2;
        if (n < 3)
            continue;
        const double* p = poly.pts.data();
        const bool reversed = signed_area(poly.pts) < 0;
        for (int64_t k = 0; k < n; ++k) {
            int64_t a = k, b = (k + 1) % n;
            if (reversed)
                std::swap(a, b);
            o.edges.push_back(
                OutlineEdge{corner_at(p[2 * a], p[2 * a + 1]), corner_at(p[2 * b], p[2 * b + 1])});
            o.soil.push_back(poly.soil);
        }
    }
    return o;
}

// The region beyond the edge from (x1, y1) to (x2, y2), held at an end, from the
// edge out to `far`: its corners counter-clockwise, the edge's low corner first
// on the right of the ground, its high corner first on the left.
RegionPolygon carried_on(double x1, double y1, double x2, double y2, int64_t soil, double far,
                         bool right)
{
    const double lo_x = y1 < y2 ? x1 : x2, lo_y = std::fmin(y1, y2);
    const double hi_x = y1 < y2 ? x2 : x1, hi_y = std::fmax(y1, y2);
    RegionPolygon r;
    r.soil = soil;
    if (right)
        r.pts = {lo_x, lo_y, far, lo_y, far, hi_y, hi_x, hi_y};
    else
        r.pts = {far, lo_y, lo_x, lo_y, hi_x, hi_y, far, hi_y};
    return r;
}

}  // namespace

GroundEnds ground_ends(const Array<RegionPolygon>& regions, double width)
{
    const Array<double> box = bounding_box(regions);
    const double xmin = box.at(0), xmax = box.at(2);
    GroundEnds ends;
    ends.left.stop = xmin;
    ends.right.stop = xmax;
    if (!(xmax - xmin > 0))
        return ends;
    const Outlines o = outlines(regions);
    const std::vector<bool> held =
        held_side_edges(o.xs.data(), o.ys.data(), int64_t(o.xs.size()), o.edges, xmin, xmax);
    // The top of the highest held edge at each end, to see whether it is where
    // the surface ends.
    double top_y[2] = {-INFINITY, -INFINITY}, top_x[2] = {xmin, xmax};
    const double tol = side_tolerance * (xmax - xmin);
    for (size_t k = 0; k < o.edges.size(); ++k) {
        const double x1 = o.xs[size_t(o.edges[k].a)], y1 = o.ys[size_t(o.edges[k].a)];
        const double x2 = o.xs[size_t(o.edges[k].b)], y2 = o.ys[size_t(o.edges[k].b)];
        if (!held[k]) {
            if (steep_as_side(x2 - x1, y2 - y1)) {
                const double top_x = y1 > y2 ? x1 : x2, foot_x = y1 > y2 ? x2 : x1;
                if (std::fabs(top_x - xmax) < tol && foot_x < xmax - tol)
                    ends.right.leans_out = true;
                if (std::fabs(top_x - xmin) < tol && foot_x > xmin + tol)
                    ends.left.leans_out = true;
            }
            continue;
        }
        // A held edge lies within a millionth of the width of one end.
        const bool right = std::fabs(x1 - xmax) < std::fabs(x1 - xmin);
        GroundEnd& end = right ? ends.right : ends.left;
        end.beyond.push(
            carried_on(x1, y1, x2, y2, o.soil[k], right ? xmax + width : xmin - width, right));
        const double y = std::fmax(y1, y2);
        if (y > top_y[right]) {
            top_y[right] = y;
            top_x[right] = y1 > y2 ? x1 : x2;
        }
    }
    // Circles stop at the top of a held face that leans off the end's line where
    // that top is the ground's surface, as they stop at the top of a vertical side.
    SectionBuffer section;
    for (const bool right : {false, true}) {
        const double x = top_x[right];
        if (x == (right ? xmax : xmin))
            continue;
        vertical_section(regions, x + (right ? -tol : tol), section);
        if (!section.tops.empty() && std::fabs(section.tops[0] - top_y[right]) <= tol)
            (right ? ends.right : ends.left).stop = x;
    }
    return ends;
}

}  // namespace geo
