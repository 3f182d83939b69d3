// geo/element/edge_kind.cpp
#include "geo/element/edge_kind.h"

#include <algorithm>
#include <cmath>

namespace geo {

quorin::Array<EdgeKind> boundary_edge_kinds(const Mesh& mesh, std::source_location where)
{
    const int64_t nodes = std::min(mesh.x.size(), mesh.y.size());
    const double* xs = mesh.x.data();
    const double* ys = mesh.y.data();
    double xmin = 0, xmax = 1;
    if (mesh.x.size() > 0) {
        xmin = xmax = xs[0];
        for (int64_t i = 1; i < mesh.x.size(); ++i) {
            if (xs[i] < xmin)
                xmin = xs[i];
            if (xs[i] > xmax)
                xmax = xs[i];
        }
    }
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
        else if (std::abs(dy / len) > 0.99 &&
                 (std::abs(xs[a] - xmin) < tol || std::abs(xs[a] - xmax) < tol))
            kind = EdgeKind::side;
        kinds.push(kind);
    }
    return kinds;
}

}  // namespace geo
