// Recording one canvas polyline of 1 000 000 points on an 800 × 600 drawing and
// stroking it, as a dense contour or a long chart line gives:
// - inside: a random walk of steps up to 1.5 px, kept within 50 px of the drawing,
//   so that the points are mapped and thinned and most of them kept;
// - outside: a curve that sweeps a million pixels on each side and crosses the
//   drawing now and then, so that the guard-band clipping runs over every point
//   and keeps a few hundred.
// Each is recorded open and closed. The time covers the whole recording: the
// scratch buffers grow on the first polyline of each recording, and the stroke
// takes the path over, as the canvas does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <variant>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/canvas/canvas.h"

#include "bench/fixed_random.h"

namespace {

using namespace quorin;

constexpr int64_t point_count = 1'000'000;
constexpr double width = 800.0, height = 600.0;

Array<double> inside_points()
{
    Lcg r;
    Array<double> xy = Array<double>::with_capacity(2 * point_count);
    double x = width / 2, y = height / 2;
    for (int64_t i = 0; i < point_count; ++i) {
        x += (r.next() - 0.5) * 3.0;
        y += (r.next() - 0.5) * 3.0;
        // Turned back 50 px outside the drawing.
        if (x < -50 || x > width + 50)
            x = std::fmin(std::fmax(x, -50.0), width + 50);
        if (y < -50 || y > height + 50)
            y = std::fmin(std::fmax(y, -50.0), height + 50);
        xy.push(x);
        xy.push(y);
    }
    return xy;
}

// A rose of seven petals a million pixels long, centred on the drawing: each
// petal leaves the drawing and comes back through it, about 34 px a step.
Array<double> outside_points()
{
    Array<double> xy = Array<double>::with_capacity(2 * point_count);
    for (int64_t i = 0; i < point_count; ++i) {
        const double t = 2.0 * std::numbers::pi * double(i) / double(point_count);
        const double r = 1e6 * std::cos(7.0 * t);
        xy.push(width / 2 + r * std::cos(t));
        xy.push(height / 2 + r * std::sin(t));
    }
    return xy;
}

void record_polyline(benchmark::State& state, const Array<double>& points)
{
    const bool closed = state.range(0) != 0;
    const CanvasDraw draw = make_closure<void(double, double)>([&points, closed](double, double) {
        canvas_polyline(points, closed);
        canvas_stroke_path(ThemeColour{7, std::nullopt}, 1.0, {});
    });
    size_t elements = 0;
    for (auto _ : state) {
        RecordedCanvas r = record_canvas(draw, width, height, false);
        const auto& commands = r.list->commands;
        elements = commands.empty() ? 0 : std::get<StrokePath>(commands[0]).path.verbs.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["elements"] = double(elements);
    state.SetItemsProcessed(state.iterations() * point_count);
}

void BM_CanvasPolylineInside(benchmark::State& state)
{
    static const Array<double> points = inside_points();
    record_polyline(state, points);
}
BENCHMARK(BM_CanvasPolylineInside)
    ->ArgName("closed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_CanvasPolylineFarOutside(benchmark::State& state)
{
    static const Array<double> points = outside_points();
    record_polyline(state, points);
}
BENCHMARK(BM_CanvasPolylineFarOutside)
    ->ArgName("closed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
