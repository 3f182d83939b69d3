// A rectangular block of six-node triangles for the element and seepage tests:
// small, regular meshes whose answers can be worked out by hand.
#pragma once
#include <cstdint>

#include "geo/mesh/mesh.h"

namespace geo::testing_meshes {

// The rectangle [x0, x0 + width] × [y0, y0 + height] in cols × rows cells, each cut
// by its rising diagonal into two counter-clockwise elements (the lower right one
// first). Nodes lie on a lattice of (2·cols + 1) × (2·rows + 1) points numbered by
// ascending x, then y, as the mesh generator numbers them. The outer edges run
// counter-clockwise from the lower left corner: base, right side, top, left side.
// Every element has soil 0.
inline Mesh block_mesh(double x0, double y0, double width, double height, int64_t cols,
                       int64_t rows)
{
    const int64_t nx = 2 * cols + 1, ny = 2 * rows + 1;
    const auto id = [ny](int64_t i, int64_t j) { return i * ny + j; };
    Mesh m;
    for (int64_t i = 0; i < nx; ++i) {
        for (int64_t j = 0; j < ny; ++j) {
            m.x.push(x0 + width * double(i) / double(nx - 1));
            m.y.push(y0 + height * double(j) / double(ny - 1));
        }
    }
    for (int64_t c = 0; c < cols; ++c) {
        for (int64_t r = 0; r < rows; ++r) {
            const int64_t i = 2 * c, j = 2 * r;
            for (int64_t v : {id(i, j), id(i + 2, j), id(i + 2, j + 2), id(i + 1, j),
                              id(i + 2, j + 1), id(i + 1, j + 1)})
                m.tri.push(v);
            for (int64_t v : {id(i, j), id(i + 2, j + 2), id(i, j + 2), id(i + 1, j + 1),
                              id(i + 1, j + 2), id(i, j + 1)})
                m.tri.push(v);
            m.soil.push(0);
            m.soil.push(0);
        }
    }
    const auto edge = [&m](int64_t a, int64_t mid, int64_t b) {
        m.edges.push(a);
        m.edges.push(mid);
        m.edges.push(b);
    };
    for (int64_t i = 0; i + 2 < nx; i += 2)
        edge(id(i, 0), id(i + 1, 0), id(i + 2, 0));
    for (int64_t j = 0; j + 2 < ny; j += 2)
        edge(id(nx - 1, j), id(nx - 1, j + 1), id(nx - 1, j + 2));
    for (int64_t i = nx - 1; i >= 2; i -= 2)
        edge(id(i, ny - 1), id(i - 1, ny - 1), id(i - 2, ny - 1));
    for (int64_t j = ny - 1; j >= 2; j -= 2)
        edge(id(0, j), id(0, j - 1), id(0, j - 2));
    return m;
}

// The node at lattice column i, row j of a block of `rows` rows.
inline int64_t block_node(int64_t rows, int64_t i, int64_t j)
{
    return i * (2 * rows + 1) + j;
}

}  // namespace geo::testing_meshes
