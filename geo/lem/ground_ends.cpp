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

// One edge of a region's outline, the region on its left.
struct OutlineEdge {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int64_t soil = 0;
};

// The steep edges of every region, each region's outline taken counter-clockwise
// so that the region lies on the left of its edges, as the mesh's outer edges
// have the ground.
std::vector<OutlineEdge> steep_edges(const Array<RegionPolygon>& regions)
{
    std::vector<OutlineEdge> edges;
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
            const OutlineEdge e{p[2 * a], p[2 * a + 1], p[2 * b], p[2 * b + 1], poly.soil};
            if (steep_edge(e.x2 - e.x1, e.y2 - e.y1))
                edges.push_back(e);
        }
    }
    return edges;
}

// Whether each steep edge is held as the side: the edges are linked into chains,
// each edge to one that starts where it ends and runs the same way up or down (in
// one region or the next, whose corners meet there), and each chain is judged as
// the finite elements judge the chains of the mesh's outer edges.
std::vector<bool> held_edges(const std::vector<OutlineEdge>& edges, double xmin, double xmax)
{
    const int64_t n = int64_t(edges.size());
    std::map<std::pair<double, double>, std::vector<int64_t>> starting;
    for (int64_t k = 0; k < n; ++k)
        starting[{edges[size_t(k)].x1, edges[size_t(k)].y1}].push_back(k);
    std::vector<int64_t> next(size_t(n), -1);
    std::vector<bool> has_previous(size_t(n), false);
    for (int64_t k = 0; k < n; ++k) {
        const OutlineEdge& e = edges[size_t(k)];
        const auto from = starting.find({e.x2, e.y2});
        if (from == starting.end())
            continue;
        for (const int64_t j : from->second) {
            const OutlineEdge& f = edges[size_t(j)];
            if (!has_previous[size_t(j)] && j != k && (f.y2 - f.y1 > 0) == (e.y2 - e.y1 > 0)) {
                next[size_t(k)] = j;
                has_previous[size_t(j)] = true;
                break;
            }
        }
    }
    std::vector<bool> held(size_t(n), false);
    std::vector<bool> seen(size_t(n), false);
    std::vector<double> xs, ys;
    std::vector<int64_t> chain;
    // Chains with a first edge, then any closed loops left over (a region drawn
    // wholly of steep edges), each from where it was met.
    for (const bool loops : {false, true}) {
        for (int64_t k = 0; k < n; ++k) {
            if (seen[size_t(k)] || (!loops && has_previous[size_t(k)]))
                continue;
            chain.clear();
            for (int64_t j = k; j >= 0 && !seen[size_t(j)]; j = next[size_t(j)]) {
                seen[size_t(j)] = true;
                chain.push_back(j);
            }
            xs.assign(1, edges[size_t(chain[0])].x1);
            ys.assign(1, edges[size_t(chain[0])].y1);
            for (const int64_t j : chain) {
                xs.push_back(edges[size_t(j)].x2);
                ys.push_back(edges[size_t(j)].y2);
            }
            const std::vector<bool> h =
                held_along_chain(xs.data(), ys.data(), int64_t(xs.size()), xmin, xmax);
            for (size_t i = 0; i < chain.size(); ++i)
                held[size_t(chain[i])] = h[i];
        }
    }
    return held;
}

// The region beyond a held edge at an end, from the edge out to `far`: its
// corners counter-clockwise, the edge's low corner first on the right of the
// ground, its high corner first on the left.
RegionPolygon carried_on(const OutlineEdge& e, double far, bool right)
{
    const double lo_x = e.y1 < e.y2 ? e.x1 : e.x2, lo_y = std::fmin(e.y1, e.y2);
    const double hi_x = e.y1 < e.y2 ? e.x2 : e.x1, hi_y = std::fmax(e.y1, e.y2);
    RegionPolygon r;
    r.soil = e.soil;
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
    const std::vector<OutlineEdge> edges = steep_edges(regions);
    const std::vector<bool> held = held_edges(edges, xmin, xmax);
    // The top of the highest held edge at each end, to see whether it is where
    // the surface ends.
    double top_y[2] = {-INFINITY, -INFINITY}, top_x[2] = {xmin, xmax};
    for (size_t k = 0; k < edges.size(); ++k) {
        if (!held[k])
            continue;
        const OutlineEdge& e = edges[k];
        // A held edge lies within a millionth of the width of one end.
        const bool right = std::fabs(e.x1 - xmax) < std::fabs(e.x1 - xmin);
        GroundEnd& end = right ? ends.right : ends.left;
        end.beyond.push(carried_on(e, right ? xmax + width : xmin - width, right));
        const double y = std::fmax(e.y1, e.y2);
        if (y > top_y[right]) {
            top_y[right] = y;
            top_x[right] = e.y1 > e.y2 ? e.x1 : e.x2;
        }
    }
    // Circles stop at the top of a held face that leans off the end's line where
    // that top is the ground's surface, as they stop at the top of a vertical side.
    SectionBuffer section;
    const double tol = 1e-6 * (xmax - xmin);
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
