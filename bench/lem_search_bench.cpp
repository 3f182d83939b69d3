// bench/lem_search_bench.cpp: the critical-circle search on three built-in
// examples, a plain slope, a high embankment on clay and a dyke on three clays,
// and then on every example that searches for its circle (`examples/ID`), so that
// the search's whole cost can be set beside another build's, example by example.
// The mesh and the pore pressures are made once, outside the timing; the figure
// that matters is `circles_per_second`, over the grid and the refinement alike.
// The search reports to a progress function that passes on only new reports, as
// the run's worker does, so that what its questions cost is timed too.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/analysis/prepare.h"
#include "app/analysis/run_progress.h"
#include "app/examples/example_catalogue.h"
#include "app/examples/example_documents.h"
#include "geo/lem/circle_search.h"

namespace {

void bm_search(benchmark::State& state, const char* example)
{
    const app::Prepared p = app::prepare_document(app::build_example(quorin::Str(example)),
                                                  app::Stage::pore, geo::ProgressFn());
    if (p.reached != app::Stage::pore) {
        state.SkipWithError("the example does not reach its slip circles");
        return;
    }
    const geo::AnalysisModel& model = p.model;
    int64_t tried = 0;
    double bishop = 0;
    app::LastReport last;
    int64_t reports = 0;
    const geo::ProgressFn progress = quorin::make_closure<bool(double, const quorin::Str&)>(
        [&last, &reports](double fraction, const quorin::Str& text) {
            reports += int64_t(app::new_report(last, fraction, text));
            return false;
        });
    for (auto _ : state) {
        const geo::LemResult r = geo::find_critical_circle(model.built, p.made.mesh, p.water.pore,
                                                           {.slices = model.slices,
                                                            .divisions = model.surfaceSteps,
                                                            .ratios = model.depthSteps,
                                                            .minDepth = model.minDepth,
                                                            .progress = progress});
        tried = r.tried;
        bishop = r.bishop;
        benchmark::DoNotOptimize(r.bishop);
    }
    state.counters["circles"] = double(tried);
    state.counters["slices"] = double(model.slices);
    state.counters["bishop"] = bishop;
    state.counters["circles_per_second"] =
        benchmark::Counter(double(tried) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(bm_search, homogeneous, "homogeneous")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_search, p_sand, "p-sand")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_search, p_dyke, "p-dyke")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The examples that give their circle analyse it and search nothing.
    static std::vector<std::string> ids;
    for (const app::ExampleEntry& e : app::example_catalogue()) {
        const app::Document doc = app::build_example(e.id);
        if (!doc.circleGiven)
            ids.emplace_back(e.id.view());
    }
    for (const std::string& id : ids)
        benchmark::RegisterBenchmark(("examples/" + id).c_str(), bm_search, id.c_str())
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
