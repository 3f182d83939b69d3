// geo/mesh/delaunay.cpp
#include "geo/mesh/delaunay.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace geo {

using quorin::Array;

namespace {

// The circumcircle test on raw storage: det > 0, strictly, when p lies inside the
// circle through the counter-clockwise corners c[0], c[1], c[2].
inline bool inside_circle(const double* x, const double* y, const int64_t* c, double px, double py)
{
    const double adx = x[c[0]] - px, ady = y[c[0]] - py;
    const double bdx = x[c[1]] - px, bdy = y[c[1]] - py;
    const double cdx = x[c[2]] - px, cdy = y[c[2]] - py;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = blift * (cdx * ady - cdy * adx) + alift * (bdx * cdy - bdy * cdx) +
                       clift * (adx * bdy - bdx * ady);
    return det > 0.0;
}

}  // namespace

Triangulation new_triangulation(double xmin, double ymin, double xmax, double ymax)
{
    const double d = 40.0 * std::fmax(xmax - xmin, ymax - ymin);
    const double cx = (xmin + xmax) / 2.0;
    const double cy = (ymin + ymax) / 2.0;
    Triangulation t;
    t.x = {cx - 1.9 * d, cx + 1.9 * d, cx};
    t.y = {cy - d, cy - d, cy + 2.1 * d};
    t.tri = {0, 1, 2};
    t.nbr = {-1, -1, -1};
    t.mark = {0};
    t.startsAt = {0, 0, 0};
    t.endsAt = {0, 0, 0};
    return t;
}

bool in_circumcircle(const Triangulation& t, int64_t tri_index, double px, double py,
                     std::source_location where)
{
    const int64_t count = t.tri.size() / 3;
    if (tri_index < 0 || tri_index >= count)
        quorin::index_out_of_range(where, tri_index, count);
    return inside_circle(t.x.data(), t.y.data(), t.tri.data() + 3 * tri_index, px, py);
}

void delaunay_insert(Triangulation& t, double px, double py, std::source_location where)
{
    const int64_t count = t.tri.size() / 3;  // triangles before this insertion
    if (t.last < 0 || t.last >= count)
        quorin::index_out_of_range(where, t.last, count);

    t.x.push(px);
    t.y.push(py);
    t.startsAt.push(0);
    t.endsAt.push(0);
    const int64_t n = t.x.size() - 1;
    const int64_t stamp = ++t.stamp;
    const double* x = t.x.data();
    const double* y = t.y.data();
    int64_t* tri = t.tri.mutable_data();
    int64_t* nbr = t.nbr.mutable_data();
    int64_t* mark = t.mark.mutable_data();

    // Locate: walk towards p across the first side that has p strictly on its
    // right. In a Delaunay triangulation this walk cannot cycle; the bound on
    // moves, with a scan for a circle that holds p, guards against a cycle that
    // rounding might still make.
    int64_t start = t.last;
    for (int64_t moves = 0;; ++moves) {
        int64_t next = -1;
        for (int k = 0; k < 3; ++k) {
            const int64_t a = tri[3 * start + k];
            const int64_t b = tri[3 * start + (k + 1) % 3];
            if ((px - x[a]) * (y[b] - y[a]) > (x[b] - x[a]) * (py - y[a]) &&
                nbr[3 * start + k] != -1) {
                next = nbr[3 * start + k];
                break;
            }
        }
        if (next == -1)
            break;
        if (moves == count + 9) {
            int64_t found = -1;
            for (int64_t s = 0; s < count && found == -1; ++s)
                if (inside_circle(x, y, tri + 3 * s, px, py))
                    found = s;
            start = found != -1 ? found : next;
            break;
        }
        start = next;
    }

    // Cavity: the start triangle and every triangle reached across a side whose
    // circumcircle holds p. A mark equal to `stamp` means "in this cavity".
    std::vector<int64_t> cavity;
    cavity.reserve(32);
    cavity.push_back(start);
    mark[start] = stamp;
    for (size_t c = 0; c < cavity.size(); ++c) {
        const int64_t* side_nbr = nbr + 3 * cavity[c];
        for (int k = 0; k < 3; ++k) {
            const int64_t u = side_nbr[k];
            if (u != -1 && mark[u] != stamp && inside_circle(x, y, tri + 3 * u, px, py)) {
                mark[u] = stamp;
                cavity.push_back(u);
            }
        }
    }

    // Boundary sides (a, b, u) with p strictly on the left of a -> b. A side that
    // p does not see so (rounding can leave one when p lies almost on it) takes
    // the triangle beyond it into the cavity, and the boundary is collected anew.
    std::vector<int64_t> boundary;
    boundary.reserve(96);
    for (size_t c = 0; c < cavity.size();) {
        const int64_t tc = cavity[c];
        bool again = false;
        for (int k = 0; k < 3; ++k) {
            const int64_t u = nbr[3 * tc + k];
            if (u != -1 && mark[u] == stamp)
                continue;
            const int64_t a = tri[3 * tc + k];
            const int64_t b = tri[3 * tc + (k + 1) % 3];
            if (u != -1 && (x[b] - x[a]) * (py - y[a]) - (px - x[a]) * (y[b] - y[a]) <= 0.0) {
                mark[u] = stamp;
                cavity.push_back(u);
                again = true;
            }
            boundary.push_back(a);
            boundary.push_back(b);
            boundary.push_back(u);
        }
        if (again) {
            boundary.clear();
            c = 0;
        } else {
            ++c;
        }
    }

    // Slots: the cavity's own, in its order, then new ones at the end.
    const size_t sides = boundary.size() / 3;
    std::vector<int64_t>& slot = cavity;
    while (slot.size() < sides) {
        slot.push_back(t.tri.size() / 3);
        for (int k = 0; k < 3; ++k) {
            t.tri.push(0);
            t.nbr.push(-1);
        }
        t.mark.push(0);
    }
    tri = t.tri.mutable_data();
    nbr = t.nbr.mutable_data();
    int64_t* starts_at = t.startsAt.mutable_data();
    int64_t* ends_at = t.endsAt.mutable_data();

    // Fan: triangle (a, b, p) on each boundary side, its side 0 facing u.
    for (size_t j = 0; j < sides; ++j) {
        const int64_t a = boundary[3 * j], b = boundary[3 * j + 1], u = boundary[3 * j + 2];
        const int64_t s = slot[j];
        tri[3 * s] = a;
        tri[3 * s + 1] = b;
        tri[3 * s + 2] = n;
        nbr[3 * s] = u;
        if (u != -1)
            for (int k = 0; k < 3; ++k)
                if (tri[3 * u + k] == b) {
                    nbr[3 * u + k] = s;
                    break;
                }
        starts_at[a] = s;
        ends_at[b] = s;
    }
    // Around p, the side b -> p of a new triangle faces the new triangle whose outer
    // side starts at b, and its side p -> a the one whose outer side ends at a.
    for (size_t j = 0; j < sides; ++j) {
        const int64_t a = boundary[3 * j], b = boundary[3 * j + 1];
        const int64_t s = slot[j];
        nbr[3 * s + 1] = starts_at[b];
        nbr[3 * s + 2] = ends_at[a];
    }
    t.last = slot[0];
}

