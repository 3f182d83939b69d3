// geo/seepage/free_surface.h: the line where the solved heads meet the ground's
// own elevation (pore pressure zero), traced column by column across the ground.
#pragma once
#include <source_location>

#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

// The free surface as a flat x, y list over 121 columns spread evenly across the
// regions' extent (the end columns moved 0.001 of a step inwards). Where a water
// level stands at or above the ground, the point is that level (the highest such
// one); elsewhere 60 probes walk down from the ground's top and 20 bisections
// refine the first wet one, a probe outside every element counting as passed
// over (as dry while bisecting). A column with no wet probe gives its bottom; a
// column outside every region gives no point. `heads` holds one head per node of
// `mesh`, the mesh the seepage was solved on.
quorin::Array<double> free_surface(const BuiltModel& model, const Mesh& mesh,
                                   const quorin::Array<double>& heads,
                                   std::source_location where = std::source_location::current());

}  // namespace geo
