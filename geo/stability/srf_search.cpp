// geo/stability/srf_search.cpp
#include "geo/stability/srf_search.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "geo/linalg/skyline.h"
#include "geo/stability/trial_crew.h"
#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/lib/number_text.h"

namespace geo {
namespace {

// How the search steps from one trial factor to the next, and how far each step
// takes its own progress.
struct StepSettings {
    double first = 1.0;  // the first trial factor: the ground at full strength
    // Stepping up: F ← F + max(up_share·F, least_up) while the ground holds, giving
    // up once the next factor would pass greatest_factor; 1.25¹⁸ ≈ 55.5 is the last
    // factor tried, and a ground that holds there is reported as holding above it.
    double up_share = 0.25;
    double least_up = 0.25;
    double greatest_factor = 60.0;
    // Stepping down: F ← down·F while the ground fails, giving up after
    // step_down_limit trials in all (the first at 1, then ten steps, down to
    // 0.7¹⁰ ≈ 0.028).
    double down = 0.7;
    int64_t step_down_limit = 11;
    // The bisection ends when the bracket is no wider than the accuracy times
    // max(relative_share·held, 1): absolute up to a held factor of 2, relative to
    // half the held factor above that.
    double relative_share = 0.5;
    // The bisection's last resort. A bracket is at most 0.43 of its held factor
    // wide (0.3/0.7 from a step down, a quarter from a step up), fewer than 2⁵² of
    // that factor's units in the last place, so its ends are adjacent doubles after
    // at most 52 halvings: this bound only guards against a change that breaks that.
    int64_t max_halvings = 64;
    // Progress: step k (up, or down counting the first) at step_start + step_rise·k,
    // to at most steps_end; halving j at steps_end + halving_rise·j, to at most
    // srf_last_fraction.
    double step_start = 0.1;
    double step_rise = 0.08;
    double steps_end = 0.5;
    double halving_rise = 0.07;
};
constexpr StepSettings steps{};

// The trials of the longest search the settings allow: the first, then every
// step up that stays within greatest_factor or every step down, whichever are
// more, and every halving. Only the trials on the search's path are recorded,
// side by side or not.
constexpr int64_t longest_search()
{
    const auto step_up = [](double F) { return F + std::max(steps.up_share * F, steps.least_up); };
    int64_t up = 0;
    for (double F = steps.first; step_up(F) <= steps.greatest_factor; F = step_up(F))
        ++up;
    return 1 + std::max(up, steps.step_down_limit - 1) + steps.max_halvings;
}
static_assert(longest_search() == srf_most_trials);

enum class Bracket { found, above, below, stopped };

// The trial after the ones recorded so far.
struct NextTrial {
    double F = 0;
    double fraction = 0;  // the search's own progress, 0 to 1
};

// The search's position: the outcomes of its trials so far, as far as they
// decide what comes next. next() answers the trial the search runs next, or
// nothing once it is done (saying how it ended); record() takes that trial's
// outcome. The held and failed factors move as srf_trial moves the state's
// cells, so along the search's own path they are the same numbers. A copy
// explores what follows from outcomes not yet known.
struct SearchPath {
    enum class Phase { first, up, down };
    Phase phase = Phase::first;
    double held = 0;
    double failed = 0;
    double F = steps.first;  // the last factor stepped to, up or down
    int64_t k = 0;           // steps taken up, or the next step down
    int64_t j = 0;           // halvings taken
    double accuracy = 0;

    // The next trial, or nothing when the search ends, with how it ends in *end.
    std::optional<NextTrial> next(Bracket* end) const
    {
        switch (phase) {
        case Phase::first:
            return NextTrial{steps.first, srf_first_fraction};
        case Phase::up:
            // Stepping up by a quarter while the ground holds.
            if (failed == 0.0) {
                const double up = F + std::max(steps.up_share * F, steps.least_up);
                if (up > steps.greatest_factor) {
                    *end = Bracket::above;
                    return std::nullopt;
                }
                return NextTrial{up, std::min(steps.step_start + steps.step_rise * double(k + 1),
                                              steps.steps_end)};
            }
            break;
        case Phase::down:
            // Stepping down by 0.7 while the ground fails.
            if (held == 0.0) {
                if (k == steps.step_down_limit) {
                    *end = Bracket::below;
                    return std::nullopt;
                }
                return NextTrial{
                    steps.down * F,
                    std::min(steps.step_start + steps.step_rise * double(k), steps.steps_end)};
            }
            break;
        }
        // Halving the bracket [held, failed] until it is no wider than the accuracy
        // (relative to held/2 once held passes 2), its midpoint is one of its ends
        // (they are adjacent doubles, so no trial can narrow it further) or
        // steps.max_halvings trials have run.
        *end = Bracket::found;
        if (j >= steps.max_halvings ||
            failed - held <= accuracy * std::max(steps.relative_share * held, 1.0))
            return std::nullopt;
        const double mid = (held + failed) / 2;
        if (mid == held || mid == failed)
            return std::nullopt;
        return NextTrial{
            mid, std::min(steps.steps_end + steps.halving_rise * double(j + 1), srf_last_fraction)};
    }

