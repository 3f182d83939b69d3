// app/analysis/run_analysis.h: one whole analysis of a document, from its texts
// to the results that the picture and the panels show: validation, the mesh, the
// pore pressures, the slip circles, the strength-reduction search and the fields
// of its two kept trials. The worker that runs it on a background thread, and the
// crossing of the results to the UI thread, are not here.
//
// Progress goes through one closure, as (fraction of the whole run, text), at the
// points of run_progress.h:
//   0.01           "Meshing"
//   0.03           "Seepage" in seepage mode, else "Pore pressures"
//   0.05 .. 0.15   "Slip circles: " N " tried"          (the critical-circle search)
//   0.15           "Assembling " N " elements"
//   0.21 .. 0.946  "Strength reduction factor " F       (F with three decimals)
//   0.99           "Done"
// The seepage's rounds also report "Seepage" at 0.03, once before each round,
// and the finite-element set-up "Assembling " N " elements" at 0.15 before and
// while it makes its matrix, before it factorises it and between chunks of the
// factorisation, and each strength-reduction trial repeats its report between
// every two of its solutions. The closure's answer is honoured only at those
// questions, inside the critical-circle search and at each trial's own report; a
// stop there ends the run with the problem stopped_problem. The run's own
// reports ignore it, so a run with neither analysis asked for and no seepage
// always goes through its steps.
#pragma once
#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "geo/model/progress.h"

namespace app {

// The problem of a run that was told to stop, kept also as the problem of the
// slip circles or the strength-reduction search that it stopped.
extern const quorin::Str stopped_problem;

// The results of analysing `doc`. Every step that cannot go on ends the run with
// `done` set and `problem` saying why, keeping what the steps before it filled
// and `seconds` 0; what is only doubtful goes to `warnings` and the run goes on.
// A document with validation messages ends before any progress report, with the
// messages in `errors` and the problem "The model has N problem(s) to fix first.".
// A slip-circle problem never ends the run: it becomes a warning. A run with
// neither analysis asked for finishes with its mesh and pore pressures (and the
// seepage's heads and flow). One that asked only for the slip circles and got no
// factor of safety from them ends with a problem that says so, its warnings
// kept, instead of "Done", unless it solved the seepage, which it finishes with.
// A null `progress` reports nothing and never stops.
Results run_analysis(Document doc, const geo::ProgressFn& progress);

// The most threads a run's strength-reduction search takes by default.
constexpr int max_analysis_threads = 4;

// The threads on which a run's strength-reduction search runs its trials: one
// per core this process may run on, at most max_analysis_threads, unless
// set_analysis_threads gave a number. One runs the trials one after another;
// the figures are the same whatever the number.
int analysis_threads();

// Sets the number analysis_threads answers in this process (tests and
// benchmarks); 0 or less goes back to the machine's.
void set_analysis_threads(int threads);

}  // namespace app
