// Frames of clivo's main window at 1360 x 860 as the host runs them, with real
// text through Pango and the pinned fonts of tests/fonts.conf, and warm caches.
// Each iteration sends the pointer event, runs the frame (the view function,
// the layout), paints the window into a display list and plays the list into a
// window-sized surface at scale 1 that the benchmark keeps, as the event loop
// presents a frame.
//
// BM_AppFrame: the pointer moving over the picture with the results of
// `graded` (run once, directly, in the set-up) on the Results side: the
// readout follows the pointer, the picture is painted from its kept pixels.
// BM_AppFrame10k: the same over a run of about 10 000 elements (the
// homogeneous slope meshed at 0.22 m, with smooth made-up fields).
// BM_AppDragFrame: a corner of `graded` dragged on the Model side, 1 px a
// frame, there and back: the document changes every frame, so the picture is
// drawn anew each time.
// BM_LongOutlineFrame: the Model side's Geometry tab over a region whose ground
// line is a survey of 400 or 40 000 corners (the argument), selected, so that
// its corner table is the tab's list; nothing moves between frames. It also
// reports the views of the tree, whose count must not grow with the outline.
// BM_LongNameOpen: `graded` opened on the Model side with its first soil and
// region selected and named by one word of 5 000 or 50 000 characters (the
// first argument), on the Geometry tab (0: the region's name field, the soil's
// name in its picker and over the corners) or the Soils tab (1: the soil list):
// the first two frames, from a fresh host. BM_LongNameKey: on the Geometry
// tab, one character typed at the end of the region's name in its field, a
// frame each.
//
// Each reports the whole frame and, apart, rebuild_ms (the view function
// declaring the tree), layout_ms (the rest of run_frame: layout and upkeep),
// paint_ms (paint_window: its clean frame and the painting into the list) and
// play_ms (the list played into the surface). The goal is a whole frame of at
// most 4 ms; over the long outline, under 16 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>

#include "app/analysis/prepare.h"
#include "app/analysis/run_analysis.h"
#include "app/doc/shapes.h"
#include "app/examples/example_documents.h"
#include "app/main/app_view.h"
#include "app/main/documents.h"
#include "app/viewport/fitting.h"
#include "bench/frame_timing.h"
#include "geo/mesh/generate_mesh.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/frame/window_paint.h"
#include "quorin-runtime/ui/app/keys/key_routing.h"
#include "quorin-runtime/ui/app/pointer/pointer_input.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/view/view_builder.h"
#include "quorin-runtime/ui/view/view_state.h"

namespace {

using bench_clock = std::chrono::steady_clock;

double seconds_since(bench_clock::time_point t0)
{
    return std::chrono::duration<double>(bench_clock::now() - t0).count();
}

// graded loaded and analysed, Results shown.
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

// The homogeneous slope meshed at 0.22 m (about 10 000 elements), shown as the
// results of a run with smooth made-up displacements and shear strains.
app::AppState fine_state()
{
    app::AppState s = app::first_pass_state();
    app::Document doc = app::build_example(quorin::Str("homogeneous"));
    doc.size = quorin::Str("0.22");
    app::load_document(s, doc, quorin::Str());
    app::Results& r = s.results;
    r.built = app::prepare_document(doc, app::Stage::model, geo::ProgressFn()).model.built;
    r.mesh = geo::generate_mesh(r.built).mesh;
    r.done = true;
    r.hasFem = true;
    const int64_t n = r.mesh.x.size();
    quorin::Array<double> u = quorin::Array<double>::with_capacity(2 * n);
    quorin::Array<double> strain = quorin::Array<double>::with_capacity(n);
    double max_move = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double x = r.mesh.x.at(i), y = r.mesh.y.at(i);
        const double ux = -0.01 * std::exp(-((x - 16) * (x - 16) + (y - 8) * (y - 8)) / 30);
        u.push(ux);
        u.push(0.5 * ux);
        max_move = std::fmax(max_move, std::fabs(ux) * std::sqrt(1.25));
        strain.push(2 + std::sin(x / 4) + std::cos(y / 2.5) + 0.05 * x);
    }
    r.stability.failure.u = u;
    r.stability.failure.maxMove = max_move;
    r.failure.strain = strain;
    s.analysedDoc = doc;
    s.sideTab = app::SideTab::results;
    return s;
}

