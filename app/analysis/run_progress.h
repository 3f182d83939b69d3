// app/analysis/run_progress.h: where a run's progress reports fall, as fractions
// of the whole run, in one table. The run's own stages report at fixed points;
// the critical-circle search and the strength-reduction trials report their own
// progress from 0 to 1, which the run maps into their stretches here.
#pragma once
#include "geo/model/progress.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// A stretch of the run: an analysis's own fraction x falls at from + width·x.
struct Stretch {
    double from = 0;
    double width = 0;
    constexpr double at(double x) const { return from + width * x; }
};

struct RunProgress {
    double meshing = 0;     // "Meshing"
    double water = 0;       // "Seepage" or "Pore pressures"
    Stretch circles;        // "Slip circles: N tried", the critical-circle search
    double assembling = 0;  // "Assembling N elements"
    Stretch trials;         // "Strength reduction factor F", the trials of the search
    double done = 0;        // "Done"
};

// The trials' stretch runs from 17 % to 97 % of the run; the search's own
// fractions (0.05 at the first trial, at most 0.97) put its reports between 0.21
// and 0.946. The circle search's own fractions (0 to just under 1) fall between
// 0.05 and 0.15.
constexpr RunProgress run_progress{
    .meshing = 0.01,
    .water = 0.03,
    .circles = {0.05, 0.1},
    .assembling = 0.15,
    .trials = {0.17, 0.8},
    .done = 0.99,
};

// The report that whoever shows a run's progress passed on last. The trials ask
// between their solutions with their own report again, up to thousands of times
// a second, so only a report that differs from the one before is shown.
struct LastReport {
    bool made = false;
    double fraction = 0;
    quorin::Str message;
};

// Whether the report (fraction, message) differs from `last` in its fraction or
// its text, and so is to be shown; `last` then holds it. The first report
// always differs.
bool new_report(LastReport& last, double fraction, const quorin::Str& message);

// Tells `run` (when there is one) that the run reached one of its fixed points;
// the answer is not consulted there.
void report_point(const geo::ProgressFn& run, double fraction, const quorin::Str& text);

// The critical-circle search's progress function: calls `run` with its fraction
// mapped into run_progress.circles and the text unchanged, and answers what `run`
// answers. Empty when `run` is.
geo::ProgressFn lem_progress(const geo::ProgressFn& run);

// The same for the strength-reduction trials, into run_progress.trials.
geo::ProgressFn fem_progress(const geo::ProgressFn& run);

// The same for the seepage's rounds, all at run_progress.water: the rounds
// ask whether to stop rather than tell how far the run got.
geo::ProgressFn water_progress(const geo::ProgressFn& run);

// The same for the finite-element set-up's questions, all at
// run_progress.assembling and with the run's own `text` there in place of the
// set-up's, so the message shown stays "Assembling N elements".
geo::ProgressFn assembly_progress(const geo::ProgressFn& run, const quorin::Str& text);

}  // namespace app
