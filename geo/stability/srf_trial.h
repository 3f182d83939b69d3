// geo/stability/srf_trial.h: one trial of the strength-reduction search as the
// analysis run calls it, and the state all trials of one run share.
//
// The search (its own module) chooses the factors; a trial reports progress,
// honours a stop request before it starts, runs the viscoplastic solution and
// records it: a row of the trial table, the working state at factor 1, the least
// factor that failed with its trial, and the greatest factor that held.
#pragma once
#include <cstdint>

#include "geo/element/sampling_points.h"
#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/model/progress.h"
#include "geo/stability/fe_setup.h"
#include "geo/stability/stability_result.h"
#include "quorin-runtime/lib/closure.h"

namespace geo {

struct SrfTrialState;

// The solution of one trial at factor F over a state's set-up, in place of
// viscoplastic_run.
using TrialRunFn = quorin::Closure<TrialRun(const SrfTrialState&, double F)>;

// Made once per run, after the finite-element set-up, and passed by reference to
// every trial: the search reads `stop`, `failed` and `held` as the trials write
// them. The mesh, the built model, the sampling points and the set-up are the
// run's own, referred to and never copied, so they must outlive the state.
struct SrfTrialState {
    bool stop = false;  // set when a trial's progress call answered stop
    double failed = 0;  // the least factor that failed; 0 while none has
    double held = 0;    // the greatest factor that held; 0 while none has
    const Mesh& mesh;
    StabilityResult result{};  // the run's result being filled
    const BuiltModel& built;
    ProgressFn progress{};  // hears the trials' own fractions, 0 to 1; none reports nothing
    const SamplingPoints& points;
    double tolerance = 0;
    int64_t limit = 0;
    double accuracy = 0;
    bool earlyStop = true;
    const FeSetup& setup;
    // Empty in a run: the trials then solve with viscoplastic_run. A test of the
    // search puts a stand-in here, so that the search and the trials' bookkeeping
    // run in full in milliseconds.
    TrialRunFn solve{};
    // The threads that run the search's trials: 1 runs them one after another on
    // the search's own thread; more run the trials that the search may need next
    // side by side with the one it needs now, on a crew of that many threads,
    // while the search's thread only directs them (srf_search.h). The figures are
    // the same.
    int threads = 1;
};

// A new state over one run's model, mesh, sampling points and set-up (whose
// problem must be empty), with `progress` as the trials' progress function.
SrfTrialState new_srf_trial_state(const AnalysisModel& model, const Mesh& mesh,
                                  const SamplingPoints& points, const FeSetup& setup,
                                  ProgressFn progress);

// One trial at factor F. First calls the state's progress with `fraction` and
// "Strength reduction factor " followed by F with three decimals; when that
// answers true, sets `stop` and returns false with nothing else changed.
// Otherwise runs viscoplastic_run (or the state's `solve`) at F and appends F, its
// maxMove and converged to the result's tried, moves and settled and adds its
// iterations; a trial at F exactly 1 becomes `working` whether it held or not. A
// trial that held raises `held` to F; one that failed below `failed` (or while it
// is 0) lowers `failed` to F and becomes `failure`. Answers whether the trial held.
//
// A trial can take thousands of solutions, seconds each on a large model, so
// between two of them it asks the progress again, with the same fraction and
// text; an answer true sets `stop`, drops the trial unrecorded and returns false.
// (The state's stand-in `solve` is one call, and asks nothing.)
bool srf_trial(SrfTrialState& state, double F, double fraction);

// srf_trial in two halves, for a search that runs its trials itself. The first
// is the question srf_trial asks of the trial at F: each call makes the
// progress call with `fraction` and the trial's text and, when that answers
// true, sets `stop` and answers true; the trial must then not be recorded. The
// search asks it once before the trial and again while it waits for it. The
// closure refers to `state`, which must outlive it.
quorin::Closure<bool()> srf_trial_asking(SrfTrialState& state, double F, double fraction);

// The second records the trial run at F as srf_trial records it (the table,
// `working`, `held`, `failed` and `failure`) and answers whether it held.
bool srf_trial_record(SrfTrialState& state, double F, TrialRun trial);

}  // namespace geo
