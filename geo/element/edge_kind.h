// geo/element/edge_kind.h: the kinds of the mesh's outer edges, from which the
// finite-element set-up and the seepage take their boundary conditions. Only the
// geometry of an edge decides its kind; what a kind means is the caller's.
//
// A side is held along a whole straight run of the ground's outline or not at
// all, however many edges draw that run: a face that leans off the vertical by
// less than the tolerance over its run is held wholly, one that leans more is
// left wholly free, so no face is held along its lowest elements alone.
// held_as_side is that rule for one straight run; held_along_chain cuts a chain
// of steep outline edges into its straight runs and judges each by it. The
// mesh's classification judges its chains of element edges that way, and the
// New Slope window asks held_as_side about the face it would build, so the two
// can't disagree.
#pragma once
#include <cstdint>
#include <source_location>
#include <vector>

#include "geo/mesh/mesh.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

enum class EdgeKind : int64_t {
    base = 0,     // runs from left to right along the bottom of the mesh
    side = 1,     // a vertical edge on the leftmost or rightmost x of the mesh
    surface = 2,  // every other outer edge: the ground surface, slopes, faces
};

// Where an x counts as the ground's leftmost or rightmost: within this share of
// its width of the end's line.
constexpr double side_tolerance = 1e-6;

// Whether an edge that runs dx across and dy up is as steep as a held side must
// be: within about 8.1° of the vertical (|dy| over its length above 0.99). False
// for an edge of zero length or a run that isn't a number.
bool steep_as_side(double dx, double dy);

// Whether a straight edge of the outline from (x1, y1) to (x2, y2), of ground
// that reaches from xmin to xmax, is held as the ground's side: it is within
// about 8.1° of the vertical (|dy| over its length above 0.99) and both its ends
// lie strictly within tol = 1e-6·(xmax − xmin) of xmin, or both of xmax. False
// for an edge of zero length or with a coordinate that isn't a number, and for
// ground of no width (tol 0).
bool held_as_side(double x1, double y1, double x2, double y2, double xmin, double xmax);

// The corners of a chain of consecutive steep edges of the outline, in order along it
// (the ground on its left), n >= 2. For each of its n − 1 edges, whether it is held as
// the ground's side. The chain is cut into straight runs: a run grows from its first
// corner while every corner between its first and its candidate last corner lies
// within max(1e-9·(xmax − xmin), 1e-8·L) of the straight line through those two, L
// their distance, and is held wholly when held_as_side(first corner, last corner),
// else wholly free. That lies far above the rounding of nodes placed on an outline
// edge (about 1e-16 of the coordinates) and far below the lean of a face drawn beside
// a side, so a face drawn as several edges that turn by a sine of 1e-9 is one run at
// any width, while a vertical side below a face that leans by 0.1 mm is a run of its
// own. Each edge at a corner that isn't a number is a run of its own, not held;
// nothing is held for ground of no width (the side's tolerance 0). Empty for n < 2.
std::vector<bool> held_along_chain(const double* xs, const double* ys, int64_t n, double xmin,
                                   double xmax);

// One edge of an outline, from corner `a` to corner `b` of a list of corners, the
// ground on its left.
struct OutlineEdge {
    int64_t a = 0, b = 0;
};

// Whether each of `edges` (corners in xs, ys, `corners` of them; each index within
// that) is held as the side of ground that reaches from xmin to xmax. The steep
// edges are linked into chains, each to a steep edge not yet linked that starts at
// its end corner and points the same way (up or down), the latest in the list
// first, whatever their turn; each chain is judged by held_along_chain. An edge
// that isn't steep is never held. The mesh's classification and the slip circles'
// ends (over the regions' outlines) both judge their outlines so.
std::vector<bool> held_side_edges(const double* xs, const double* ys, int64_t corners,
                                  const std::vector<OutlineEdge>& edges, double xmin, double xmax);

// The kind of every outer edge, in the order of the mesh's `edges` (three nodes per
// edge; only the two corners count). The mesh lies left of each edge, so a base
// edge runs rightwards: within about 45.6° of the horizontal, wherever it lies.
// Every other edge held by held_side_edges, the ground reaching over the mesh's
// least to greatest node x, is a side edge. A vertical face inside a cut is a
// surface edge, as is an edge of zero length.
// Fatal when a corner lies outside the node lists.
quorin::Array<EdgeKind>
boundary_edge_kinds(const Mesh& mesh, std::source_location where = std::source_location::current());

// Whether the ground's left or right side leans a little: some outer edge that
// is not a side edge (`kinds` as boundary_edge_kinds gives them) is as steep as a
// side edge must be (within about 8.1° of the vertical), has both ends within
// three of its own lengths of the mesh's leftmost (its ground to the right) or
// rightmost x (its ground to the left), and belongs to a chain of consecutive
// steep outer edges that are not side edges which reaches a node within
// 1e-6·(xmax − xmin) of that x: a side that leans from the box's corner, left
// free where the user meant a held side. A steep face that stands in from the
// side beyond a ledge wider than that is no leaning side, however near it is.
//
// For a leaning side, whether its foot is on the base: the lowest node of every
// such chain at that side is a corner of a base edge, so no ground lies below
// its toe and none can be drawn beyond it. And for each side, whether it is held
// off vertical: some side edge there (a left side runs down, a right one up) has
// corners of different x, a face that leans by less than the tolerance and is
// held as the side; else whether it is held inside the end: some side edge there
// is vertical but not at the mesh's leftmost or rightmost x, a face that stands
// in from the end by less than the tolerance and is held as the side.
struct LeaningSides {
    bool left = false;
    bool right = false;
    bool left_on_base = false;   // only when `left`
    bool right_on_base = false;  // only when `right`
    bool held_off_vertical_left = false;
    bool held_off_vertical_right = false;
    bool held_inside_left = false;   // only when not held_off_vertical_left
    bool held_inside_right = false;  // only when not held_off_vertical_right
};
LeaningSides leaning_sides(const Mesh& mesh, const quorin::Array<EdgeKind>& kinds);

}  // namespace geo
