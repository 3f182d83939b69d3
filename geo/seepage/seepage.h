// geo/seepage/seepage.h: steady, unconfined seepage through the ground in plane
// section, on the run's six-node mesh.
//
// The water levels hold the heads of the outer nodes they stand against; the
// base is impermeable; seepage faces switch on where water would otherwise stand
// above the ground's surface and off where water would have to enter through
// them; watertight walls cut the mesh open so no water crosses them. The free
// surface is found by cutting the permeability above it: each round assembles
// the conductances with a factor that falls linearly from 1 at the surface to
// 0.001 over about a third of an element side above it, solves with the held
// heads imposed by penalties (so every round has the same profile), and relaxes
// the heads towards the solution, more strongly as the rounds go on.
#pragma once
#include <source_location>

#include "geo/element/sampling_points.h"
#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/model/progress.h"
#include "geo/seepage/pore_result.h"

namespace geo {

// The seepage of `model` on `mesh`, whose sampling points are `sp`. Fills the
// result's `node` and `gp` (gammaW × (head − y), never below 0), `head` (per node
// of the mesh solved on: `cut` when that has nodes, else `mesh`), `table` (the free
// surface), `flow` (the water entering through the levels, per metre of section),
// `iterations`, `warning` (when 120 rounds did not settle; the last heads are used
// all the same) and `cut`. A `problem` (no water level, no level touching the
// ground, a matrix that would exceed skyline_budget_bytes, which is refused
// before it is made, or a matrix that could not be factorised) comes back with
// `cut` alone.
//
// `progress` hears "Seepage" before each round, with the share of the 120
// rounds done; an answer true ends the seepage there, with `stopped` set and
// only `cut` and `iterations` (the rounds done) filled. A round is one
// assembly, factorisation and solution, so a stop waits at most that long. A
// null `progress` never stops, and the figures are the same either way.
// Fatal when a node, soil or sampling-point index lies outside its list.
PoreResult solve_seepage(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& sp,
                         const ProgressFn& progress = {},
                         std::source_location where = std::source_location::current());

}  // namespace geo