// ---- Fixed nodes and segments ----

namespace {

// Takes the nodes appended since the last call into the grid; a changed
// tolerance re-buckets every node. A node that is not a number matches nothing,
// so it is left out.
void index_nodes(ConstraintSet& cs, double cell)
{
    ConstraintIndex& ix = cs.index;
    if (cell != ix.cell) {
        ix.cell = cell;
        ix.nodesIn = 0;
        ix.nodes = CellGrid(0.0, 0.0, cell);
    }
    const int64_t n = cs.x.size();
    const double* xs = cs.x.data();
    const double* ys = cs.y.data();
    for (int64_t i = ix.nodesIn; i < n; ++i) {
        if (!std::isnan(xs[i]) && !std::isnan(ys[i]))
            ix.nodes.add(i, xs[i], ys[i]);
    }
    ix.nodesIn = n;
}

}  // namespace

int64_t find_or_add_node(ConstraintSet& cs, double x, double y)
{
    const int64_t n = cs.x.size();
    const double tol = cs.tol;
    const auto matches = [&](int64_t i) {
        return std::fabs(cs.x.data()[i] - x) <= tol && std::fabs(cs.y.data()[i] - y) <= tol;
    };
    int64_t found = -1;
    const double cell = 4.0 * tol;
    if (tol > 0.0 && std::isfinite(cell)) {
        // A node within tol lies in this cell or a neighbouring one; the lowest
        // index of those that match wins. A point that is not a number matches none.
        if (!std::isnan(x) && !std::isnan(y)) {
            index_nodes(cs, cell);
            cs.index.nodes.any(x, y, [&](int64_t i) {
                if ((found < 0 || i < found) && matches(i))
                    found = i;
                return false;
            });
        }
    } else {
        for (int64_t i = 0; i < n && found < 0; ++i) {
            if (matches(i))
                found = i;
        }
    }
    if (found >= 0)
        return found;
    cs.x.push(x);
    cs.y.push(y);
    return n;
}

void add_segment(ConstraintSet& cs, int64_t a, int64_t b)
{
    if (a == b)
        return;
    ConstraintIndex& ix = cs.index;
    const int64_t n = cs.segA.size();
    if (n < ix.segmentsIn) {
        ix.segments.clear();
        ix.segmentsIn = 0;
    }
    for (int64_t i = ix.segmentsIn; i < n; ++i) {
        const int64_t sa = cs.segA.at(i), sb = cs.segB.at(i);
        ix.segments.emplace(std::min(sa, sb), std::max(sa, sb));
    }
    ix.segmentsIn = n;
    if (!ix.segments.emplace(std::min(a, b), std::max(a, b)).second)
        return;
    cs.segA.push(a);
    cs.segB.push(b);
    ix.segmentsIn = n + 1;
}

}  // namespace geo
