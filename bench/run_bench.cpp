// bench/run_bench.cpp: whole analysis runs of five built-in examples (a plain
// slope, the graded one, the dam with its seepage, the nailed cut and the largest
// published comparison), with the time of each stage beside the whole. The stages
// are read from the run's own progress reports: the mesh (from "Meshing" to the
// water report, the sampling points included), the pore pressures (to the next
// report), the slip circles (the search's reports, up to "Assembling") and the
// finite elements (from "Assembling" to "Done": the set-up, the search and the
// fields). Validation, before "Meshing", is left in the whole only.
//
// The homogeneous slope meshed finely (0.22 m, about 10 000 elements) runs on
// one thread and on four: the run the guide's figure for ten thousand elements
// speaks of, about half a minute on four cores.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string_view>

#include "app/analysis/run_analysis.h"
#include "app/examples/example_documents.h"
#include "quorin-runtime/lib/closure.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Stage { mesh, water, circles, fem, stage_count };

// The stage that a progress report begins.
int stage_of(std::string_view text)
{
    if (text == "Meshing")
        return mesh;
    if (text == "Seepage" || text == "Pore pressures")
        return water;
    if (text.starts_with("Slip circles: "))
        return circles;
    if (text.starts_with("Assembling "))
        return fem;
    return -1;  // a trial, or "Done"
}

void bm_run(benchmark::State& state, const char* id, const char* size = nullptr, int threads = 0)
{
    app::Document doc = app::build_example(quorin::Str(id));
    if (size)
        doc.size = quorin::Str(size);
    app::set_analysis_threads(threads);
    double seconds[stage_count] = {};
    int current = -1;
    Clock::time_point since{};
    const geo::ProgressFn progress = quorin::make_closure<bool(double, const quorin::Str&)>(
        [&](double, const quorin::Str& text) {
            const int next = text.view() == "Done" ? stage_count : stage_of(text.view());
            if (next >= 0 && next != current) {
                const Clock::time_point now = Clock::now();
                if (current >= 0 && current < stage_count)
                    seconds[current] += std::chrono::duration<double>(now - since).count();
                current = next;
                since = now;
            }
            return false;
        });
    double fos = 0;
    for (auto _ : state) {
        current = -1;
        const app::Results r = app::run_analysis(doc, progress);
        if (!r.problem.empty()) {
            state.SkipWithError("the run ended with a problem");
            return;
        }
        fos = r.stability.fos;
        benchmark::DoNotOptimize(r.working.move.data());
    }
    const char* names[stage_count] = {"mesh_s", "pore_s", "circles_s", "fem_s"};
    for (int s = 0; s < stage_count; ++s)
        state.counters[names[s]] =
            benchmark::Counter(seconds[s], benchmark::Counter::kAvgIterations);
    state.counters["fos"] = fos;
    state.counters["threads"] = app::analysis_threads();
    app::set_analysis_threads(0);
}

BENCHMARK_CAPTURE(bm_run, homogeneous, "homogeneous")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_run, graded, "graded")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_run, dam, "dam")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_run, nails, "nails")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_run, p_sand, "p-sand")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_run, homogeneous_10k_1_thread, "homogeneous", "0.22", 1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(bm_run, homogeneous_10k_4_threads, "homogeneous", "0.22", 4)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
