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
// Corners between a run's first and last lie on the straight line through them
// when within the larger of two lengths of it. The first is this part of the
// box's width: far above the rounding of the nodes the mesh places on an outline
// edge (about 1e-16 of their coordinates), far below the lean of a face drawn
// beside a side (0.1 mm beside 100 m of ground is 1e-6 of its width, 20 µm beside
// 15 m 1.3e-6); a thousandth of the side's tolerance.
constexpr double join_tolerance = 1e-9;
// The second is this part of the run's length, which makes the rule one of
// angles, the same at any width: on narrow ground the first length is smaller
// than the bend of a face drawn in edges that turn by a sine of 1e-9, which would
// split it into runs held along its foot alone. One turn of sine s puts its
// corner at most s/4 of the run off the line, n turns the same way between equal
// edges n·s/8: a face whose edges turn by 1e-9 is one run up to 80 edges, and
// turns of 1e-6, which put a corner 2.5e-7 of the run off the line or more, are
// real. A vertical side h high below a face that leans by λ, the two a run of
// length L, has its top λ·h/L off the line: with λ the side's tolerance or more
// (20 µm beside 15 m), above this length wherever h > 1e-8·L²/λ (5 cm below a
// face 10 m high), so the side stays a run of its own.
constexpr double join_turn = 1e-8;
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

// Written as a comparison that fails on NaN, so an edge of zero length is never steep.
bool steep_as_side(double dx, double dy)
{
    const double len = std::sqrt(dx * dx + dy * dy);
    return std::abs(dy / len) > side_steepness;
}

bool held_as_side(double x1, double y1, double x2, double y2, double xmin, double xmax)
{
    const double tol = side_tolerance * (xmax - xmin);
    auto within = [tol](double a, double b) { return std::abs(a - b) < tol; };
    return steep_as_side(x2 - x1, y2 - y1) &&
           ((within(x1, xmin) && within(x2, xmin)) || (within(x1, xmax) && within(x2, xmax)));
}

std::vector<bool> held_along_chain(const double* xs, const double* ys, int64_t n, double xmin,
                                   double xmax)
{
    std::vector<bool> held(size_t(std::max<int64_t>(n - 1, 0)), false);
    const double join_tol = join_tolerance * (xmax - xmin);
    // Whether every corner strictly between `first` and `last` lies within
    // max(join_tol, join_turn·|d|) of the line through them: |d × (p − p_first)| <
    // max(join_tol·|d|, join_turn·|d|²), d = p_last − p_first, written as a
    // comparison that fails on NaN.
    auto straight = [&](int64_t first, int64_t last) {
        const double dx = xs[last] - xs[first], dy = ys[last] - ys[first];
        const double length_sq = dx * dx + dy * dy;
        const double limit = std::max(join_tol * std::sqrt(length_sq), join_turn * length_sq);
        for (int64_t k = first + 1; k < last; ++k) {
            if (!(std::abs(dx * (ys[k] - ys[first]) - dy * (xs[k] - xs[first])) < limit))
                return false;
        }
        return true;
    };
    for (int64_t first = 0; first + 1 < n;) {
        int64_t last = first + 1;
        while (last + 1 < n && straight(first, last + 1))
            ++last;
        if (held_as_side(xs[first], ys[first], xs[last], ys[last], xmin, xmax))
            std::fill(held.begin() + first, held.begin() + last, true);
        first = last;
    }
    return held;
}