    // Takes the outcome of the trial that next() answered, at factor G.
    void record(double G, bool ok)
    {
        // What G was follows from the position before it: the first trial, a step
        // while the bracket had no second end, or a halving.
        const bool step_up = phase == Phase::up && failed == 0.0;
        const bool step_down = phase == Phase::down && held == 0.0;
        if (ok) {
            if (G > held)
                held = G;
        } else if (failed == 0.0 || failed > G) {
            failed = G;
        }
        if (phase == Phase::first) {
            phase = ok ? Phase::up : Phase::down;
            k = ok ? 0 : 1;
        } else if (step_up || step_down) {
            F = G;
            ++k;
        } else {
            ++j;
        }
    }
};

// The trials one after another, each run when the search has come to it.
Bracket search_one_by_one(SrfTrialState& state)
{
    SearchPath path;
    path.accuracy = state.accuracy;
    Bracket end = Bracket::found;
    while (const std::optional<NextTrial> next = path.next(&end)) {
        const bool held = srf_trial(state, next->F, next->fraction);
        if (state.stop)
            return Bracket::stopped;
        path.record(next->F, held);
    }
    return end;
}

// The factors the search may need from `path` on, those it needs soonest first:
// a trial whose outcome `known` holds is followed, and one whose outcome is not
// known branches into held and failed; breadth first, so that every trial after
// one unknown outcome comes before any after two. At most `limit` factors; the
// known ones followed on the way go to `followed` when it is given.
std::vector<double> likely_trials(const SearchPath& path, const std::map<double, bool>& known,
                                  size_t limit, std::vector<double>* followed = nullptr)
{
    std::vector<double> order;
    std::vector<SearchPath> level{path};
    while (!level.empty() && order.size() < limit) {
        std::vector<SearchPath> deeper;
        for (SearchPath p : level) {
            Bracket end;
            while (const std::optional<NextTrial> next = p.next(&end)) {
                const auto k = known.find(next->F);
                if (k != known.end()) {
                    if (followed)
                        followed->push_back(next->F);
                    p.record(next->F, k->second);
                    continue;
                }
                if (std::find(order.begin(), order.end(), next->F) == order.end())
                    order.push_back(next->F);
                for (const bool held : {true, false}) {
                    deeper.push_back(p);
                    deeper.back().record(next->F, held);
                }
                break;
            }
            if (order.size() >= limit)
                break;
        }
        level = std::move(deeper);
    }
    return order;
}

// A factor up to this size stays in the cache from one pass to the next.
constexpr int64_t cached_factor_bytes = int64_t(8) << 20;

// How the search's trials share the state's threads. The trials it needs
// soonest decide how long it takes, and a trial goes fastest on a thread of
// its own, so every thread but one carries one trial. Over a factor that stays
// in the cache a pass for two sides costs about twice a pass for one, so the
// last thread carries one trial too. A larger factor streams from memory, and
// there a pass for four sides costs about a third more than a pass for one (at
// 41k equations): the last thread carries the four likely trials after those,
// in one pass.
struct Crewing {
    int own_threads = 0;  // the threads that carry one trial each
    size_t in_step = 0;   // the trials side by side
};

Crewing crewing(const SrfTrialState& state)
{
    const int64_t bytes = state.setup.stiffness.values.size() * int64_t(sizeof(double));
    const int threads = std::max(state.threads, 1);
    const size_t last = bytes > cached_factor_bytes ? size_t(skyline_max_sides) : 1;
    return Crewing{threads - 1, size_t(threads - 1) + last};
}

// The trials side by side: while the trial the search needs now runs, so do
// those it may need next, as many as crewing allows, the likeliest first, and
// the likelier a trial the fewer trials share its thread. Progress is reported
// and stops are heard, as srf_trial does, only for the trials on the search's
// own path, when the search comes to each, and between the crew's solutions
// while it waits for one; they are recorded in that order, so the search's
// figures are those of search_one_by_one. A trial's outcome
// depends only on its factor and the state's model and set-up (each starts
// from nothing), so a trial run ahead of its turn is the trial the search
// would have run.
Bracket search_side_by_side(SrfTrialState& state)
{
    const Crewing c = crewing(state);
    TrialCrew crew(state, state.threads, c.own_threads);
    const size_t in_step = c.in_step;
    // The outcomes of trials that ended before the search came to them.
    std::map<double, bool> known;
    std::map<double, TrialRun> runs;
    SearchPath path;
    path.accuracy = state.accuracy;
    Bracket end = Bracket::found;
    while (const std::optional<NextTrial> next = path.next(&end)) {
        // While it waits, the search asks for the crew between their solutions,
        // as a trial on its own thread asks between its own.
        const quorin::Closure<bool()> ask = srf_trial_asking(state, next->F, next->fraction);
        if (ask())
            return Bracket::stopped;  // the crew ends its threads as it goes
        while (!known.contains(next->F)) {
            // The trials the search may need soonest run; the others stop.
            crew.want(likely_trials(path, known, in_step));
            std::optional<std::vector<TrialCrew::Ended>> ended = crew.wait_ended(ask);
            if (!ended)
                return Bracket::stopped;
            for (TrialCrew::Ended& e : *ended) {
                known[e.F] = e.run.converged;
                runs[e.F] = std::move(e.run);
            }
        }
        TrialRun run = std::move(runs[next->F]);
        runs.erase(next->F);
        known.erase(next->F);
        const bool held = srf_trial_record(state, next->F, std::move(run));
        path.record(next->F, held);
        // Outcomes that the search can no longer come to go.
        std::vector<double> followed;
        likely_trials(path, known, in_step, &followed);
        const auto gone = [&](double F) {
            return std::find(followed.begin(), followed.end(), F) == followed.end();
        };
        std::erase_if(known, [&](const auto& k) { return gone(k.first); });
        std::erase_if(runs, [&](const auto& r) { return gone(r.first); });
    }
    return end;
}

}  // namespace

void search_factor_of_safety(SrfTrialState& state, std::source_location where)
{
    // Validation keeps the document's accuracy within [0.0005, 0.5]. An accuracy
    // of 0 asks for the narrowest bracket doubles allow, which the bisection's own
    // ends give; one that is negative, infinite or not a number is a caller's slip.
    if (!(state.accuracy >= 0) || !quorin::is_finite(state.accuracy))
        quorin::raise_error("the accuracy of the factor of safety must be a finite number, 0 or "
                            "above",
                            where);
    StabilityResult& result = state.result;
    const Bracket bracket =
        state.threads > 1 ? search_side_by_side(state) : search_one_by_one(state);
    if (bracket == Bracket::stopped) {
        result.stopped = true;
        return;
    }

    const double H = state.held;
    const double Fl = state.failed;
    result.held = H;
    result.failed = Fl;
    switch (bracket) {
    case Bracket::above:
        result.above = true;
        result.fos = H;
        break;
    case Bracket::below:
        result.below = true;
        result.fos = Fl;
        break;
    default:
        result.fos = (H + Fl) / 2;
        break;
    }

    // Both runs are shown as fields afterwards, so each must have displacements
    // whenever either has: with nothing failed, the failure shown is the ground at
    // full strength.
    if (result.working.u.empty())
        result.working = result.failure;
    if (result.failure.u.empty())
        result.failure = result.working;
    result.done = true;
}

quorin::Str search_warning(const StabilityResult& result)
{
    if (!result.done)
        return quorin::Str();
    // A factor written with no decimals; one that is not a number (1/0) reads "–".
    const auto whole = [](double x) {
        return quorin::is_finite(x) ? quorin::format_float(x, 0) : "\u2013"_s;
    };
    quorin::Str text;
    if (result.below) {
        text = "The ground fails even with its strength multiplied by "_s;
        text += whole(1.0 / result.failed);
        text += ": check the model."_s;
    } else if (result.above) {
        text = "The ground holds with its strength divided by "_s;
        text += whole(result.held);
        text += ": the factor of safety is above that."_s;
    } else if (result.held < 1.0) {
        text = "The ground doesn't stand as it is: the stresses shown for it are those of a "
               "failing state."_s;
    }
    return text;
}

}  // namespace geo
