// app/main/analysis_runs.h: the shell's side of an analysis run. Run starts the
// current document on a background task and shows its progress; Stop asks the
// task to end; the results that arrive are taken into the state with a one-line
// summary for the status bar. The run itself is the analysis worker's, the task
// and its stop flag the host's; every function here runs on the UI thread.
//
// A stopped task still delivers its results, possibly after a newer run has
// started. Only the results of the run started last (`lastTask`) are applied:
// a stopped run's late results are dropped once another run has started, so
// they can never end the newer run's state while its worker goes on, and once
// another document was loaded, which forgets `lastTask`. Stop keeps
// `lastTask`, so the late results of the run it stopped are still applied and
// the status then says why that run ended. A stop ends only the stopped run:
// when it analysed the model whose finished results are shown, they stay.
//
// The closures handed to the host refer to the AppState, which must outlive the
// delivery of every run it started; the main view keeps it for the whole program.
#pragma once
#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/state/app_state.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// Run. Nothing at all while a run is going. Otherwise shows "Starting" at 0,
// "Analysing…" and the Results tab, then starts the worker on a value copy of
// `doc` (later edits never reach it) and keeps the task as `task` and
// `lastTask`; `running` is set.
void start_analysis(AppState& state);

// Stop. Nothing while idle. Otherwise the task is asked to stop (its results
// still arrive), `running` and `task` are cleared and the status reads
// "Stopped"; the progress shown is kept.
void stop_analysis(AppState& state);

// A progress report of the run: `progress` and `progressText`, nothing else.
void on_analysis_progress(AppState& state, double fraction, const quorin::Str& message);

// The results of task `task`, which analysed `analysed`. Dropped unchanged
// unless `task` is `lastTask`. Otherwise the run is over (`running` clear,
// `task` 0), and:
// - a stopped run of the model whose finished results are shown leaves them
//   and reads "The re-run was stopped; the results of the earlier run of the
//   same model are kept.";
// - any other results become `results`, `analysed` becomes `analysedDoc`
//   (when it differs from the one before, the results panel goes back to its
//   top), and the status reads "The analysis was stopped." for a stopped run,
//   "The analysis couldn't start: " and the problem for a document it could
//   not run (validation's messages, or an unreadable job), "The analysis
//   stopped: " and the problem for a run that ended early otherwise, or for a
//   finished run the summary of its factors of safety and time; after a
//   finished run a result field the run does not offer gives way to shear
//   strain (finite elements) or to the soils.
// The status goes through show_outcome: a failure held in the status line
// (an export's that failed while the run went on) stays, with the run's status
// after it; a problem other than a stop is held itself. The side tab, the
// picture's view and the progress are untouched.
void apply_analysis_results(AppState& state, const Document& analysed, HandleId task,
                            Results results);

}  // namespace app
