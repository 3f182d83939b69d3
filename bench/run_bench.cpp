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
//
// The time from a stop to the end of a run, as the window's own task gives it:
// the same slope at 0.22 m and at 0.082 m (74 947 elements, 1.9 GB) runs on a
// background task, is stopped once its trials have taken 50 solutions, and the
// time runs from the stop until the stopped results are delivered, the crew's
// threads ended and the matrix let go of; run_end_s is the part until the run
// itself ended, its results written as a tree. Only that time is counted, not
// the set-up before it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "app/analysis/analysis_worker.h"
#include "app/analysis/run_analysis.h"
#include "app/examples/example_documents.h"
#include "geo/stability/viscoplastic.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/app/tasks/drain.h"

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

void bm_stop(benchmark::State& state, const char* size, int threads)
{
    app::Document doc = app::build_example("homogeneous"_s);
    doc.size = quorin::Str(size);
    doc.runLem = false;
    app::set_analysis_threads(threads);
    double computing = 0;
    for (auto _ : state) {
        std::optional<app::Results> delivered;
        const int64_t start = geo::trial_solutions_taken();
        const quorin::HandleId task =
            app::spawn_analysis(doc, quorin::make_closure<void(quorin::HandleId, app::Results)>(
                                         [&delivered](quorin::HandleId, app::Results results) {
                                             delivered = std::move(results);
                                         }));
        while (geo::trial_solutions_taken() - start < 50 && !delivered) {
            quorin::drain_worker_events();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const Clock::time_point stop = Clock::now();
        quorin::cancel_task(task);
        // The run's own end (its results tree written, its matrix let go of),
        // then the delivery, which reads the tree back on this thread.
        std::optional<Clock::time_point> ended;
        while (!delivered) {
            if (!ended && app::analyses_computing() == 0)
                ended = Clock::now();
            if (!quorin::drain_worker_events())
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const Clock::time_point now = Clock::now();
        computing += std::chrono::duration<double>(ended.value_or(now) - stop).count();
        state.SetIterationTime(std::chrono::duration<double>(now - stop).count());
        if (delivered->problem != "Stopped.") {
            state.SkipWithError("the run ended before the stop");
            break;
        }
    }
    state.counters["run_end_s"] = benchmark::Counter(computing, benchmark::Counter::kAvgIterations);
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
BENCHMARK_CAPTURE(bm_stop, homogeneous_10k_1_thread, "0.22", 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(bm_stop, homogeneous_10k_4_threads, "0.22", 4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(bm_stop, homogeneous_75k_4_threads, "0.082", 4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
