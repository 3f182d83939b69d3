// geo/mesh/delaunay.h: an incremental Delaunay triangulation of points in the
// plane (Bowyer-Watson), the base of mesh generation, and the set of fixed nodes
// and segments that mesh generation collects before it triangulates. The
// triangulation knows nothing of segments or regions: the mesh generator makes it
// follow outlines by inserting enough points on them, and ignores the triangles
// that touch nodes 0, 1 and 2.
//
// Start: one enclosing triangle (nodes 0, 1, 2) far larger than the box to cover.
// Insertion of p: a walk from the last new triangle finds a triangle that holds
// p; the cavity is that triangle and every triangle reached across sides whose
// circumcircle holds p strictly; the cavity then grows across any boundary side
// that p does not see strictly on its left, so that every new triangle is
// counter-clockwise even when the circle tests round the wrong way; a fan from p
// fills it. Predicates are plain double arithmetic, without tolerance or exact
// arithmetic: co-circular points keep whichever diagonal they had.
//
// Storage: triangle t has the corners tri[3t..3t+2], counter-clockwise, and
// nbr[3t+k] is the triangle across side k (corner k to corner k+1 mod 3), -1 on
// the enclosing triangle's outer sides. Two neighbours run along their shared
// side in opposite directions. Slots are never removed: an insertion rewrites the
// slots of the triangles it replaces and appends the rest, so after k insertions
// there are 1 + 2k triangles, every one of them live.
#pragma once
#include <cstdint>
#include <set>
#include <source_location>
#include <utility>

#include "geo/mesh/cell_grid.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

struct Triangulation {
    quorin::Array<double> x;      // node x; nodes 0..2 enclose, node i + 3 is the i-th point
    quorin::Array<double> y;      // node y
    quorin::Array<int64_t> tri;   // three corners per triangle, counter-clockwise
    quorin::Array<int64_t> nbr;   // the triangle across each side, or -1
    int64_t last = 0;             // where the next point's walk starts
    quorin::Array<int64_t> mark;  // per triangle: the stamp of the last cavity that took it
    int64_t stamp = 0;            // the number of insertions so far
    // Scratch of one insertion, per node on the cavity's boundary: the new
    // triangle whose outer side starts, and the one whose outer side ends, there.
    quorin::Array<int64_t> startsAt;
    quorin::Array<int64_t> endsAt;
};

// The enclosing triangle of the box xmin..xmax, ymin..ymax: with D = 40 times the
// larger side (a NaN side is ignored) and (cx, cy) the box's centre, the corners
// (cx - 1.9D, cy - D), (cx + 1.9D, cy - D) and (cx, cy + 2.1D).
Triangulation new_triangulation(double xmin, double ymin, double xmax, double ymax);

// Adds (px, py) as the next node and restores the Delaunay property. The caller
// inserts only points well inside the enclosing triangle, each point once.
// Fatal when `last` names no triangle (a triangulation that was never started).
void delaunay_insert(Triangulation& t, double px, double py,
                     std::source_location where = std::source_location::current());

// Whether (px, py) lies strictly inside the circumcircle of triangle `tri_index`;
// a point on the circle, or a NaN, is outside. Fatal when there is no such triangle.
bool in_circumcircle(const Triangulation& t, int64_t tri_index, double px, double py,
                     std::source_location where = std::source_location::current());

// The lookup tables of find_or_add_node and add_segment, which keep them: the
// nodes in a grid of cells of side 4·tol, and the segments' node pairs, each
// pair the lower node first. Nodes and segments that a caller appends to the
// lists itself are taken in at the next call; segment lists that shrank are
// indexed anew.
struct ConstraintIndex {
    double cell = 0.0;       // the grid's side; 0 until the first node is looked up
    int64_t nodesIn = 0;     // nodes [0, nodesIn) are indexed
    int64_t segmentsIn = 0;  // segments [0, segmentsIn) are indexed
    CellGrid nodes;
    std::set<std::pair<int64_t, int64_t>> segments;
};

// The fixed nodes and segments of a model (outline corners, reinforcement ends,
// load points, crossings). Both lookups go through buckets, so an outline of
// many corners costs about as much per corner as one of a few.
struct ConstraintSet {
    quorin::Array<double> x;      // node x
    quorin::Array<double> y;      // node y
    quorin::Array<int64_t> segA;  // first node of each segment
    quorin::Array<int64_t> segB;  // second node of each segment, as many as segA
    double tol = 0.0;             // points closer than this in both x and y are one node
    ConstraintIndex index;        // find_or_add_node's and add_segment's own
};

// The first node, in index order, with |x[i] - x| <= tol and |y[i] - y| <= tol
// (a square window, both bounds inclusive; a NaN never matches), or else a new
// node appended at (x, y). Returns its index.
int64_t find_or_add_node(ConstraintSet& cs, double x, double y);

// Appends the segment (a, b) unless a = b or the set already holds (a, b) or
// (b, a). The set keeps the order of first addition.
void add_segment(ConstraintSet& cs, int64_t a, int64_t b);

}  // namespace geo
