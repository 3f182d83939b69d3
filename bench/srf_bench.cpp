// bench/srf_bench.cpp: strength-reduction trials of the built-in examples, one at
// factor 1 (the ground holds) and one well above each example's factor of safety
// (it fails and stalls). A trial is hundreds of iterations, each one forward and
// back substitution and one pass over the sampling points, so the figure that
// matters is `per_iteration`: the time of one iteration.
//
// Then the whole strength-reduction analysis, the finite-element set-up and the
// search with all its trials, of the homogeneous slope at three sizes: the
// example's own elements (3.9k equations), 0.45 m (9.7k) and 0.244 m (33.5k, the
// slope of the comparison with the textbook's viscoplastic program), on 1, 2 and
// 4 threads. The mesh and the pore pressures are made once, outside the timing.
// The larger sizes take a minute or more per search on one thread.
#include <benchmark/benchmark.h>

#include "app/analysis/prepare.h"
#include "app/examples/example_documents.h"
#include "geo/stability/srf_search.h"
#include "geo/stability/viscoplastic.h"

namespace {

void bm_trial(benchmark::State& state, const char* example, double F)
{
    const app::Prepared p = app::prepare_document(app::build_example(quorin::Str(example)),
                                                  app::Stage::setup, geo::ProgressFn());
    if (p.reached != app::Stage::setup) {
        state.SkipWithError("the example does not reach its trials");
        return;
    }
    const geo::AnalysisModel& m = p.model;
    int64_t iterations = 0;
    bool held = false;
    for (auto _ : state) {
        const geo::TrialRun run = geo::viscoplastic_run(m.built, p.made.mesh, p.points, p.setup, F,
                                                        m.tolerance, m.limit, m.earlyStop);
        iterations = run.iterations;
        held = run.converged;
        benchmark::DoNotOptimize(run.maxMove);
    }
    state.counters["elements"] = double(p.made.mesh.soil.size());
    state.counters["equations"] = double(p.setup.equationCount);
    state.counters["iterations"] = double(iterations);
    state.counters["held"] = held ? 1.0 : 0.0;
    state.counters["per_iteration"] =
        benchmark::Counter(double(iterations) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The homogeneous slope with elements of `size` m ("" for the example's own).
void bm_search(benchmark::State& state, const char* size, int threads)
{
    app::Document doc = app::build_example("homogeneous"_s);
    doc.size = quorin::Str(size);
    const app::Prepared pore = app::prepare_document(doc, app::Stage::pore, geo::ProgressFn());
    if (pore.reached != app::Stage::pore) {
        state.SkipWithError("the slope does not reach its pore pressures");
        return;
    }
    int64_t equations = 0, trials = 0, iterations = 0;
    double fos = 0;
    for (auto _ : state) {
        app::Prepared p = pore;
        if (!app::advance(p, app::Stage::setup, geo::ProgressFn())) {
            state.SkipWithError("the slope's set-up failed");
            return;
        }
        geo::SrfTrialState search =
            geo::new_srf_trial_state(p.model, p.made.mesh, p.points, p.setup, geo::ProgressFn());
        search.threads = threads;
        geo::search_factor_of_safety(search);
        equations = p.setup.equationCount;
        trials = search.result.tried.size();
        iterations = search.result.iterations;
        fos = search.result.fos;  // kept as a counter, so the search can't be left out
    }
    state.counters["elements"] = double(pore.made.mesh.soil.size());
    state.counters["equations"] = double(equations);
    state.counters["trials"] = double(trials);
    state.counters["iterations"] = double(iterations);
    state.counters["fos"] = fos;
    state.counters["threads"] = threads;
}

}  // namespace

BENCHMARK_CAPTURE(bm_trial, homogeneous_holds_at_1, "homogeneous", 1.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_trial, homogeneous_fails_at_2, "homogeneous", 2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_trial, graded_holds_at_1, "graded", 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_trial, graded_fails_at_2, "graded", 2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_trial, nails_holds_at_1, "nails", 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_trial, nails_fails_at_3, "nails", 3.0)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(bm_search, homogeneous_1_thread, "", 1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(bm_search, homogeneous_2_threads, "", 2)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(bm_search, homogeneous_4_threads, "", 4)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(bm_search, homogeneous_0_45_1_thread, "0.45", 1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(bm_search, homogeneous_0_45_2_threads, "0.45", 2)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(bm_search, homogeneous_0_45_4_threads, "0.45", 4)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(bm_search, homogeneous_0_244_1_thread, "0.244", 1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(bm_search, homogeneous_0_244_2_threads, "0.244", 2)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(bm_search, homogeneous_0_244_4_threads, "0.244", 4)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

BENCHMARK_MAIN();
