// app/analysis/run_analysis.cpp
#include "app/analysis/run_analysis.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>

#include <sched.h>

#include "app/analysis/prepare.h"
#include "app/analysis/run_progress.h"
#include "geo/lem/circle_search.h"
#include "geo/lem/given_circle.h"
#include "geo/stability/result_fields.h"
#include "geo/stability/srf_search.h"
#include "geo/stability/srf_trial.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/stdlib/time_text.h"

namespace app {
namespace {

using quorin::Str;

// The search measured what ground carried on beyond each end of the ground drawn
// would do to its factor. Where a circle passing beyond an end falls more than
// 1 % below the critical circle's factor, the end of the ground drawn, not the
// soil, holds the factor up: one warning names that end, or both ends with each
// one's factor where both fall to about the same figure (geo::ends_to_name),
// last among the circles' warnings. Nothing for a search that found no circle,
// whose problem names such ends itself; a given circle or arc measures nothing.
void warn_of_the_ends(const geo::LemResult& lem, quorin::Array<Str>& warnings)
{
    if (!lem.done)
        return;
    const geo::EndsNamed named = geo::ends_to_name(lem.beyondLeft, lem.beyondRight, lem.bishop);
    const Str from = geo::factor_text(lem.bishop);
    if (named.left && named.right)
        warnings.push(quorin::str_concat(
            {"Slip circles: with more ground beyond the left end of the ground drawn, the factor "
             "falls from "_s,
             from, " to "_s, geo::factor_text(lem.beyondLeft),
             ", and with more beyond its right end to "_s, geo::factor_text(lem.beyondRight),
             ": draw more ground beyond those ends."_s}));
    else if (named.left || named.right)
        warnings.push(quorin::str_concat(
            {"Slip circles: with more ground beyond the "_s, named.left ? "left"_s : "right"_s,
             " end of the ground drawn, the factor falls from "_s, from, " to "_s,
             geo::factor_text(named.left ? lem.beyondLeft : lem.beyondRight),
             ": draw more ground beyond that end."_s}));
}

// "Slip circles: " and a problem of the slip circles, the search's or a given
// circle's or arc's, begun in lower case like the run's other warnings about the
// circles.
Str circles_problem_text(const Str& problem)
{
    std::string text(problem.view());
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = char(text[0] - 'A' + 'a');
    return quorin::str_concat({"Slip circles: "_s, Str(text)});
}

// The slip circles, with the warnings they give. False when the search was
// stopped, which ends the run.
bool analyse_slip_circles(const Prepared& p, const geo::ProgressFn& progress, Results& out)
{
    const geo::AnalysisModel& model = p.model;
    const geo::BuiltModel& built = model.built;
    geo::LemResult lem;
    if (model.arcGiven)
        // The arc is the user's own: no least depth below the surface is asked of it.
        geo::analyse_arc(built, out.mesh, out.pore,
                         geo::LemCircle{model.circleX, model.circleY, model.circleR,
                                        model.circleFrom, model.circleTo},
                         model.slices, "The arc has no factor of safety."_s, lem);
    else if (model.circleGiven)
        lem = geo::analyse_given_circle(
            built, out.mesh, out.pore,
            geo::LemCircle{.xc = model.circleX, .yc = model.circleY, .r = model.circleR},
            model.slices);
    else
        lem = geo::find_critical_circle(built, out.mesh, out.pore,
                                        {.slices = model.slices,
                                         .divisions = model.surfaceSteps,
                                         .ratios = model.depthSteps,
                                         .minDepth = model.minDepth,
                                         .progress = lem_progress(progress)});
    out.lem = lem;
    if (lem.stopped) {
        out.lem.problem = stopped_problem;
        out.problem = stopped_problem;
        return false;
    }
    out.hasLem = lem.done;
    if (lem.cutsWall)
        out.warnings.push(
            "The given circle cuts a sheet pile wall: nothing is counted for the wall's own "
            "strength there."_s);
    if (lem.problem.empty() && !lem.spencerOk)
        out.warnings.push(model.circleGiven
                              ? "Spencer's method didn't settle on the given circle."_s
                              : "Spencer's method didn't settle on the critical circle."_s);
    if (!lem.problem.empty())
        out.warnings.push(circles_problem_text(lem.problem));
    warn_of_the_ends(lem, out.warnings);
    return true;
}

// The finite-element set-up, the strength-reduction search and what is shown of
// it. False when the run ends here: the set-up failed or the search was stopped.
bool analyse_finite_elements(Prepared& p, const geo::ProgressFn& progress, Results& out)
{
    const bool set_up = advance(p, Stage::setup, progress);
    const geo::FeSetup& setup = p.setup;
    out.equations = setup.equationCount;
    if (!set_up) {
        out.problem = p.problem;
        return false;
    }

    geo::ProgressFn trials = fem_progress(progress);
    geo::SrfTrialState state =
        geo::new_srf_trial_state(p.model, out.mesh, p.points, setup, std::move(trials));
    state.threads = analysis_threads();
    geo::search_factor_of_safety(state);
    out.stability = std::move(state.result);
    if (out.stability.stopped) {
        out.stability.problem = stopped_problem;
        out.problem = stopped_problem;
        return false;
    }

    const geo::StabilityResult& s = out.stability;
    out.hasFem = true;
    out.working = geo::result_fields(out.mesh, p.points, s.working);
    out.failure = geo::result_fields(out.mesh, p.points, s.failure);
    const int64_t bars = p.model.built.bars.size(), walls = p.model.built.walls.size();
    out.barWorking = geo::member_max(setup, s.working, bars);
    out.barFailure = geo::member_max(setup, s.failure, bars);
    out.wallOf = setup.wallOf;
    out.wallMoment = geo::member_abs_max(setup, s.working, walls, 2);
    out.wallMomentFailure = geo::member_abs_max(setup, s.failure, walls, 2);
    out.wallShear = geo::member_abs_max(setup, s.working, walls, 1);
    out.wallShearFailure = geo::member_abs_max(setup, s.failure, walls, 1);
    const Str warning = geo::search_warning(s);
    if (!warning.empty())
        out.warnings.push(warning);
    return true;
}

// Why a run that asked only for the slip circles, and ran its steps without a
// problem, has no factor of safety. A search says what it knows in its problem,
// which the run's problem carries as its warning does.
Str no_factor_found(const Prepared& p, const geo::LemResult& lem)
{
    if (p.model.arcGiven)
        return "The given arc gives no factor of safety, so nothing was analysed: check its "
               "circle and its ends."_s;
    if (p.model.circleGiven)
        return "The given circle gives no factor of safety, so nothing was analysed: check its "
               "centre and radius."_s;
    if (!lem.problem.empty())
        return circles_problem_text(lem.problem);
    return "No slip circle gives a factor of safety, so nothing was analysed: check the ground's "
           "surface and the smallest slip depth."_s;
}

// The number set_analysis_threads gave; 0 for the machine's.
std::atomic<int> threads_set{0};

// The cores this process may run on (a CPU set or affinity can allow fewer than
// the machine has); 1 when the system can't say.
int usable_cores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::max(CPU_COUNT(&cores), 1);
    return std::max(int(std::thread::hardware_concurrency()), 1);
}

}  // namespace