// graded on the Model side.
app::AppState graded_model_state()
{
    app::AppState s = graded_state();
    s.sideTab = app::SideTab::model;
    return s;
}

// The corners of the long outline's region, set by its benchmark.
int64_t outline_corners = 0;

quorin::Str number(double v)
{
    return quorin::str_interpolate({quorin::interp_float(v)});
}

// The homogeneous slope's region replaced by one of outline_corners corners: a
// surveyed ground line from x 0 to 400 m over a flat base at y 0, the line
// rising 20 m with a metre of roughness; the region selected on the Model side.
app::AppState long_outline_state()
{
    app::AppState s = app::first_pass_state();
    app::Document doc = app::build_example(quorin::Str("homogeneous"));
    app::Region& region = doc.regions.mut(0);
    quorin::Array<app::Point> points;
    const int64_t surveyed = outline_corners - 2;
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

// The characters of the long name, set by its benchmarks.
int64_t name_length = 0;
uint32_t name_tab = app::ModelTab::geometry;

// graded on the Model side, its first soil and region named by one long word
// (no blank, so nothing can wrap it at a word).
app::AppState long_name_state()
{
    app::AppState s = app::first_pass_state();
    app::Document doc = app::build_example(quorin::Str("graded"));
    std::string name;
    while (int64_t(name.size()) < name_length)
        name += "Clayeysiltwithgravel";
    name.resize(size_t(name_length));
    doc.soils.mut(0).name = quorin::Str(name);
    doc.regions.mut(0).name = quorin::Str(name);
    app::load_document(s, doc, quorin::Str());
    s.picture.modelTab = name_tab;
    s.picture.region = doc.regions.at(0).id;
    s.picture.soil = doc.soils.at(0).id;
    return s;
}

// The state the window's view function starts from, set before each benchmark.
app::AppState (*start_state)() = graded_state;

app::AppState first_pass()
{
    return start_state();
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

// The picture canvas: the largest Canvas of the tree.
void find_picture_canvas(const quorin::ViewNode& node, quorin::Rect& largest)
{
    if (std::holds_alternative<quorin::CanvasPayload>(node.payload) &&
        node.bounds.width * node.bounds.height > largest.width * largest.height)
        largest = node.bounds;
    for (const quorin::ViewNode& child : quorin::visible_children(node))
        find_picture_canvas(child, largest);
}

size_t count_views(const quorin::ViewNode& n)
{
    size_t total = 1;
    for (const quorin::ViewNode& c : n.children)
        total += count_views(c);
    return total;
}

struct Window {
    quorin::HostState host;
    quorin::RenderTarget target = quorin::create_render_target(1360, 860);
    quorin::RenderCaches caches;
    quorin::Rect canvas;  // the picture canvas's bounds in the window

    explicit Window(app::AppState (*state)())
    {
        // The view states of the thread outlive a host: the last benchmark's
        // AppState would be taken up again.
        quorin::clear_view_states();
        start_state = state;
        host.window_size = {1360.0, 860.0};
        host.view_function = quorin::make_closure<void()>(timed_view);
        // Warm caches: two whole frames, so the canvas has its size and the fit.
        for (int i = 0; i < 2; ++i) {
            host.dirty = true;
            quorin::render_display_list(quorin::paint_window(host, 1.0), target, caches);
        }
        find_picture_canvas(*host.window->root, canvas);
    }
};

void report(benchmark::State& bs, const FrameTimes& t)
{
    const double n = double(bs.iterations());
    bs.counters["rebuild_ms"] = 1e3 * rebuild_s / n;
    bs.counters["layout_ms"] = 1e3 * (t.frame_s - rebuild_s) / n;
    bs.counters["paint_ms"] = 1e3 * t.paint_s / n;
    bs.counters["play_ms"] = 1e3 * t.play_s / n;
    bs.counters["commands"] = double(t.commands);
}

// The pointer moving over the middle of the picture, 1 px a frame, there and back.
void hover_frames(benchmark::State& bs, app::AppState (*state)())
{
    if (!state().results.done || !state().results.problem.empty()) {
        bs.SkipWithError("the run didn't finish");
        return;
    }
    Window w(state);
    const double x = w.canvas.x + w.canvas.width / 2, y = w.canvas.y + w.canvas.height / 2;
    int64_t step = 0;
    rebuild_s = 0;
    const FrameTimes t = time_frames(bs, w.host, w.target, w.caches, window_background, [&] {
        quorin::handle_pointer_moved(w.host, x + double(step++ % 40 < 20 ? 1 : -1), y);
    });
    report(bs, t);
}

void BM_AppFrame(benchmark::State& bs)
{
    hover_frames(bs, graded_state);
}
BENCHMARK(BM_AppFrame)->Unit(benchmark::kMillisecond);

void BM_AppFrame10k(benchmark::State& bs)
{
    hover_frames(bs, fine_state);
}
BENCHMARK(BM_AppFrame10k)->Unit(benchmark::kMillisecond);

// A corner of graded's first region pressed and dragged 1 px a frame, 10 px
// out and back, as long as the benchmark runs.
void BM_AppDragFrame(benchmark::State& bs)
{
    Window w(graded_model_state);
    const app::Document doc = app::build_example(quorin::Str("graded"));
    app::PictureState picture;  // fitted, as after loading the document
    picture.width = w.canvas.width;
    picture.height = w.canvas.height;
    const app::ViewTransform view =
        app::fit_transform(picture, app::model_extent(doc, app::region_polygons(doc)));
    const app::Point& corner = doc.regions.at(0).points.at(2);
    const app::CanvasPoint c = app::to_canvas(view, std::stod(std::string(corner.x.view())),
                                              std::stod(std::string(corner.y.view())));
    const double x = w.canvas.x + c.x, y = w.canvas.y + c.y;
    quorin::handle_pointer_moved(w.host, x, y);
    quorin::handle_pointer_button(w.host, 0, true);
    int64_t step = 0;
    rebuild_s = 0;
    const FrameTimes t = time_frames(bs, w.host, w.target, w.caches, window_background, [&] {
        const int64_t k = step++ % 20;
        quorin::handle_pointer_moved(w.host, x + double(k < 10 ? k + 1 : 19 - k), y);
    });
    quorin::handle_pointer_button(w.host, 0, false);
    report(bs, t);
}
BENCHMARK(BM_AppDragFrame)->Unit(benchmark::kMillisecond);

void BM_LongOutlineFrame(benchmark::State& bs)
{
    outline_corners = bs.range(0);
    Window w(long_outline_state);
    rebuild_s = 0;
    const FrameTimes t = time_frames(bs, w.host, w.target, w.caches, window_background);
    report(bs, t);
    bs.counters["views"] = double(count_views(*w.host.window->root));
}
BENCHMARK(BM_LongOutlineFrame)->Arg(400)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_LongNameOpen(benchmark::State& bs)
{
    name_length = bs.range(0);
    name_tab = uint32_t(bs.range(1));
    for (auto _ : bs) {
        Window w(long_name_state);
        benchmark::DoNotOptimize(w.canvas);
    }
}
BENCHMARK(BM_LongNameOpen)->ArgsProduct({{5000, 50000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The TextField whose bound text is `length` bytes long, first in tree order.
const quorin::ViewNode* field_of_length(const quorin::ViewNode& node, int64_t length)
{
    if (const auto* field = std::get_if<quorin::TextFieldPayload>(&node.payload))
        if (const quorin::Str* text = field->text(); text && text->size() == length)
            return &node;
    for (const quorin::ViewNode& child : quorin::visible_children(node))
        if (const quorin::ViewNode* found = field_of_length(child, length))
            return found;
    return nullptr;
}

void BM_LongNameKey(benchmark::State& bs)
{
    name_length = bs.range(0);
    name_tab = app::ModelTab::geometry;
    Window w(long_name_state);
    const quorin::ViewNode* field = field_of_length(*w.host.window->root, name_length);
    if (!field) {
        bs.SkipWithError("no field holds the name");
        return;
    }
    const quorin::Rect r = field->bounds;
    quorin::handle_pointer_moved(w.host, r.x + r.width / 2, r.y + r.height / 2);
    quorin::handle_pointer_button(w.host, 0, true);
    quorin::handle_pointer_button(w.host, 0, false);
    quorin::route_key(w.host, "end", "", {}, false);
    rebuild_s = 0;
    const FrameTimes t = time_frames(bs, w.host, w.target, w.caches, window_background,
                                     [&] { quorin::insert_text(w.host, quorin::Str("x")); });
    report(bs, t);
}
BENCHMARK(BM_LongNameKey)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
