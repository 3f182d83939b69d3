// geo/lem/bishop.h: two factors of safety of one circle from its slices: Bishop's
// simplified method (moment equilibrium about the centre with each slice in
// vertical equilibrium, solved by fixed-point iteration on the factor) and the
// ordinary method of slices (the normal force from the slice's own forces
// resolved normal to its base). Both read the forces `down`, `fx` and `moment`
// that make_slices gathered, so every load enters through them.
//
// The ordinary method also adds each slice's `sideWater` to its horizontal force:
// the push of standing water on the sides, which the forces between slices would
// otherwise carry.
//
// Both read the circle's centre x and radius, and d, the direction of sliding
// (+1: the clockwise moment about the centre drives and the ground moves toward
// −x; −1 the other way), see sliding_direction.
#pragma once
#include <optional>

#include "geo/lem/lem_circle.h"
#include "geo/lem/slices.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

// Bishop's simplified factor of safety; nothing when the circle has none: no
// driving moment (Σ moment·d <= 1e-9), a slice whose mα = cos α + sin α·tanφ′/F
// falls below 0.05 in any iteration, or an iterate that is not positive, not a
// number or above 1e6. Writes each slice's `normal`: the effective normal force
// of the last iteration (computed with the factor of the one before), unclamped
// even where it is negative; on failure the normals written so far stay. A circle
// that has not settled within 100 iterations counts with its last value.
std::optional<double> bishop_factor(quorin::Array<Slice>& slices, LemCircle circle, double d);

// The ordinary method's factor of safety; 0 when the circle has no driving moment.
double ordinary_factor(const quorin::Array<Slice>& slices, LemCircle circle, double d);

}  // namespace geo