int analysis_threads()
{
    const int set = threads_set.load();
    return set > 0 ? set : std::min(usable_cores(), max_analysis_threads);
}

void set_analysis_threads(int threads)
{
    threads_set.store(std::max(threads, 0));
}

// Written here only: the run sets it also as the problem of the analysis that
// stopped, whose own record only says that it was stopped.
const Str stopped_problem = "Stopped."_s;

Results run_analysis(Document doc, const geo::ProgressFn& progress)
{
    const double start = quorin::time_now();
    Results out;

    // Validation, the mesh and the pore pressures; the model enters the results
    // once it is valid, the mesh and the pore pressures once they were tried.
    Prepared p = prepare_document(std::move(doc), Stage::pore, progress);
    out.errors = p.model.errors;
    if (p.reached >= Stage::model)
        out.built = p.model.built;
    out.mesh = p.made.mesh;
    out.pore = p.water.pore;
    out.warnings = p.warnings;
    if (!p.problem.empty()) {
        out.problem = p.problem;
        out.done = true;
        return out;
    }

    if (p.doc.runLem && !analyse_slip_circles(p, progress, out)) {
        out.done = true;
        return out;
    }
    if (p.doc.runFem && !analyse_finite_elements(p, progress, out)) {
        out.done = true;
        return out;
    }
    // A run that asked for a factor and got none, and solved no seepage, has
    // failed, whatever its warnings say. One that solved the seepage has its
    // flow and heads to show; one that asked for no factor, its mesh and pore
    // pressures.
    const bool seepage_solved =
        out.built.water == geo::WaterMode::seepage && !out.pore.head.empty();
    const bool factor_asked = p.doc.runLem || p.doc.runFem;
    if (factor_asked && !out.hasLem && !out.hasFem && !seepage_solved) {
        out.problem = no_factor_found(p, out.lem);
        out.done = true;
        return out;
    }

    report_point(progress, run_progress.done, "Done"_s);
    out.seconds = quorin::time_now() - start;
    out.done = true;
    return out;
}

}  // namespace app
