// geo/element/edge_kind.h: the kinds of the mesh's outer edges, from which the
// finite-element set-up and the seepage take their boundary conditions. Only the
// geometry of an edge decides its kind; what a kind means is the caller's.
#pragma once
#include <cstdint>
#include <source_location>

#include "geo/mesh/mesh.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

enum class EdgeKind : int64_t {
    base = 0,     // runs from left to right along the bottom of the mesh
    side = 1,     // a vertical edge on the leftmost or rightmost x of the mesh
    surface = 2,  // every other outer edge: the ground surface, slopes, faces
};

// The kind of every outer edge, in the order of the mesh's `edges` (three nodes per
// edge; only the two corners count). The mesh lies left of each edge, so a base
// edge runs rightwards: within about 45.6° of the horizontal, wherever it lies. A
// side edge is within about 8.1° of the vertical and starts within 1e-6 of the
// mesh's width from its leftmost or rightmost x; a vertical face inside a cut is a
// surface edge. An edge of zero length is a surface edge. Fatal when a corner lies
// outside the node lists.
quorin::Array<EdgeKind>
boundary_edge_kinds(const Mesh& mesh, std::source_location where = std::source_location::current());

// Whether the ground's left or right side leans a little: some outer edge that
// is not a side edge (`kinds` as boundary_edge_kinds gives them) is as steep as a
// side edge must be (within about 8.1° of the vertical) and has both ends within
// three of its own lengths of the mesh's leftmost (its ground to the right) or
// rightmost x (its ground to the left). Such an edge is left free where the user
// meant a held side.
struct LeaningSides {
    bool left = false;
    bool right = false;
};
LeaningSides leaning_sides(const Mesh& mesh, const quorin::Array<EdgeKind>& kinds);

}  // namespace geo
