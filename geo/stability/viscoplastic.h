// geo/stability/viscoplastic.h: one strength-reduction trial, the ground solved
// as an elasto-viscoplastic Mohr-Coulomb material with every soil's c′ and tan φ′
// divided by the factor F.
//
// The method is the viscoplastic-strain (initial-stress) one. The elastic
// stiffness, assembled and factorised once by the set-up, never changes; plastic
// flow enters only through the right-hand side. Each iteration solves once with
// the loads plus three corrections, then walks every sampling point once:
//   - soil loads, accumulated over the trial: each point beyond the reduced yield
//     surface f > 0 creeps by f·dt along the flow rule (dilation ψ reduced like φ),
//     and the stress that creep releases goes back as body loads; dt is the soil's
//     pseudo-time step 4(1 + ν)(1 − 2ν) / (E·(1 − 2ν + sin²φF)), small enough for
//     the explicit creep to stay stable;
//   - soil beside a wall smoother than itself slips along the wall as soon as the
//     shear along it passes that wall's share of the reduced strength;
//   - bar loads, made afresh each iteration: a bar point carries no compression
//     and at most its force limit, and the rest of its elastic force is released;
//   - wall moments, made afresh each iteration: a wall point with a moment
//     capacity releases the elastic moment beyond it.
// The ground holds when a solution moves no free freedom by more than the
// tolerance times the largest displacement. It fails when the iteration limit
// is reached, or earlier (with the early stop) when the movement per window of
// 50 iterations has not fallen by 3 % five windows running, which a ground
// that is still settling never does; the first possible early stop is at
// iteration 400.
//
// Hot loops read the inputs through raw pointers; every index in them is
// checked once, before the first iteration. Nothing is allocated per iteration.
#pragma once
#include <cstdint>
#include <source_location>

#include "geo/element/sampling_points.h"
#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/stability/fe_setup.h"
#include "geo/stability/trial_run.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

// One trial at factor F over the set-up of `mesh` (with its sampling points and
// the soils of `model`). `limit` ≤ 0 makes no iteration: the trial then has 0
// iterations, has not converged and reports the zero displacement. A solution
// that is not a number never counts as settled. Fatal (index out of range) when
// a list of the mesh, the points or the set-up does not match the others.
TrialRun viscoplastic_run(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                          const FeSetup& setup, double F, double tolerance, int64_t limit,
                          bool earlyStop,
                          std::source_location where = std::source_location::current());

struct WallStrains {
    double axial = 0;      // εa along the wall
    double shear = 0;      // γ across it
    double curvature = 0;  // κ, 1/m
};

// The strains of wall point m from the displacements u (2 per node) and the node
// rotations turn (1 per node). Fatal when m or one of its nodes is out of range.
WallStrains wall_point_strains(const FeSetup& setup, int64_t m, const quorin::Array<double>& u,
                               const quorin::Array<double>& turn,
                               std::source_location where = std::source_location::current());

}  // namespace geo
