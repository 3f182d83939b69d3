// geo/stability/fe_setup.h: everything of the finite-element problem of one run
// that does not depend on the strength-reduction factor. Every trial iterates with
// the same elastic stiffness and the same loads, so the equation numbering, the
// bar and wall points, the elastic constants, the external loads and the one
// factorisation of the stiffness are made here, once per run.
//
// The problem is plane strain, 1 m thick, in kN, m and kPa, y upwards and gravity
// in −y. Stresses and strains are positive in tension. Lists per node are indexed
// by the mesh's node numbers, lists per element by element number, lists per bar
// or wall point by the points that members.h makes.
#pragma once
#include <cstdint>
#include <source_location>

#include "geo/element/sampling_points.h"
#include "geo/linalg/skyline.h"
#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/model/progress.h"
#include "geo/seepage/pore_result.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace geo {

struct FeSetup {
    quorin::Array<int64_t> nodeEq;  // 2 per node: equation of x and of y; -1 where fixed
    int64_t equationCount = 0;      // free translations plus wall-node rotations
    SkylineMatrix stiffness;        // elastic stiffness, factorised in place (L·D·Lᵀ)
    quorin::Array<double> loads;    // 2 per node, kN: fx at 2n, fy at 2n + 1 (fixed ones kept)
    quorin::Array<double> lame;     // 1 per element: λ of its soil, kPa
    quorin::Array<double> shear;    // 1 per element: G of its soil, kPa

    // Bar points.
    quorin::Array<int64_t> barNode;   // 3 per point: the nodes of its bar element
    quorin::Array<double> barDn;      // 3 per point: shape derivatives along the bar, 1/m
    quorin::Array<double> barWeight;  // 1 per point: integration weight, m
    quorin::Array<double> barDir;     // 2 per point: cos, sin of the bar
    quorin::Array<int64_t> barOf;     // 1 per point: index into the model's bars
    quorin::Array<double> barLimit;   // 1 per point: largest axial force, kN/m
    quorin::Array<double> barEa;      // 1 per point: EA of the bar, kN/m

    // Wall rotations and wall points.
    quorin::Array<int64_t> nodeRotEq;  // 1 per node: equation of its rotation; -1 off walls
    quorin::Array<int64_t> rotNodes;   // the nodes with a rotation, in equation order
    quorin::Array<int64_t> wallNode;   // 3 per point: the nodes of its wall segment
    quorin::Array<double> wallN;       // 3 per point: shape values
    quorin::Array<double> wallDn;      // 3 per point: shape derivatives along the wall, 1/m
    quorin::Array<double> wallWeight;  // 1 per point: integration weight, m
    quorin::Array<double> wallDir;     // 2 per point: cos, sin of the wall
    quorin::Array<int64_t> wallOf;     // 1 per point: index into the model's walls
    quorin::Array<double> wallAt;      // 1 per point: distance from the wall's first end, m
    quorin::Array<double> wallEa;      // 1 per point
    quorin::Array<double> wallEi;      // 1 per point
    quorin::Array<double> wallGa;      // 1 per point: shear stiffness, 0.3 × EA
    quorin::Array<double> wallMoment;  // 1 per point: moment capacity; 0 means no limit

    // Per element: the smoothest wall with rough < 1 at one of its corners.
    quorin::Array<double> interfaceRough;  // at least 1e-6 when marked; 0 when not
    quorin::Array<double> interfaceDir;    // 2 per element: cos, sin of that wall; (0, 0)

    quorin::Str problem;   // "" when the set-up is complete, else what stops the analysis
    bool stopped = false;  // the progress function asked the set-up to stop
};

// The set-up of one run. `points` and `pore` belong to `mesh`; the pore result
// must have its per-point and per-node lists (a dry run has zeros and no
// saturated point). The caller reads `problem` first and uses only a set-up whose
// problem is empty:
//   - "The ground has no base to stand on." when no outer edge is a base edge; the
//     record is then empty (no equations, a matrix of order 0);
//   - "The ground isn't held: its stiffness can't be solved (check E and ν of the
//     soils)." when the factorisation fails; every field is then made, but the
//     matrix holds a partial factorisation and must not be solved with;
//   - skyline_too_large's "The ground is too tall and narrow for this element
//     size: ..." when the stiffness matrix would exceed skyline_budget_bytes; the
//     record then holds only `equationCount`, and no matrix was allocated.
// A line load whose x lies beyond the ground (see line_load_on_ground) is left
// out without a word here: the run warns about it.
//
// Making and factorising the matrix of a large model takes many seconds, so
// `progress` is asked whether to stop, with the message "Assembling": before the
// matrix is made (its share 0), while its entries are written (the share
// written; see skyline_new_asking), before it is factorised (0), and between
// chunks of its rows (the share of the rows done; see skyline_factor). An answer
// true ends the set-up there with `stopped` set, its problem empty and only
// `equationCount` filled; the matrix is let go of. A null `progress` never
// stops, and the figures are the same either way. Fatal when a list of the mesh,
// the points or the pore result is shorter than the mesh needs, or an index in
// the mesh lies outside its list.
FeSetup set_up_fe(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                  const PoreResult& pore, const ProgressFn& progress = {},
                  std::source_location where = std::source_location::current());

// Whether a line load at `x` bears on the ground of `mesh`: x lies within the
// least and greatest x of the mesh's nodes, widened either side by 1e-6 of that
// width (the tolerance within which a node counts as on the ground's side). A
// mesh without nodes, or an x that is not a number, bears nothing.
bool line_load_on_ground(const Mesh& mesh, double x);

}  // namespace geo
