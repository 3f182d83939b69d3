// One frame of clivo's main window at 1360 x 860 as the host runs it, on the
// Results side over the results of `graded` (run once, directly, in the set-up),
// with real text through Pango and the pinned fonts of tests/fonts.conf, and
// warm caches. Each iteration marks the host dirty, so that the view function
// runs; the frame is then painted into a display list and the list played into
// a window-sized surface at scale 1, as the event loop presents it.
//
// BM_AppFrame reports the whole frame and, apart, rebuild_ms (the view function
// declaring the tree), layout_ms (the rest of run_frame: layout and upkeep),
// paint_ms (paint_window: its clean frame and the painting into the list) and
// play_ms (the list played into the surface). The goal is a whole frame of at
// most 4 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/analysis/run_analysis.h"
#include "app/examples/example_documents.h"
#include "app/main/app_view.h"
#include "app/main/documents.h"
#include "bench/frame_timing.h"
#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/frame/window_paint.h"
#include "quorin-runtime/ui/render/renderer.h"

namespace {

using bench_clock = std::chrono::steady_clock;

double seconds_since(bench_clock::time_point t0)
{
    return std::chrono::duration<double>(bench_clock::now() - t0).count();
}

// The state the window starts from: graded loaded and analysed, Results shown.
app::AppState graded_state()
{
    app::AppState s = app::first_pass_state();
    const app::Document doc = app::build_example(quorin::Str("graded"));
    app::load_document(s, doc, quorin::Str());
    s.results = app::run_analysis(doc, geo::ProgressFn{});
    s.analysedDoc = doc;
    s.sideTab = app::SideTab::results;
    return s;
}

app::AppState& prepared()
{
    static app::AppState s = graded_state();
    return s;
}

app::AppState first_pass()
{
    return prepared();
}

// The light theme's window background, as the event loop clears the surface.
constexpr quorin::Rgba32 window_background = 0xFFFFFFFF;

double rebuild_s = 0;

void timed_view()
{
    const auto t0 = bench_clock::now();
    app::main_window(first_pass);
    rebuild_s += seconds_since(t0);
}

void BM_AppFrame(benchmark::State& bs)
{
    if (!prepared().results.done || !prepared().results.problem.empty()) {
        bs.SkipWithError("graded's run didn't finish");
        return;
    }
    quorin::HostState host;
    host.window_size = {1360.0, 860.0};
    host.view_function = quorin::make_closure<void()>(timed_view);
    quorin::RenderTarget target = quorin::create_render_target(1360, 860);
    quorin::RenderCaches caches;
    // Warm caches: two whole frames, so the canvas has its size and the fit.
    for (int i = 0; i < 2; ++i) {
        host.dirty = true;
        quorin::render_display_list(quorin::paint_window(host, 1.0), target, caches);
    }

    rebuild_s = 0;
    const FrameTimes t = time_frames(bs, host, target, caches, window_background);
    const double n = double(bs.iterations());
    bs.counters["rebuild_ms"] = 1e3 * rebuild_s / n;
    bs.counters["layout_ms"] = 1e3 * (t.frame_s - rebuild_s) / n;
    bs.counters["paint_ms"] = 1e3 * t.paint_s / n;
    bs.counters["play_ms"] = 1e3 * t.play_s / n;
    bs.counters["commands"] = double(t.commands);
}
BENCHMARK(BM_AppFrame)->Unit(benchmark::kMillisecond);

}  // namespace
