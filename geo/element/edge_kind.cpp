// geo/element/edge_kind.cpp
#include "geo/element/edge_kind.h"

#include <algorithm>
#include <cmath>

namespace geo {

namespace {

// As steep as an edge must be to count as a held side where it stands at the
// box's leftmost or rightmost x (within about 8.1° of the vertical): a side drawn
// to be vertical, which a slip of the pointer or a rounded coordinate tilted. A
// real face of the ground that steep stands only where it was cut, away from the
// box's sides; every example's steepest edge near a side is a slope of 2:1.
constexpr double side_steepness = 0.99;  // |dy| over the edge's length
// Within three element sizes of the box's side (an edge's length is the element
// size there): far enough to catch a corner moved by a few centimetres, too near
// for a bench or a cut face, which spans several elements. A side that leans from
// the box's corner always has its edges at that corner within reach.
constexpr double lean_reach = 3.0;

void x_range(const Mesh& mesh, double& xmin, double& xmax)
{
    const double* xs = mesh.x.data();
    xmin = 0, xmax = 1;
    if (mesh.x.size() > 0) {
        xmin = xmax = xs[0];
        for (int64_t i = 1; i < mesh.x.size(); ++i) {
            if (xs[i] < xmin)
                xmin = xs[i];
            if (xs[i] > xmax)
                xmax = xs[i];
        }
    }
}

}  // namespace

quorin::Array<EdgeKind> boundary_edge_kinds(const Mesh& mesh, std::source_location where)
{
    const int64_t nodes = std::min(mesh.x.size(), mesh.y.size());
    const double* xs = mesh.x.data();
    const double* ys = mesh.y.data();
    double xmin, xmax;
    x_range(mesh, xmin, xmax);
    const double tol = 1e-6 * (xmax - xmin);

    const int64_t count = mesh.edges.size() / 3;
    auto kinds = quorin::Array<EdgeKind>::with_capacity(count);
    const int64_t* edge = mesh.edges.data();
    for (int64_t k = 0; k < count; ++k) {
        const int64_t a = edge[3 * k], b = edge[3 * k + 2];
        if (a < 0 || a >= nodes)
            quorin::index_out_of_range(where, a, nodes);
        if (b < 0 || b >= nodes)
            quorin::index_out_of_range(where, b, nodes);
        const double dx = xs[b] - xs[a], dy = ys[b] - ys[a];
        const double len = std::sqrt(dx * dx + dy * dy);
        // Written as comparisons that fail on NaN, so a zero-length edge is a surface.
        EdgeKind kind = EdgeKind::surface;
        if (-dx / len < -0.7)
            kind = EdgeKind::base;
        else if (std::abs(dy / len) > side_steepness &&
                 (std::abs(xs[a] - xmin) < tol || std::abs(xs[a] - xmax) < tol))
            kind = EdgeKind::side;
        kinds.push(kind);
    }
    return kinds;
}

LeaningSides leaning_sides(const Mesh& mesh, const quorin::Array<EdgeKind>& kinds)
{
    LeaningSides out;
    double xmin, xmax;
    x_range(mesh, xmin, xmax);
    const double* xs = mesh.x.data();
    const double* ys = mesh.y.data();
    const int64_t* edge = mesh.edges.data();
    const int64_t count = std::min(kinds.size(), mesh.edges.size() / 3);
    for (int64_t k = 0; k < count; ++k) {
        if (kinds.data()[k] == EdgeKind::side)
            continue;
        const int64_t a = edge[3 * k], b = edge[3 * k + 2];
        const double dx = xs[b] - xs[a], dy = ys[b] - ys[a];
        const double len = std::sqrt(dx * dx + dy * dy);
        if (!(std::abs(dy) > side_steepness * len))
            continue;
        const double reach = lean_reach * len;
        // The ground lies left of each edge: a left side runs down, a right one up.
        if (dy < 0 && std::max(xs[a], xs[b]) - xmin <= reach)
            out.left = true;
        if (dy > 0 && xmax - std::min(xs[a], xs[b]) <= reach)
            out.right = true;
    }
    return out;
}

}  // namespace geo
