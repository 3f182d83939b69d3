// One frame of clivo's main window at 1360 x 860 on the Model side with the
// Geometry tab over a region of 40 000 corners (a surveyed profile), selected,
// so that its corner table is the tab's list; real text through Pango and the
// pinned fonts of tests/fonts.conf, warm caches. Each iteration marks the host
// dirty, so that the view function runs, then paints the window and plays the
// list, as the event loop presents a frame (bench/frame_timing.h).
//
// BM_LongOutlineFrame reports the whole frame and, apart, rebuild_ms (the view
// function declaring the tree), layout_ms (the rest of run_frame), paint_ms
// and play_ms, and the views of the tree. The goal is a frame under 16 ms, and
// a count of views that doesn't grow with the outline (the `corners` argument).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "app/examples/example_documents.h"
#include "app/main/app_view.h"
#include "app/main/documents.h"
#include "bench/frame_timing.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/frame/window_paint.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/view/view_state.h"

namespace {

using bench_clock = std::chrono::steady_clock;

quorin::Str number(double v)
{
    return quorin::str_interpolate({quorin::interp_float(v)});
}

// A slope of `corners` corners: a surveyed ground line from x 0 to 400 m over
// a flat base at y 0, the line rising 20 m with a metre of roughness.
app::AppState long_outline_state(int64_t corners)
{
    app::AppState s = app::first_pass_state();
    app::Document doc = app::build_example(quorin::Str("homogeneous"));
    app::Region& region = doc.regions.mut(0);
    quorin::Array<app::Point> points;
    const int64_t surveyed = corners - 2;
    for (int64_t i = 0; i < surveyed; ++i) {
        const double x = 400.0 * double(i) / double(surveyed - 1);
        const double y = 5.0 + 20.0 * x / 400.0 + std::sin(double(i) * 0.37);
        points.push(
            app::Point{number(std::round(x * 1000) / 1000), number(std::round(y * 1000) / 1000)});
    }
    points.push(app::Point{quorin::Str("400"), quorin::Str("0")});
    points.push(app::Point{quorin::Str("0"), quorin::Str("0")});
    region.points = points;
    app::load_document(s, doc, quorin::Str());
    s.picture.region = region.id;
    return s;
}

int64_t g_corners = 0;

app::AppState first_pass()
{
    return long_outline_state(g_corners);
}

double rebuild_s = 0;

void timed_view()
{
    const auto t0 = bench_clock::now();
    app::main_window(first_pass);
    rebuild_s += std::chrono::duration<double>(bench_clock::now() - t0).count();
}

size_t count_views(const quorin::ViewNode& n)
{
    size_t total = 1;
    for (const quorin::ViewNode& c : n.children)
        total += count_views(c);
    return total;
}

void BM_LongOutlineFrame(benchmark::State& bs)
{
    // A new state record: the window's AppState is the view state of the
    // thread, which the run of another size made.
    quorin::clear_view_states();
    g_corners = bs.range(0);
    quorin::HostState host;
    host.window_size = {1360.0, 860.0};
    host.view_function = quorin::make_closure<void()>(timed_view);
    quorin::RenderTarget target = quorin::create_render_target(1360, 860);
    quorin::RenderCaches caches;
    for (int i = 0; i < 2; ++i) {
        host.dirty = true;
        quorin::render_display_list(quorin::paint_window(host, 1.0), target, caches);
    }

    rebuild_s = 0;
    const FrameTimes t = time_frames(bs, host, target, caches, 0xFFFFFFFF);
    const double n = double(bs.iterations());
    bs.counters["rebuild_ms"] = 1e3 * rebuild_s / n;
    bs.counters["layout_ms"] = 1e3 * (t.frame_s - rebuild_s) / n;
    bs.counters["paint_ms"] = 1e3 * t.paint_s / n;
    bs.counters["play_ms"] = 1e3 * t.play_s / n;
    bs.counters["views"] = double(count_views(*host.window->root));
}
BENCHMARK(BM_LongOutlineFrame)->Arg(400)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
