// geo/mesh/mesh_sizes.h: where the mesh puts its nodes. The size field says which
// element size is wanted at a point of the ground; with it every constraint
// segment is cut into pieces, and the regions are filled with points on
// triangular lattices, one lattice per size level. Triangulating the points, and
// the checks and limits that decide whether a mesh is made, are left to
// generate_mesh.
//
// Sizes are levels: level L means minSize·2^L, 0 <= L <= 8. The pieces and the
// interior points are appended to the constraint set's node list without lookup.
//
// The interior lattices can be walked in two ways that place the same points. The
// bounded walk visits only the lattice points near some region, looks up pieces
// and earlier points in uniform grids and stops as soon as the node list passes
// the caller's limit; the literal walk visits every point of the bounding box and
// compares each with every piece and earlier point. The literal walk exists to
// show that the two agree; its work grows with the box, not with the ground.
#pragma once
#include <cstdint>

#include "geo/geometry/polygon.h"
#include "geo/mesh/delaunay.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

constexpr int64_t max_size_level = 8;

struct SizeField {
    quorin::Array<RegionPolygon> regions;
    RegionLocator locator;      // the regions, for the many point tests
    double size = 0.0;          // the model's element size h, m
    double minSize = 0.0;       // the smallest size hmin, m
    bool graded = false;        // larger elements at depth
    double gradeDepth = 0.0;    // depth below the top line down to which sizes stay, m
    double x0 = 0.0;            // x of the first section of the top line
    double step = 0.0;          // distance between sections
    quorin::Array<double> top;  // 401 values: y of the highest ground at each section
};

// The size field over `regions`, whose bounding box is `box` ([xmin, ymin, xmax,
// ymax]). The top line is sampled at 401 sections, the outer two moved inwards
// by 1e-7 of the width; a section that meets no ground takes ymin.
SizeField size_field_new(const quorin::Array<RegionPolygon>& regions, double h, double hmin,
                         bool graded, double gradeDepth, const quorin::Array<double>& box);

// The size level wanted at (x, y), which lies in region r: the region's own size
// (else h), doubled below gradeDepth and doubled again below twice it when the
// field is graded, then made finer near regions of smaller size. 0 to 8; a NaN
// gives 0.
int64_t target_size_at(const SizeField& field, double x, double y, int64_t r);

// The boundary pieces: piece k runs from node pieceA[k] to node pieceB[k].
struct Pieces {
    quorin::Array<int64_t> pieceA;
    quorin::Array<int64_t> pieceB;
    double maxPiece = 0.0;   // the longest piece, doubled on segments that are not uniform
    bool overLimit = false;  // stopped early: the node list passed the caller's limit
};

// Cuts every segment of the set, in order, into pieces whose lengths follow the
// size field (sampled at 32 points, both sides of the segment) and appends the
// new nodes. As soon as the node list holds more than `node_limit` nodes the work
// stops with `overLimit` set and the pieces incomplete.
Pieces discretise_segments(ConstraintSet& set, const SizeField& field, double diag,
                           int64_t node_limit);

enum class LatticeWalk {
    bounded,  // the lattice points near some region; grids for the nearness tests
    literal,  // every lattice point of the bounding box; linear nearness tests
};

struct InteriorWork {
    int64_t visits = 0;      // lattice points looked at
    bool overLimit = false;  // stopped early: the node list passed the caller's limit
};

// Fills the regions with points, level by level from the finest: a lattice point
// is kept when it lies in a region whose wanted level is the lattice's, away from
// every piece (0.62 of the spacing) and, above level 0, from every interior point
// placed before it (0.8 of that point's spacing). Kept points are appended to the
// set's node list. The bounded walk stops as soon as the list holds more than
// `node_limit` nodes; the literal walk never stops early.
InteriorWork place_interior_points(ConstraintSet& set, const SizeField& field, const Pieces& pieces,
                                   const quorin::Array<double>& box, int64_t node_limit,
                                   LatticeWalk walk);

}  // namespace geo