std::vector<bool> held_side_edges(const double* xs, const double* ys, int64_t corners,
                                  const std::vector<OutlineEdge>& edges, double xmin, double xmax)
{
    const int64_t count = int64_t(edges.size());
    // The steep edges that leave each corner, latest first, as lists threaded
    // through `next_out`.
    std::vector<int64_t> first_out(size_t(corners), -1), next_out(size_t(count), -1);
    std::vector<bool> steep(size_t(count), false);
    for (int64_t k = 0; k < count; ++k) {
        const OutlineEdge& e = edges[size_t(k)];
        if (steep_as_side(xs[e.b] - xs[e.a], ys[e.b] - ys[e.a])) {
            steep[size_t(k)] = true;
            next_out[size_t(k)] = first_out[size_t(e.a)];
            first_out[size_t(e.a)] = k;
        }
    }

    // Each steep edge's successor in its chain, if any: a steep edge that starts
    // where it ends and points the same way. An edge is the successor of one edge
    // at most, so the chains are simple paths; y rises (or falls) strictly along
    // one, so none closes a loop, and every chain has a first edge.
    std::vector<int64_t> next(size_t(count), -1);
    std::vector<bool> has_previous(size_t(count), false);
    for (int64_t k = 0; k < count; ++k) {
        if (!steep[size_t(k)])
            continue;
        const OutlineEdge& e = edges[size_t(k)];
        const bool up = ys[e.b] > ys[e.a];
        for (int64_t j = first_out[size_t(e.b)]; j >= 0; j = next_out[size_t(j)]) {
            const OutlineEdge& f = edges[size_t(j)];
            if (!has_previous[size_t(j)] && (ys[f.b] > ys[f.a]) == up) {
                next[size_t(k)] = j;
                has_previous[size_t(j)] = true;
                break;
            }
        }
    }
    std::vector<bool> held(size_t(count), false);
    std::vector<double> chain_x, chain_y;
    std::vector<int64_t> chain_edges;
    for (int64_t k = 0; k < count; ++k) {
        if (!steep[size_t(k)] || has_previous[size_t(k)])
            continue;
        chain_x.assign(1, xs[edges[size_t(k)].a]);
        chain_y.assign(1, ys[edges[size_t(k)].a]);
        chain_edges.clear();
        for (int64_t j = k; j >= 0; j = next[size_t(j)]) {
            chain_x.push_back(xs[edges[size_t(j)].b]);
            chain_y.push_back(ys[edges[size_t(j)].b]);
            chain_edges.push_back(j);
        }
        const std::vector<bool> run =
            held_along_chain(chain_x.data(), chain_y.data(), int64_t(chain_x.size()), xmin, xmax);
        for (size_t i = 0; i < chain_edges.size(); ++i)
            held[size_t(chain_edges[i])] = run[i];
    }
    return held;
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
    std::vector<OutlineEdge> outline;
    outline.reserve(size_t(count));
    for (int64_t k = 0; k < count; ++k) {
        const int64_t a = edge[3 * k], b = edge[3 * k + 2];
        if (a < 0 || a >= nodes)
            quorin::index_out_of_range(where, a, nodes);
        if (b < 0 || b >= nodes)
            quorin::index_out_of_range(where, b, nodes);
        outline.push_back(OutlineEdge{a, b});
        const double dx = xs[b] - xs[a], dy = ys[b] - ys[a];
        const double len = std::sqrt(dx * dx + dy * dy);
        // Written as a comparison that fails on NaN, so a zero-length edge is a surface.
        kinds.push(-dx / len < -0.7 ? EdgeKind::base : EdgeKind::surface);
    }
    // A base edge is far from steep, so none is held.
    const std::vector<bool> held = held_side_edges(xs, ys, nodes, outline, xmin, xmax);
    for (int64_t k = 0; k < count; ++k) {
        if (held[size_t(k)])
            kinds.set(k, EdgeKind::side);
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
        return steep_as_side(xs[b] - xs[a], ys[b] - ys[a]);
    };

    // The chains of consecutive steep edges that are not sides, as sets of their
    // nodes.
    std::vector<int64_t> parent(size_t(nodes), 0);
    for (int64_t i = 0; i < nodes; ++i)
        parent[size_t(i)] = i;
    for (int64_t k = 0; k < count; ++k) {
        if (steep_and_free(k))
            parent[size_t(set_of(parent, edge[3 * k]))] = set_of(parent, edge[3 * k + 2]);
    }
    // Which chains reach the box's sides, and each chain's lowest node, its toe.
    std::vector<bool> at_left(size_t(nodes), false), at_right(size_t(nodes), false);
    std::vector<int64_t> toe(size_t(nodes), -1);
    for (int64_t k = 0; k < count; ++k) {
        if (!steep_and_free(k))
            continue;
        for (const int64_t n : {edge[3 * k], edge[3 * k + 2]}) {
            const int64_t chain = set_of(parent, n);
            if (std::abs(xs[n] - xmin) < tol)
                at_left[size_t(chain)] = true;
            if (std::abs(xs[n] - xmax) < tol)
                at_right[size_t(chain)] = true;
            if (toe[size_t(chain)] < 0 || ys[n] < ys[toe[size_t(chain)]])
                toe[size_t(chain)] = n;
        }
    }
    // The corners of the base edges: a toe there has no ground below it.
    std::vector<bool> on_base(size_t(nodes), false);
    for (int64_t k = 0; k < count; ++k) {
        if (kinds.data()[k] == EdgeKind::base) {
            on_base[size_t(edge[3 * k])] = true;
            on_base[size_t(edge[3 * k + 2])] = true;
        }
    }

    bool left_off_base = false, right_off_base = false;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t a = edge[3 * k], b = edge[3 * k + 2];
        const double dx = xs[b] - xs[a], dy = ys[b] - ys[a];
        // The ground lies left of each edge: a left side runs down, a right one up.
        if (kinds.data()[k] == EdgeKind::side) {
            const bool left = dy < 0;
            if (dx != 0.0)
                (left ? out.held_off_vertical_left : out.held_off_vertical_right) = true;
            else if (xs[a] != (left ? xmin : xmax))
                (left ? out.held_inside_left : out.held_inside_right) = true;
        }
        if (!steep_and_free(k))
            continue;
        const double reach = lean_reach * std::sqrt(dx * dx + dy * dy);
        const int64_t chain = set_of(parent, a);
        const bool toe_on_base = on_base[size_t(toe[size_t(chain)])];
        if (dy < 0 && std::max(xs[a], xs[b]) - xmin <= reach && at_left[size_t(chain)]) {
            out.left = true;
            left_off_base = left_off_base || !toe_on_base;
        }
        if (dy > 0 && xmax - std::min(xs[a], xs[b]) <= reach && at_right[size_t(chain)]) {
            out.right = true;
            right_off_base = right_off_base || !toe_on_base;
        }
    }
    out.left_on_base = out.left && !left_off_base;
    out.right_on_base = out.right && !right_off_base;
    out.held_inside_left = out.held_inside_left && !out.held_off_vertical_left;
    out.held_inside_right = out.held_inside_right && !out.held_off_vertical_right;
    return out;
}

}  // namespace geo
