// geo/mesh/generate_mesh.h: the mesh of six-node triangles of a validated model.
// The mesh follows the regions' outlines, the bonded length of every bar and the
// line of every wall, has nodes on the ground surface at the ends of every
// surcharge and under every line load, and grades its sizes by the regions' own
// sizes, the model's size and, when asked, the depth below the ground.
//
// The work runs in stages: the checks and sizes; the fixed nodes and constraint
// segments; the pieces and interior points (mesh_sizes.h); three Delaunay
// triangulations, each followed by the recovery of missing pieces and the first
// two by smoothing; the six-node elements and their numbering; and the node
// lists along bars and walls. Every loop runs in list order and every sort is
// stable, so the same model always gives the same mesh, node for node.
#pragma once
#include <cstdint>

#include "geo/mesh/mesh.h"
#include "geo/mesh/mesh_sizes.h"
#include "geo/model/analysis_model.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

struct GeneratedMesh {
    Mesh mesh;
    // Bars and walls (indexes into the model's lists) whose node list covers
    // their line only in part: a piece that the recovery could not bring into
    // the triangulation, or a stretch outside every element. Empty when the mesh
    // has a problem.
    quorin::Array<int64_t> partialBars;
    quorin::Array<int64_t> partialWalls;
    // Regions that overlap: pairs i, j (indexes into the model's regions, i < j)
    // both holding the centre of some element, which has region i's soil. Each
    // pair once, in ascending order. Empty when the mesh has a problem.
    quorin::Array<int64_t> overlaps;
    int64_t latticeVisits = 0;  // lattice points looked at while placing interior points
};

// The mesh of `model`, or a mesh whose `problem` holds the reason none was made
// (every list then empty): "There is no ground to analyse.", elements too small
// for the ground, more than 45000 nodes before triangulation or while the
// triangulation recovers the pieces it lacks, or "The ground couldn't be divided
// into elements.". A piece still missing after the recovery
// is no problem: its member is listed as partly covered. Both walks give the same
// result; the literal one serves to show it.
GeneratedMesh generate_mesh(const BuiltModel& model, LatticeWalk walk = LatticeWalk::bounded);

}  // namespace geo
