// One frame of the panel harness's window, 1360 × 860, as the host runs it:
// the results panel of a real run of `graded` (about its thousands of elements)
// on the Results side, showing the shear strain, beside the picture canvas,
// with real text through Pango and the pinned fonts of tests/fonts.conf. The
// run happens once, before the timing; the caches are warm.
//
// BM_HarnessFrame marks the host dirty and runs the frame (the view function,
// then the layout: frame_ms, of which the view function alone is rebuild_ms),
// then paints the window (paint_window: the second, clean frame, the widgets'
// painting and both canvases' drawings, the picture's and the chart's, which
// are not cached) and plays the list into a bitmap of the window kept across
// iterations (paint_ms for the two, paint_window_ms and render_ms apart). The
// main window's goal for a whole frame is 4 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "bench/frame_timing.h"
#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/frame/window_paint.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "tests/harness/app/harness_options.h"
#include "tests/harness/app/harness_view.h"

namespace {

using bench_clock = std::chrono::steady_clock;

constexpr double window_width = 1360, window_height = 860;

harness::HarnessState graded_on_the_results_side()
{
    const std::vector<std::string_view> args = {"--example", "graded", "--page",   "results",
                                                "--field",   "2",      "--analyse"};
    return harness::prepare_harness_state(harness::parse_harness_options(args).options).state;
}

size_t count_views(const quorin::ViewNode& n)
{
    size_t count = 1;
    for (const quorin::ViewNode& c : n.children)
        count += count_views(c);
    return count;
}

void BM_HarnessFrame(benchmark::State& bs)
{
    const harness::HarnessState initial = graded_on_the_results_side();
    if (!initial.results.hasFem) {
        bs.SkipWithError("the run of graded gave no finite-element results");
        return;
    }
    double rebuild_s = 0;
    quorin::HostState host;
    host.window_size = {window_width, window_height};
    host.view_function = quorin::make_closure<void()>([&initial, &rebuild_s] {
        const auto t0 = bench_clock::now();
        harness::harness_view(initial);
        rebuild_s += std::chrono::duration<double>(bench_clock::now() - t0).count();
    });
    quorin::RenderTarget target =
        quorin::create_render_target(int64_t(window_width), int64_t(window_height));
    quorin::RenderCaches caches;
    quorin::render_display_list(quorin::paint_window(host, 1.0), target, caches);  // warms up

    rebuild_s = 0;
    const FrameTimes t = time_frames(bs, host, target, caches, quorin::rgba32(255, 255, 255, 255));
    const double n = double(bs.iterations());
    bs.counters["rebuild_ms"] = 1e3 * rebuild_s / n;
    bs.counters["frame_ms"] = 1e3 * t.frame_s / n;
    bs.counters["paint_ms"] = 1e3 * (t.paint_s + t.play_s) / n;
    bs.counters["paint_window_ms"] = 1e3 * t.paint_s / n;
    bs.counters["render_ms"] = 1e3 * t.play_s / n;
    bs.counters["views"] = double(count_views(*host.window->root));
    bs.counters["commands"] = double(t.commands);
    bs.counters["elements"] = double(initial.results.mesh.soil.size());
}
BENCHMARK(BM_HarnessFrame)->Unit(benchmark::kMillisecond);

}  // namespace
