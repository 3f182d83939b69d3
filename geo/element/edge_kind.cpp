// geo/element/edge_kind.cpp
#include "geo/element/edge_kind.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace geo {

namespace {

// As steep as an edge must be to count as a held side where it stands at the
// box's leftmost or rightmost x (within about 8.1° of the vertical): a side drawn
// to be vertical, which a slip of the pointer or a rounded coordinate tilted. A
// real face of the ground that steep stands only where it was cut, away from the
// box's sides; every example's steepest edge near a side is a slope of 2:1.
constexpr double side_steepness = 0.99;  // |dy| over the edge's length
// Neighbouring element edges lie along one straight edge of the outline when the
// sine of the angle between them is below this. The mesh places the nodes that
// split an outline edge on it to rounding, which tilts an element edge by about
// 1e-16 of its coordinates over its length; a face beside a side leans far more
// (a run of 0.1 mm over 100 m is 1e-6).
constexpr double collinear_sine = 1e-10;
// Within three element sizes of the box's side (an edge's length is the element
// size there): far enough to catch a corner moved by a few centimetres, too near
// for a bench or a cut face, which spans several elements. A side that leans from
// the box's corner always has its edges at that corner within reach.
constexpr double lean_reach = 3.0;
// Where an x counts as the box's leftmost or rightmost: within this part of the
// box's width.
constexpr double side_tolerance = 1e-6;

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

// Written as a comparison that fails on NaN, so an edge of zero length is never steep.
bool is_steep(double dx, double dy)
{
    const double len = std::sqrt(dx * dx + dy * dy);
    return std::abs(dy / len) > side_steepness;
}

// Whether an edge that runs (dx2, dy2) carries on straight from one that runs
// (dx1, dy1): the sine of the angle between them |d1 × d2| / (|d1| |d2|) is below
// collinear_sine, and they point the same way.
bool carries_on_straight(double dx1, double dy1, double dx2, double dy2)
{
    const double lengths = std::sqrt(dx1 * dx1 + dy1 * dy1) * std::sqrt(dx2 * dx2 + dy2 * dy2);
    return std::abs(dx1 * dy2 - dy1 * dx2) < collinear_sine * lengths &&
           dx1 * dx2 + dy1 * dy2 > 0.0;
}

// The representative of node i's set, halving the paths on the way.
int64_t set_of(std::vector<int64_t>& parent, int64_t i)
{
    while (parent[size_t(i)] != i) {
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

}  // namespace

bool held_as_side(double x1, double y1, double x2, double y2, double xmin, double xmax)
{
    const double tol = side_tolerance * (xmax - xmin);
    auto within = [tol](double a, double b) { return std::abs(a - b) < tol; };
    return is_steep(x2 - x1, y2 - y1) &&
           ((within(x1, xmin) && within(x2, xmin)) || (within(x1, xmax) && within(x2, xmax)));
}

quorin::Array<EdgeKind> boundary_edge_kinds(const Mesh& mesh, std::source_location where)
{
    const int64_t nodes = std::min(mesh.x.size(), mesh.y.size());
    const double* xs = mesh.x.data();
    const double* ys = mesh.y.data();
    double xmin, xmax;
    x_range(mesh, xmin, xmax);

    const int64_t count = mesh.edges.size() / 3;
    auto kinds = quorin::Array<EdgeKind>::with_capacity(count);
    const int64_t* edge = mesh.edges.data();
    // The steep edges that leave each node, as lists threaded through `next_out`.
    std::vector<int64_t> first_out(size_t(nodes), -1), next_out(size_t(count), -1);
    std::vector<bool> steep(size_t(count), false);
    for (int64_t k = 0; k < count; ++k) {
        const int64_t a = edge[3 * k], b = edge[3 * k + 2];
        if (a < 0 || a >= nodes)
            quorin::index_out_of_range(where, a, nodes);
        if (b < 0 || b >= nodes)
            quorin::index_out_of_range(where, b, nodes);
        const double dx = xs[b] - xs[a], dy = ys[b] - ys[a];
        const double len = std::sqrt(dx * dx + dy * dy);
        // Written as a comparison that fails on NaN, so a zero-length edge is a surface.
        if (-dx / len < -0.7) {
            kinds.push(EdgeKind::base);
            continue;
        }
        kinds.push(EdgeKind::surface);
        if (is_steep(dx, dy)) {
            steep[size_t(k)] = true;
            next_out[size_t(k)] = first_out[size_t(a)];
            first_out[size_t(a)] = k;
        }
    }

    // Each steep edge's successor on the same straight stretch, if any. An edge
    // is the successor of one edge at most, so the stretches are simple paths.
    std::vector<int64_t> next(size_t(count), -1);
    std::vector<bool> has_previous(size_t(count), false);
    for (int64_t k = 0; k < count; ++k) {
        if (!steep[size_t(k)])
            continue;
        const int64_t a = edge[3 * k], b = edge[3 * k + 2];
        for (int64_t j = first_out[size_t(b)]; j >= 0; j = next_out[size_t(j)]) {
            const int64_t c = edge[3 * j + 2];
            if (!has_previous[size_t(j)] &&
                carries_on_straight(xs[b] - xs[a], ys[b] - ys[a], xs[c] - xs[b], ys[c] - ys[b])) {
                next[size_t(k)] = j;
                has_previous[size_t(j)] = true;
                break;
            }
        }
    }
    // A stretch is judged from its first corner to its last; the corners between
    // lie on the line between them. Straight edges that point the same way can't
    // close a loop, so every stretch has a first edge.
    for (int64_t k = 0; k < count; ++k) {
        if (!steep[size_t(k)] || has_previous[size_t(k)])
            continue;
        int64_t last = k;
        while (next[size_t(last)] >= 0)
            last = next[size_t(last)];
        const int64_t a = edge[3 * k], b = edge[3 * last + 2];
        if (!held_as_side(xs[a], ys[a], xs[b], ys[b], xmin, xmax))
            continue;
        for (int64_t j = k; j >= 0; j = next[size_t(j)])
            kinds.set(j, EdgeKind::side);
    }
    return kinds;
}

LeaningSides leaning_sides(const Mesh& mesh, const quorin::Array<EdgeKind>& kinds)
{
    LeaningSides out;
    double xmin, xmax;
    x_range(mesh, xmin, xmax);
    const double tol = side_tolerance * (xmax - xmin);
    const int64_t nodes = std::min(mesh.x.size(), mesh.y.size());
    const double* xs = mesh.x.data();
    const double* ys = mesh.y.data();
    const int64_t* edge = mesh.edges.data();
    const int64_t count = std::min(kinds.size(), mesh.edges.size() / 3);
    // A steep outer edge left free: part of a face, or of a side that leans.
    auto steep_and_free = [&](int64_t k) {
        if (kinds.data()[k] == EdgeKind::side)
            return false;
        const int64_t a = edge[3 * k], b = edge[3 * k + 2];
        return is_steep(xs[b] - xs[a], ys[b] - ys[a]);
    };

    // The chains of consecutive steep edges that are not sides, as sets of their
    // nodes, and which of them reach the box's leftmost or rightmost x.
    std::vector<int64_t> parent(size_t(nodes), 0);
    for (int64_t i = 0; i < nodes; ++i)
        parent[size_t(i)] = i;
    for (int64_t k = 0; k < count; ++k) {
        if (steep_and_free(k))
            parent[size_t(set_of(parent, edge[3 * k]))] = set_of(parent, edge[3 * k + 2]);
    }
    std::vector<bool> at_left(size_t(nodes), false), at_right(size_t(nodes), false);
    for (int64_t k = 0; k < count; ++k) {
        if (!steep_and_free(k))
            continue;
        for (const int64_t n : {edge[3 * k], edge[3 * k + 2]}) {
            const int64_t chain = set_of(parent, n);
            if (std::abs(xs[n] - xmin) < tol)
                at_left[size_t(chain)] = true;
            if (std::abs(xs[n] - xmax) < tol)
                at_right[size_t(chain)] = true;
        }
    }

    for (int64_t k = 0; k < count; ++k) {
        if (!steep_and_free(k))
            continue;
        const int64_t a = edge[3 * k], b = edge[3 * k + 2];
        const double dx = xs[b] - xs[a], dy = ys[b] - ys[a];
        const double reach = lean_reach * std::sqrt(dx * dx + dy * dy);
        const int64_t chain = set_of(parent, a);
        // The ground lies left of each edge: a left side runs down, a right one up.
        if (dy < 0 && std::max(xs[a], xs[b]) - xmin <= reach && at_left[size_t(chain)])
            out.left = true;
        if (dy > 0 && xmax - std::min(xs[a], xs[b]) <= reach && at_right[size_t(chain)])
            out.right = true;
    }
    return out;
}

}  // namespace geo
