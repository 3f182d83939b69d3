// geo/seepage/wall_cut.h: the mesh cut open along watertight walls, so that no
// water crosses them. Each node along such a wall that elements reach from both
// sides gets a copy, which the elements and outer edges on the wall's right side
// take in its place; the two sides then share no node and no conductance.
#pragma once
#include <source_location>

#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"

namespace geo {

// The run's mesh with its nodes doubled along every wall that is `tight`, has a
// node list in the mesh's `wallNodes` and is not empty there, walls in the
// model's order. The copies follow the mesh's own nodes, which keep their
// numbers. A wall end that is not on the outer boundary (a toe inside the ground)
// is not doubled, so water passes around it. The cut keeps the mesh's soil list
// and no bar or wall lists. When no node was doubled the result is the empty Mesh.
// Fatal when a node number of the mesh lies outside its node list.
Mesh cut_along_tight_walls(const BuiltModel& model, const Mesh& mesh,
                           std::source_location where = std::source_location::current());

}  // namespace geo
