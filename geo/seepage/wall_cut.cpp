// geo/seepage/wall_cut.cpp
#include "geo/seepage/wall_cut.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "quorin-runtime/lib/fatal.h"

namespace geo {

using quorin::Array;

namespace {

// Fatal at `where` unless `list` holds at least `count` entries and each of the first `count` is a
// node number in [0, nodes).
void check_nodes(const Array<int64_t>& list, int64_t count, int64_t nodes,
                 const std::source_location& where)
{
    if (list.size() < count)
        quorin::index_out_of_range(where, list.size(), list.size());
    const int64_t* v = list.data();
    for (int64_t k = 0; k < count; ++k) {
        if (v[k] < 0 || v[k] >= nodes)
            quorin::index_out_of_range(where, v[k], nodes);
    }
}

}  // namespace

Mesh cut_along_tight_walls(const BuiltModel& model, const Mesh& mesh, std::source_location where)
{
    const int64_t n = mesh.x.size();
    const int64_t elements = mesh.soil.size();
    // The outer edges are checked before they index `boundary` just below.
    check_nodes(mesh.edges, mesh.edges.size(), n, where);

    const int64_t* tri = mesh.tri.data();
    const int64_t* edges = mesh.edges.data();
    // Each outer edge has three nodes: its ends at 3j and 3j + 2 and its middle at 3j + 1.
    const int64_t edge_count = mesh.edges.size() / 3;
    const double* x = mesh.x.data();
    const double* y = mesh.y.data();
    std::vector<char> boundary(size_t(n), 0);
    for (int64_t k = 0; k < mesh.edges.size(); ++k)
        boundary[size_t(edges[k])] = 1;

    // Shared with the mesh until a wall changes them.
    Array<double> cut_x = mesh.x, cut_y = mesh.y;
    Array<int64_t> cut_tri = mesh.tri, cut_edges = mesh.edges;
    // Stays false unless some wall doubles a node; then the empty Mesh comes back.
    bool copied = false;
    // The element list is checked once, and only when a first tight, non-empty wall needs it.
    bool tri_checked = false;

    enum : char { left = 1, right = 2 };
    // Per-node scratch, reset for each wall: `on_wall` marks its nodes, `reached` gathers the
    // sides of the elements touching them, and `copy` holds a node's new number or -1.
    std::vector<char> on_wall(boundary.size());
    std::vector<char> reached(boundary.size());
    std::vector<int64_t> copy(boundary.size());
    std::vector<int64_t> right_elements;
    for (int64_t w = 0; w < model.walls.size(); ++w) {
        const ModelWall& wall = model.walls.at(w);
        if (!wall.tight || w >= mesh.wallNodes.size())
            continue;
        const Array<int64_t>& list = mesh.wallNodes.at(w);
        if (list.empty())
            continue;
        check_nodes(list, list.size(), n, where);
        if (!tri_checked) {
            check_nodes(mesh.tri, 6 * elements, n, where);
            tri_checked = true;
        }

        std::fill(on_wall.begin(), on_wall.end(), 0);
        std::fill(reached.begin(), reached.end(), 0);
        std::fill(copy.begin(), copy.end(), -1);
        right_elements.clear();
        for (int64_t node : list)
            on_wall[size_t(node)] = 1;
        // A tip inside the ground lets water round it; an end on the boundary stays cut.
        if (!boundary[size_t(list.at(0))])
            on_wall[size_t(list.at(0))] = 0;
        if (!boundary[size_t(list.back())])
            on_wall[size_t(list.back())] = 0;

        // Looking from the top (x1, y1) to the toe (x2, y2), a point lies on the
        // right when (px − x1)·dy > (py − y1)·dx.
        const double dx = wall.x2 - wall.x1, dy = wall.y2 - wall.y1;
        // An element's side comes from the centroid of its corners 0–2. For a wall from (0, 0) to
        // (0, −10), dx = 0 and dy = −10: the centroid (−1, −5) gives 10 > 0, so it is right, and
        // (1, −5) gives −10 > 0, false, so it is left.
        for (int64_t e = 0; e < elements; ++e) {
            const int64_t* node = tri + 6 * e;
            bool touches = false;
            for (int k = 0; k < 6; ++k)
                touches = touches || on_wall[size_t(node[k])];
            if (!touches)
                continue;
            const double cx = (x[node[0]] + x[node[1]] + x[node[2]]) / 3;
            const double cy = (y[node[0]] + y[node[1]] + y[node[2]]) / 3;
            const bool is_right = (cx - wall.x1) * dy > (cy - wall.y1) * dx;
            if (is_right)
                right_elements.push_back(e);
            for (int k = 0; k < 6; ++k) {
                if (on_wall[size_t(node[k])])
                    reached[size_t(node[k])] |= is_right ? right : left;
            }
        }

        for (int64_t i = 0; i < n; ++i) {
            // A node is doubled only when elements from both sides reach it (left | right = 3).
            // Its copy takes the next free number, after the mesh's nodes and any earlier wall's
            // copies.
            if (on_wall[size_t(i)] && reached[size_t(i)] == (left | right)) {
                copy[size_t(i)] = cut_x.size();
                cut_x.push(x[i]);
                cut_y.push(y[i]);
                copied = true;
            }
        }
        // An entry an earlier wall has already moved to its own copy stays there.
        for (int64_t e : right_elements) {
            // Only right-side elements are renumbered, and they read the mesh's own `tri`, so
            // left-side elements keep the original nodes.
            for (int64_t k = 6 * e; k < 6 * e + 6; ++k) {
                const int64_t c = copy[size_t(tri[k])];
                if (c >= 0 && cut_tri.at(k) == tri[k])
                    cut_tri.set(k, c);
            }
        }
        // An outer edge's side is decided by its middle node with the same test. All three of its
        // nodes then take their copies.
        for (int64_t j = 0; j < edge_count; ++j) {
            const int64_t mid = edges[3 * j + 1];
            if (!((x[mid] - wall.x1) * dy > (y[mid] - wall.y1) * dx))
                continue;
            for (int64_t k = 3 * j; k < 3 * j + 3; ++k) {
                const int64_t c = copy[size_t(edges[k])];
                if (c >= 0 && cut_edges.at(k) == edges[k])
                    cut_edges.set(k, c);
            }
        }
    }
    if (!copied)
        return Mesh{};
    Mesh cut;
    cut.x = cut_x;
    cut.y = cut_y;
    cut.tri = cut_tri;
    // The cut's node numbers differ from the mesh's only by the appended copies, so the soil list
    // per element still fits.
    cut.soil = mesh.soil;
    cut.edges = cut_edges;
    return cut;
}

}  // namespace geo
