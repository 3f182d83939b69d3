// geo/element/element_grid.cpp
#include "geo/element/element_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geo/element/shape.h"
#include "quorin-runtime/lib/checked.h"

namespace geo {

using quorin::Array;

namespace {

// A cell quotient truncated to an integer. A quotient that is not a number counts
// as 0; one outside the integers' range is an overflow rather than the undefined
// conversion C++ would make of it.
int64_t truncated(double q, const std::source_location& where)
{
    if (std::isnan(q))
        return 0;
    if (!(q < 0x1p63 && q >= -0x1p63))
        quorin::raise_error("integer overflow", where);
    return int64_t(q);
}

// The truncated quotient clamped to 0..hi; the range is tested in floating point
// first, so no quotient is ever converted out of range.
int64_t clamped(double q, int64_t hi)
{
    if (!(q >= 1))
        return 0;
    if (q >= double(hi))
        return hi;
    return int64_t(q);
}

// Node number `at` of `tri`, checked against the list and the node count.
int64_t node_of(const Mesh& mesh, int64_t at, int64_t nodes, const std::source_location& where)
{
    const int64_t node = mesh.tri.at(at, where);
    if (node < 0 || node >= nodes)
        quorin::index_out_of_range(where, node, nodes);
    return node;
}

}  // namespace

ElementGrid build_element_grid(const Mesh& mesh, std::source_location where)
{
    ElementGrid g;
    const int64_t nodes = std::min(mesh.x.size(), mesh.y.size());
    if (mesh.x.size() == 0)
        return g;
    const double* xs = mesh.x.data();
    const double* ys = mesh.y.data();
    double xmax = xs[0], ymax = ys[0];
    g.x0 = xs[0];
    g.y0 = ys[0];
    for (int64_t i = 1; i < mesh.x.size(); ++i) {
        if (xs[i] < g.x0)
            g.x0 = xs[i];
        if (xs[i] > xmax)
            xmax = xs[i];
    }
    for (int64_t i = 1; i < mesh.y.size(); ++i) {
        if (ys[i] < g.y0)
            g.y0 = ys[i];
        if (ys[i] > ymax)
            ymax = ys[i];
    }
    const int64_t elements = mesh.soil.size();
    const double m = elements < 2 ? 1.0 : double(elements);
    const double area = (xmax - g.x0) * (ymax - g.y0);
    g.cell = 1.5 * std::sqrt((area < 1e-12 ? 1e-12 : area) / m);
    g.nx = quorin::checked_add(truncated((xmax - g.x0) / g.cell, where), 1, where);
    g.ny = quorin::checked_add(truncated((ymax - g.y0) / g.cell, where), 1, where);
    const int64_t count = quorin::checked_mul(g.nx, g.ny, where);
    g.cells = Array<Array<int64_t>>::with_capacity(count);
    for (int64_t c = 0; c < count; ++c)
        g.cells.push(Array<int64_t>());

    for (int64_t e = 0; e < elements; ++e) {
        double lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
        for (int64_t k = 0; k < 3; ++k) {
            const int64_t node = node_of(mesh, 6 * e + k, nodes, where);
            const double x = xs[node], y = ys[node];
            if (k == 0 || x < lo_x)
                lo_x = x;
            if (k == 0 || x > hi_x)
                hi_x = x;
            if (k == 0 || y < lo_y)
                lo_y = y;
            if (k == 0 || y > hi_y)
                hi_y = y;
        }
        const int64_t i_lo = clamped((lo_x - g.x0) / g.cell, g.nx - 1);
        const int64_t i_hi = clamped((hi_x - g.x0) / g.cell, g.nx - 1);
        const int64_t j_lo = clamped((lo_y - g.y0) / g.cell, g.ny - 1);
        const int64_t j_hi = clamped((hi_y - g.y0) / g.cell, g.ny - 1);
        for (int64_t j = j_lo; j <= j_hi; ++j)
            for (int64_t i = i_lo; i <= i_hi; ++i)
                g.cells.mut(j * g.nx + i).push(e);
    }
    return g;
}

Interpolated interpolate_at(const Mesh& mesh, const ElementGrid& grid, const Array<double>& values,
                            double px, double py, std::source_location where)
{
    if (grid.cells.empty() || px < grid.x0 || py < grid.y0)
        return {};
    const double qi = (px - grid.x0) / grid.cell;
    const double qj = (py - grid.y0) / grid.cell;
    // Past the last column or row: tested before the conversion, which could not
    // hold such a quotient.
    if (qi >= double(grid.nx) || qj >= double(grid.ny))
        return {};
    const int64_t i = truncated(qi, where);
    const int64_t j = truncated(qj, where);
    const int64_t c = quorin::checked_add(quorin::checked_mul(j, grid.nx, where), i, where);
    const Array<int64_t>& list = grid.cells.at(c, where);

    const int64_t nodes = std::min(mesh.x.size(), mesh.y.size());
    const double* xs = mesh.x.data();
    const double* ys = mesh.y.data();
    for (const int64_t e : list) {
        const int64_t first = quorin::checked_mul(e, 6, where);
        const int64_t a = node_of(mesh, first, nodes, where);
        const int64_t b = node_of(mesh, first + 1, nodes, where);
        const int64_t cc = node_of(mesh, first + 2, nodes, where);
        const double xa = xs[a], ya = ys[a];
        const double xb = xs[b], yb = ys[b];
        const double xc = xs[cc], yc = ys[cc];
        const double d = (xb - xa) * (yc - ya) - (yb - ya) * (xc - xa);
        const double l2 = ((yc - ya) * (px - xa) - (xc - xa) * (py - ya)) / d;
        const double l3 = ((xb - xa) * (py - ya) - (yb - ya) * (px - xa)) / d;
        const double l1 = 1 - l2 - l3;
        // A comparison with NaN fails, so a degenerate element (d = 0) holds nothing.
        if (!(l3 >= -1e-9 && l2 >= -1e-9 && l1 >= -1e-9))
            continue;
        const std::array<double, 6> n = t6_shape(l1, l2, l3);
        double v = 0;
        for (int64_t k = 0; k < 6; ++k)
            v = v + n[size_t(k)] * values.at(mesh.tri.at(first + k, where), where);
        return {true, v};
    }
    return {};
}

}  // namespace geo
