// geo/stability/srf_search.h: the finite-element factor of safety by strength
// reduction: the sequence of trial factors, when it ends, and what it leaves in
// the run's StabilityResult. The trials themselves (progress, stop, solution,
// bookkeeping) are srf_trial's.
//
// The search runs F = 1 first. While the ground holds it steps up by a quarter
// (F ← F + max(F/4, 1/4)) until a trial fails, giving up past 60 (`above`); while
// it fails it steps down by 0.7 until a trial holds, giving up after ten steps
// (`below`). It then halves the bracket between the greatest factor that held and
// the least that failed until the bracket is no wider than the accuracy, taken
// absolutely up to a held factor of 2 and relative to half the held factor above
// that, or until its two ends are adjacent doubles, and after at most 64 halvings.
// A stop answered by a trial's progress call, before the trial or between two of
// its solutions, ends the search with `stopped` set; the trial it stopped is
// dropped, and everything else is as the trials before it left it.
//
// Which trial comes next depends only on which trials held. With more than one
// thread (the state's `threads`) the search therefore runs, beside the trial it
// needs now, the trials it may need next, those that follow from the fewest
// outcomes not yet known first, on a crew of threads of its own (trial_crew.h);
// a trial that the outcomes rule out is dropped. A trial's outcome depends only
// on its factor and the model (each starts from nothing), and the search reports
// progress and records its trials only as it comes to each, in the order it
// would run them one by one: the figures, the trial table and the progress
// texts are the same for any number of threads (how often the same text is
// repeated, asking whether to stop while the crew solves, is not). The crew's
// threads have all ended when the search returns, also after a stop.
#pragma once
#include <cstdint>
#include <source_location>

#include "geo/stability/srf_trial.h"
#include "quorin-runtime/lib/str.h"

namespace geo {

// The search's own progress, 0 to 1, with which its trials report: the first
// trial at srf_first_fraction, the bracket's steps rising by 0.08 to at most 0.5,
// the bisection's trials by 0.07 from 0.5 to at most srf_last_fraction.
constexpr double srf_first_fraction = 0.05;
constexpr double srf_last_fraction = 0.97;

// The most trials one search records: the trial at 1, then either 18 steps up
// (1.25¹⁸ ≈ 55.5 is the last factor not past 60) or ten steps down, and at most
// 64 halvings of the bracket: 1 + 18 + 64. The search's own settings check it.
constexpr int64_t srf_most_trials = 83;

// Runs the trials over `state` and finishes its result: `held`, `failed`, `fos`,
// `above` or `below`, and `done`; when nothing failed, `failure` becomes a copy
// of `working` (and `working` a copy of `failure` when the trial at 1 left no
// displacements). Stopped: the result's `stopped` is set, and `done`, `problem`,
// `fos`, `held` and `failed` keep their first values. Fatal when the state's
// accuracy is negative, infinite or not a number.
void search_factor_of_safety(SrfTrialState& state,
                             std::source_location where = std::source_location::current());

// The one warning that a finished search gives the run, or empty: the ground
// fails at every factor tried, holds at every factor tried, or does not stand at
// full strength (its greatest held factor below 1), the first of these that
// applies. A stopped search gives none.
quorin::Str search_warning(const StabilityResult& result);

}  // namespace geo
