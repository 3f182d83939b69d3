// geo/mesh/mesh.h: the mesh of six-node triangles. Its field names are also the
// keys under which the results carry it.
//
// Nodes are numbered by ascending x, equal x by ascending y. Element e lists its
// corners counter-clockwise in tri[6e..6e+2], then the mid-side nodes of sides
// 1-2, 2-3 and 3-1 in tri[6e+3..6e+5]. Outer sides run with the ground on their
// left.
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace geo {

struct Mesh {
    quorin::Array<double> x;       // m
    quorin::Array<double> y;       // m
    quorin::Array<int64_t> tri;    // 6 per element
    quorin::Array<int64_t> soil;   // 1 per element: index into the model's soils
    quorin::Array<int64_t> edges;  // 3 per boundary side: corner, mid-side node, corner
    quorin::Array<quorin::Array<int64_t>> barNodes;   // per bar: (start, mid, end) per side
    quorin::Array<int64_t> barLink;                   // 2 per bar: head, bond start, or -1, -1
    quorin::Array<quorin::Array<int64_t>> wallNodes;  // per wall, like barNodes
    quorin::Str problem;  // empty when the mesh was made; then every list is empty
    friend bool operator==(const Mesh&, const Mesh&) = default;
};

inline int64_t node_count(const Mesh& m)
{
    return m.x.size();
}
inline int64_t element_count(const Mesh& m)
{
    return m.tri.size() / 6;
}

}  // namespace geo
