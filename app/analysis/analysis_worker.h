// app/analysis/analysis_worker.h: an analysis run on a background task. The UI
// thread hands the task a job, a one-element array holding the document's JSON
// tree; the task's worker thread reads the document back, runs it, and returns
// the results as a JSON tree; on the UI thread the completion reads that tree
// back and hands the results on with the task's id. Only these two trees cross
// between the threads; besides them the threads share the task's entry in the
// task table (its latest progress and its stop flag).
//
// A stop reaches the run through its progress function: every call after
// cancel_task answers true, and the seepage's rounds, the critical-circle search,
// the finite-element set-up and each strength-reduction trial (before it and
// between every two of its solutions) act on it. A stopped run still delivers its
// results, with the problem "Stopped."; the continuation decides what to keep,
// by the id.
//
// One run computes at a time in the process. A stopped run goes on until its
// next stop check, holding its mesh and matrices; a run started meanwhile waits
// for it to end and let go of them (saying so once in its progress), and a run
// stopped while it waits ends without computing anything.
#pragma once
#include <cstdint>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "geo/model/progress.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/tasks/handle_id.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"

namespace app {

// What the continuation receives when a run's results arrive: the id of the
// task that ran it and its results.
using AnalysisDone = quorin::Closure<void(quorin::HandleId task, Results results)>;

// The problem of a run whose job held no readable document; nothing was run.
extern const quorin::Str unreadable_document_problem;
// The problem handed on when the results tree that arrived does not read back.
extern const quorin::Str unreadable_results_problem;
// The progress of a run that waits for a stopped one to end.
extern const quorin::Str waiting_progress;

// UI thread: the job for `doc`, a new array holding its document tree.
quorin::JsonRoot analysis_job(const Document& doc);

// The task's work, on its worker thread: reads the document out of the job (and
// frees the job), runs it with worker_progress over the task's id, and returns
// the results tree. A job whose element 0 does not read as a document runs
// nothing and gives results with `done` set and unreadable_document_problem.
// The run waits for the run that computes, if any (see above); stopped while
// it waits, it gives results with `done` set and stopped_problem.
quorin::JsonRoot analysis_worker(quorin::JsonRoot job, quorin::HandleId task);

// How many runs compute on workers right now, from the start of the run to its
// results tree: never more than 1. A worker that waits for its turn doesn't
// count.
int64_t analyses_computing();

// The worker's progress function for one run of `task`: reports to the task's
// entry (reports made faster than the UI thread takes them merge into the
// latest), then answers whether the task was asked to stop. A report the same
// as the one before it, fraction and text, only asks: the trials ask between
// their solutions with their own report, up to thousands of times a second,
// and each such report would have the UI show the same status again. Call it
// on the run's own thread only.
geo::ProgressFn worker_progress(quorin::HandleId task);

// UI thread: reads the results tree, frees it and calls the continuation with
// the task's id and the results. A tree that does not read back gives results
// with `done` set and unreadable_results_problem, so it never passes for a
// finished run.
void on_analysis_done(const AnalysisDone& continuation, quorin::HandleId task,
                      quorin::JsonRoot tree);

// The completion to hand spawn_task: on_analysis_done over `continuation`.
quorin::TaskDone analysis_completion(AnalysisDone continuation);

// UI thread: starts the run of `doc` on a task of its own and returns its id.
// `progress` (may be empty) gets the latest fraction and message at each drain.
quorin::HandleId spawn_analysis(const Document& doc, AnalysisDone continuation,
                                quorin::TaskProgress progress = {});

}  // namespace app
