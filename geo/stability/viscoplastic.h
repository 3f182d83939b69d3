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
//
// viscoplastic_run is one trial from start to end. The same trial can also be
// taken one solution at a time (start_trial, trial_right_hand_side, a solve,
// trial_take_solution, ..., finish_trial), which the strength-reduction search
// does to run several trials in step over one pass of the factors per
// iteration: viscoplastic_run is that loop for one trial, so a trial's figures
// are the same however it was run.
#pragma once
#include <cstdint>
#include <optional>
#include <source_location>
#include <vector>

#include "geo/element/sampling_points.h"
#include "geo/linalg/skyline.h"
#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/stability/fe_setup.h"
#include "geo/stability/trial_run.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/closure.h"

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

// viscoplastic_run that calls `ask` between two of its solutions (never before
// the first or after the last) and gives up the trial, returning nothing, as
// soon as that answers true. Without a stop its figures are viscoplastic_run's.
std::optional<TrialRun>
viscoplastic_run_asking(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                        const FeSetup& setup, double F, double tolerance, int64_t limit,
                        bool earlyStop, const quorin::Closure<bool()>& ask,
                        std::source_location where = std::source_location::current());

// The solutions that trials have taken in this process, over every thread; for
// tests of how soon a stop ends them.
int64_t trial_solutions_taken();

// ---- One trial a solution at a time ----

// What every trial over one set-up reads, detached from the mesh, the sampling
// points and the set-up, with every index the loops follow checked once. It
// refers to their lists without holding them: they must outlive it unchanged,
// and then trials on several threads may read it at once.
struct TrialInputs {
    int64_t nodes = 0, elements = 0, bar_points = 0, wall_points = 0, rotations = 0;
    int64_t equations = 0;
    const SkylineMatrix* stiffness = nullptr;  // the set-up's factors
    double tolerance = 0;
    int64_t limit = 0;
    bool earlyStop = true;
    const int64_t* tri = nullptr;
    const int64_t* soil_of = nullptr;
    const double* w = nullptr;
    const double* dndx = nullptr;
    const double* dndy = nullptr;
    const int64_t* node_eq = nullptr;
    const double* loads = nullptr;
    const double* lame = nullptr;
    const double* shear = nullptr;
    const double* rough = nullptr;
    const double* rough_dir = nullptr;
    const int64_t* bar_node = nullptr;
    const double* bar_dn = nullptr;
    const double* bar_weight = nullptr;
    const double* bar_dir = nullptr;
    const double* bar_limit = nullptr;
    const double* bar_ea = nullptr;
    const int64_t* rot_eq = nullptr;
    const int64_t* rot_nodes = nullptr;
    const int64_t* wall_node = nullptr;
    const double* wall_n = nullptr;
    const double* wall_dn = nullptr;
    const double* wall_weight = nullptr;
    const double* wall_dir = nullptr;
    const double* wall_ea = nullptr;
    const double* wall_ei = nullptr;
    const double* wall_ga = nullptr;
    const double* wall_moment = nullptr;
};

// The inputs of every trial over `setup`, with the run's tolerance, iteration
// limit and early stop. Fatal (index out of range) when a list of the mesh, the
// points or the set-up does not match the others.
TrialInputs trial_inputs(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                         const FeSetup& setup, double tolerance, int64_t limit, bool earlyStop,
                         std::source_location where = std::source_location::current());

// What a point of one soil needs at factor F, made once per trial.
struct ReducedSoil {
    double tanF = 0;     // tan φ′ / F
    double cF = 0;       // c′ / F
    double sinF = 0;     // sin φF
    double cosF = 0;     // cos φF
    double sinPsiF = 0;  // sin ψF
    double dt = 0;       // pseudo-time step, 1/kPa
    double lode = 0;     // largest_lode_term(sinF)
};

// One trial on its way: everything it changes, in plain lists of its own, so
// that any one thread at a time may take it a step further.
struct TrialWork {
    double F = 0;
    std::vector<ReducedSoil> soils;    // by soil index
    std::vector<double> u;             // 2 per node
    std::vector<double> creep;         // 4 per sampling point
    std::vector<double> turn;          // 1 per node
    std::vector<double> soil_loads;    // 2 per node, summed over the trial
    std::vector<double> bar_loads;     // 2 per node, made anew each iteration
    std::vector<double> wall_moments;  // 1 per node, made anew each iteration
    int64_t solutions = 0;             // solutions taken so far
    double maxMove = 0;                // the last solution's largest free displacement
    bool converged = false;
    bool ended = false;  // settled, stalled or at the iteration limit: no more solutions
    // The stall watch: the movement summed over the current window, the last
    // whole window, and the windows running that have not fallen enough.
    double window_sum = 0, previous_window = 0;
    int64_t stalls = 0;
};

// A trial at factor F with nothing solved yet; it has ended at once when the
// iteration limit is 0 or less.
TrialWork start_trial(const BuiltModel& model, const TrialInputs& in, double F);

// The right-hand side of the trial's next solution, the loads and the trial's
// corrections: entry q at x[q·stride] for every equation q. The set-up numbers
// every free freedom and every rotation once, so every entry is written.
void trial_right_hand_side(const TrialInputs& in, const TrialWork& w, double* x, int stride);

// Takes the solution of that right-hand side (entry q at x[q·stride]): the
// displacements and rotations, the test for settling, the stall watch and the
// iteration limit, and, when the trial goes on, its passes over the points,
// bars and walls, which make the corrections of the next right-hand side.
void trial_take_solution(const TrialInputs& in, TrialWork& w, const double* x, int stride);

// The outcome of a trial that has ended: the final pass over its points, bars
// and walls.
TrialRun finish_trial(const TrialInputs& in, const TrialWork& w);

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
