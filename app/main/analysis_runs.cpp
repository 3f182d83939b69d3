// app/main/analysis_runs.cpp: Run, Stop, the progress and the results of an
// analysis run, on the UI thread.
#include "app/main/analysis_runs.h"

#include <cstdint>
#include <utility>

#include "app/analysis/analysis_worker.h"
#include "app/analysis/number_texts.h"
#include "app/analysis/run_analysis.h"
#include "app/results_panel/result_field_options.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"

namespace app {
namespace {

using quorin::Str;

// The status line of a run that finished without a factor of safety: the flow
// when it solved the seepage, else what it made ready, since none was asked for
// (without seepage, a run that asked for one and got none ends with a problem).
// Dry ground has no pore pressures to speak of.
Str made_ready_summary(const Results& results)
{
    Str text;
    if (results.built.water == geo::WaterMode::seepage) {
        text += "Seepage flow: ";
        text += number_text(results.pore.flow);
        text += " m\u00b3/s per metre run";
    } else if (results.built.water == geo::WaterMode::none) {
        text += "Mesh ready: no factor of safety was asked for";
    } else {
        text += "Mesh and pore pressures ready: no factor of safety was asked for";
    }
    text += " (";
    text += fixed_text(results.seconds, 1);
    text += " s)";
    return text;
}

// The status line of a finished run: its factors of safety and its time, or
// what it made when it has no factor, so that no empty list of factors shows.
Str run_summary(const Results& results)
{
    if (!results.hasFem && !results.hasLem)
        return made_ready_summary(results);
    Str text("Factor of safety: ");
    const char* separator = "";
    if (results.hasFem) {
        text += "finite elements ";
        text += fos_text(results);
        separator = ", ";
    }
    if (results.hasLem) {
        text += separator;
        text += "Bishop ";
        text += fixed_text(results.lem.bishop, 2);
    }
    text += " (";
    text += fixed_text(results.seconds, 1);
    text += " s)";
    return text;
}

// A stopped run's results against those shown: a re-run of the very model
// whose finished results are shown tells nothing new, so they stay.
bool keeps_shown_results(const AppState& state, const Document& analysed)
{
    const Results& shown = state.results;
    return shown.done && shown.problem.empty() && state.analysedDoc == analysed;
}

// Why a run with a problem has no factor of safety. Validation's messages and
// an unreadable job mean the run never began; a stop is the user's own.
Str problem_status(const Results& results)
{
    if (results.problem == stopped_problem)
        return "The analysis was stopped."_s;
    const bool never_began =
        !results.errors.empty() || results.problem == unreadable_document_problem;
    Str text(never_began ? "The analysis couldn't start: " : "The analysis stopped: ");
    text += results.problem;
    return text;
}

bool offers_field(const Results& results, uint32_t field)
{
    const quorin::Array<uint32_t> options = result_field_options(results);
    for (int64_t i = 0; i < options.size(); ++i) {
        if (options.at(i) == field)
            return true;
    }
    return false;
}

}  // namespace

void start_analysis(AppState& state)
{
    if (state.running)
        return;
    state.progress = 0;
    state.progressText = "Starting"_s;
    state.status = "Analysing\u2026"_s;
    state.sideTab = SideTab::results;

    // The copy is what the run analyses and what the results will be shown
    // against; the job written from it passes to the worker whole.
    const Document analysed = state.doc;
    AppState* const shell = &state;
    AnalysisDone continuation = quorin::make_closure<void(HandleId, Results)>(
        [shell, analysed](HandleId task, Results results) {
            apply_analysis_results(*shell, analysed, task, std::move(results));
        });
    quorin::TaskProgress progress = quorin::make_closure<void(double, Str)>(
        [shell](double fraction, Str message) { on_analysis_progress(*shell, fraction, message); });

    state.task = spawn_analysis(analysed, std::move(continuation), std::move(progress));
    state.lastTask = state.task;
    state.running = true;
}

void stop_analysis(AppState& state)
{
    if (!state.running)
        return;
    quorin::cancel_task(state.task);
    state.running = false;
    state.task = 0;
    state.status = "Stopped"_s;
}

void on_analysis_progress(AppState& state, double fraction, const Str& message)
{
    state.progress = fraction;
    state.progressText = message;
}

void apply_analysis_results(AppState& state, const Document& analysed, HandleId task,
                            Results results)
{
    // A run stopped before the last one was started: its results would end the
    // newer run's state and replace its results, so they go unread.
    if (task != state.lastTask)
        return;
    state.running = false;
    state.task = 0;
    // The run's outcome comes in the background: a failure put on view since
    // it started (an export's) stays, the outcome named after it.
    if (results.problem == stopped_problem && keeps_shown_results(state, analysed)) {
        show_outcome(state,
                     "The re-run was stopped; the results of the earlier run of the same model "
                     "are kept."_s,
                     false);
        return;
    }
    if (!(state.analysedDoc == analysed))
        ++state.resultsPanelKey;
    state.results = std::move(results);
    state.analysedDoc = analysed;

    const Results& r = state.results;
    if (!r.problem.empty()) {
        show_outcome(state, problem_status(r), r.problem != stopped_problem);
        return;
    }
    show_outcome(state, run_summary(r), false);
    if (!offers_field(r, state.picture.field))
        state.picture.field = r.hasFem ? ResultField::shear_strain : ResultField::soils;
}

}  // namespace app
