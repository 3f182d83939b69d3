// geo/stability/srf_trial.cpp
#include "geo/stability/srf_trial.h"

#include <optional>
#include <utility>

#include "geo/stability/viscoplastic.h"
#include "quorin-runtime/lib/checked.h"
#include "quorin-runtime/lib/number_text.h"

namespace geo {

SrfTrialState new_srf_trial_state(const AnalysisModel& model, const Mesh& mesh,
                                  const SamplingPoints& points, const FeSetup& setup,
                                  ProgressFn progress)
{
    return SrfTrialState{.mesh = mesh,
                         .built = model.built,
                         .progress = std::move(progress),
                         .points = points,
                         .tolerance = model.tolerance,
                         .limit = model.limit,
                         .accuracy = model.accuracy,
                         .earlyStop = model.earlyStop,
                         .setup = setup};
}

// The text is built once and copied into the closure with the fraction, so every call repeats the
// same message; `state` is captured by reference.
quorin::Closure<bool()> srf_trial_asking(SrfTrialState& state, double F, double fraction)
{
    quorin::Str text = "Strength reduction factor "_s;
    text += quorin::format_float(F, 3);
    return quorin::make_closure<bool()>([&state, fraction, text] {
        if (state.progress && state.progress(fraction, text)) {
            state.stop = true;
            return true;
        }
        return false;
    });
}

bool srf_trial_record(SrfTrialState& state, double F, TrialRun trial)
{
    StabilityResult& result = state.result;
    // tried, moves and settled grow together, one entry per recorded trial, so index i of each
    // describes the same trial.
    result.tried.push(F);
    result.moves.push(trial.maxMove);
    result.settled.push(trial.converged);
    result.iterations = quorin::checked_add(result.iterations, trial.iterations);
    // This copies rather than moves, because a trial at 1 that failed must also be moved into
    // `failure` below.
    if (F == 1.0)
        result.working = trial;

    const bool held = trial.converged;
    if (held) {
        if (F > state.held)
            state.held = F;
    } else if (state.failed == 0.0 || state.failed > F) {
        state.failed = F;
        result.failure = std::move(trial);
    }
    return held;
}

bool srf_trial(SrfTrialState& state, double F, double fraction)
{
    const quorin::Closure<bool()> ask = srf_trial_asking(state, F, fraction);
    // A false here is not a failure; callers tell the two apart by `state.stop`.
    if (ask())
        return false;
    if (state.solve)
        return srf_trial_record(state, F, state.solve(state, F));
    std::optional<TrialRun> trial =
        viscoplastic_run_asking(state.built, state.mesh, state.points, state.setup, F,
                                state.tolerance, state.limit, state.earlyStop, ask);
    // An empty result means `ask` answered stop between two solutions.
    if (!trial)
        return false;  // stopped between two solutions: the trial doesn't count
    return srf_trial_record(state, F, std::move(*trial));
}

}  // namespace geo
