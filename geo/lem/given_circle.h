// geo/lem/given_circle.h: the slip-circle analysis of one circle given by its
// centre and radius: where it enters and leaves the ground, its slices, and the
// factors of safety by Bishop's simplified method, the ordinary method and
// Spencer's method. It reports no progress and cannot be stopped.
#pragma once
#include <cstdint>

#include "geo/lem/lem_result.h"
#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/seepage/pore_result.h"

namespace geo {

// The circle's centre and radius are analysed (its own xa and xb are not read)
// on the longest stretch of x over which its lower arc runs below the ground
// surface and not below the ground's lowest point, found by 2001 samples across
// the ground's extent; its ends are thus accurate to one sample spacing, and xb
// is the first sample past the stretch. `slices` is the number of
// slices. A circle that crosses a wall is analysed all the same, with `cutsWall`
// set. Outcomes with `done` false:
// - no stretch: problem "The circle doesn't cut the ground.", everything else as
//   initialised;
// - the stretch cannot be sliced, or Bishop's method finds no factor: problem "The
//   circle has no factor of safety: nothing drives the ground above it.", with
//   `circle`, `cutsWall` and `barForce` (zeros) set, and `direction` once known.
// Spencer's method not settling is no problem: `spencerOk` stays false.
LemResult analyse_given_circle(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                               LemCircle circle, int64_t slices);

// The arc of `circle` from its xa to its xb analysed into `result`: its circle,
// wall flag and bar forces, its slices (no least depth), the sliding direction and
// the three methods' factors, with `done` set. When the arc can't be sliced or
// Bishop's method finds no factor, `problem` is `no_factor` and `done` stays false.
void analyse_arc(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                 LemCircle circle, int64_t slices, const quorin::Str& no_factor, LemResult& result);

}  // namespace geo
