// The cost of one pointer move while drawing or dragging: snap_point and
// hit_corner over a document of 100 regions of 40 corners each (4 000 corners
// and sides), scanned linearly in document order. And the result bands of a
// mesh of about 10 000 elements under a smooth field, recorded, and recorded and
// played, in the usual and in the literal drawing. And the whole results layer,
// recorded and played: over the real run of `graded` (about 2 200 elements, its
// shear strain, deformed), and over the 10 000-element mesh with smooth
// synthetic fields, its bands, mesh, arrows and yielding marks: the first
// drawing of a picture that the window then keeps. And a pan step of that
// picture without the mesh, as the main window draws it: the picture recorded
// anew, drawn into its kept pixels and painted into the window.
//
// Everything is drawn at the size of the picture canvas in the main window at
// 1360 × 860 (889 × 761), and every play goes into a surface the benchmark
// keeps and clears before each iteration, as a window keeps its surface and
// clears it before each frame: a fresh bitmap each time would mostly time the
// system's zeroing of new pages.
#include <benchmark/benchmark.h>

#include <cmath>
#include <span>
#include <vector>

#include "app/analysis/prepare.h"
#include "app/analysis/run_analysis.h"
#include "app/doc/numbers.h"
#include "app/doc/shapes.h"
#include "app/examples/example_documents.h"
#include "app/state/picture_state.h"
#include "app/viewport/contour_bands.h"
#include "app/viewport/contour_levels.h"
#include "app/viewport/fitting.h"
#include "app/viewport/picture_frame.h"
#include "app/viewport/region_editing.h"
#include "app/viewport/results_layer.h"
#include "geo/mesh/generate_mesh.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/render/renderer.h"

namespace {

// The picture canvas of the main window at 1360 × 860, where its layout puts it.
constexpr double canvas_x = 471, canvas_y = 73, canvas_width = 889, canvas_height = 761.478;

// A 10 × 10 grid of regions, each a 40-gon of radius 4 m in a 10 m cell.
app::Document many_regions()
{
    app::Document doc;
    for (int64_t k = 0; k < 100; ++k) {
        const double cx = 10.0 * double(k % 10), cy = 10.0 * double(k / 10);
        app::Region r{.id = k + 1, .name = {}, .soil = 1, .points = {}, .size = {}};
        for (int c = 0; c < 40; ++c) {
            const double a = 2 * M_PI * c / 40;
            r.points.push(app::Point{app::format_number(cx + 4 * std::cos(a), 4),
                                     app::format_number(cy + 4 * std::sin(a), 4)});
        }
        doc.regions.push(r);
    }
    return doc;
}

constexpr app::ViewTransform view{1360, 860, 20, 45, 45};

void BM_SnapPoint(benchmark::State& state)
{
    const app::Document doc = many_regions();
    const app::PictureState picture;
    const quorin::Array<int64_t> exclude{55, 3};  // one corner dragged
    double x = 0;
    for (auto _ : state) {
        x = x > 95 ? 0 : x + 0.37;
        benchmark::DoNotOptimize(app::snap_point(doc, picture, view, x, 47.3, exclude));
    }
}
BENCHMARK(BM_SnapPoint)->Unit(benchmark::kMicrosecond);

void BM_HitCorner(benchmark::State& state)
{
    const app::Document doc = many_regions();
    const app::PictureState picture;
    double px = 0;
    for (auto _ : state) {
        px = px > 1360 ? 0 : px + 7.3;
        benchmark::DoNotOptimize(app::hit_corner(doc, picture, view, px, 430));
    }
}
BENCHMARK(BM_HitCorner)->Unit(benchmark::kMicrosecond);

// The homogeneous slope meshed finely (about 10 000 elements), made once for
// the bands and the results layer alike.
struct FineModel {
    app::Document doc;
    geo::BuiltModel built;
    geo::Mesh mesh;
};

const FineModel& fine_model()
{
    static const FineModel model = [] {
        FineModel m;
        m.doc = app::build_example(quorin::Str("homogeneous"));
        m.doc.size = quorin::Str("0.22");
        m.built = app::prepare_document(m.doc, app::Stage::model, geo::ProgressFn()).model.built;
        m.mesh = geo::generate_mesh(m.built).mesh;
        return m;
    }();
    return model;
}

// The fine mesh fitted into the canvas, with a smooth field of a few hills and
// hollows: its nodes on the canvas and their values.
struct BandScene {
    std::vector<double> x, y, v;
    std::vector<int64_t> tri;
    app::ContourLevels levels;
};

const BandScene& band_scene()
{
    static const BandScene scene = [] {
        const geo::Mesh& mesh = fine_model().mesh;
        app::PictureState picture;
        picture.width = canvas_width;
        picture.height = canvas_height;
        const app::ViewTransform view =
            app::fit_transform(picture, quorin::Array<double>{0, 0, 32, 10});
        BandScene s;
        for (int64_t i = 0; i < mesh.x.size(); ++i) {
            const double wx = mesh.x.at(i), wy = mesh.y.at(i);
            const app::CanvasPoint c = app::to_canvas(view, wx, wy);
            s.x.push_back(c.x);
            s.y.push_back(c.y);
            s.v.push_back(40 * std::sin(wx / 4) + 25 * std::cos(wy / 2.5) + 3 * wx);
        }
        s.tri.assign(mesh.tri.begin(), mesh.tri.end());
        s.levels = app::contour_levels(s.v, app::ResultField::sigma_x);
        return s;
    }();
    return scene;
}

// A surface kept between iterations and cleared before each play, as a window's.
struct KeptTarget {
    quorin::RenderTarget target;
    quorin::RenderCaches caches;
};

KeptTarget kept_target(int64_t width, int64_t height)
{
    return {quorin::create_render_target(width, height), {}};
}

constexpr quorin::Rgba32 window_white = 0xFFFFFFFF;

void play_into(const quorin::DisplayList& list, KeptTarget& kept)
{
    quorin::clear_render_target(kept.target, window_white);
    quorin::render_display_list(list, kept.target, kept.caches);
}

quorin::RecordedCanvas record_bands(const BandScene& s, app::BandDrawing drawing)
{
    return quorin::record_canvas(quorin::make_closure<void(double, double)>([&](double, double) {
                                     app::draw_contour_bands(s.v, s.x, s.y, s.tri,
                                                             int64_t(s.tri.size() / 6), s.levels,
                                                             drawing);
                                 }),
                                 canvas_width, canvas_height, false);
}

void bm_bands(benchmark::State& state, app::BandDrawing drawing, bool play)
{
    const BandScene& s = band_scene();
    KeptTarget kept = kept_target(int64_t(canvas_width), int64_t(std::ceil(canvas_height)));
    if (!kept.target.surface) {
        state.SkipWithError("no surface for the bands");
        return;
    }
    for (auto _ : state) {
        const quorin::RecordedCanvas r = record_bands(s, drawing);
        if (play)
            play_into(*r.list, kept);
        benchmark::DoNotOptimize(r.list->commands.data());
    }
    state.counters["elements"] = double(s.tri.size() / 6);
    state.counters["bands"] = double(s.levels.bands);
}

BENCHMARK_CAPTURE(bm_bands, record_fast, app::BandDrawing::fast, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_bands, record_literal, app::BandDrawing::literal, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_bands, record_and_play_fast, app::BandDrawing::fast, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_bands, record_and_play_literal, app::BandDrawing::literal, true)
    ->Unit(benchmark::kMillisecond);

// ---- The whole results layer ----

struct ResultsScene {
    app::Document doc;
    app::Results results;
    app::PictureState picture;
    app::ViewTransform view;
};

void fit_scene(ResultsScene& s)
{
    s.picture.width = canvas_width;
    s.picture.height = canvas_height;
    s.view = app::fit_transform(s.picture, app::model_extent(s.doc, app::region_polygons(s.doc)));
}

// `graded` as its real run leaves it, at failure, shear strain, deformed.
const ResultsScene& graded_scene()
{
    static const ResultsScene scene = [] {
        ResultsScene s;
        s.doc = app::build_example(quorin::Str("graded"));
        s.results = app::run_analysis(s.doc, geo::ProgressFn());
        s.picture.field = app::ResultField::shear_strain;
        s.picture.deformed = true;
        fit_scene(s);
        return s;
    }();
    return scene;
}

// The fine mesh with smooth synthetic displacements and shear strains, every
// fifth sampling point yielding, and the bands, the mesh, the arrows and the
// yielding marks on.
const ResultsScene& fine_scene()
{
    static const ResultsScene scene = [] {
        ResultsScene s;
        s.doc = fine_model().doc;
        app::Results& r = s.results;
        r.built = fine_model().built;
        r.mesh = fine_model().mesh;
        r.hasFem = true;
        const int64_t n = r.mesh.x.size(), m = r.mesh.soil.size();
        quorin::Array<double> u = quorin::Array<double>::with_capacity(2 * n);
        quorin::Array<double> strain = quorin::Array<double>::with_capacity(n);
        double max_move = 0;
        for (int64_t i = 0; i < n; ++i) {
            const double x = r.mesh.x.at(i), y = r.mesh.y.at(i);
            const double ux = -0.01 * std::exp(-((x - 16) * (x - 16) + (y - 8) * (y - 8)) / 30);
            const double uy = 0.5 * ux;
            u.push(ux);
            u.push(uy);
            max_move = std::fmax(max_move, std::sqrt(ux * ux + uy * uy));
            strain.push(2 + std::sin(x / 4) + std::cos(y / 2.5) + 0.05 * x);
        }
        quorin::Array<bool> yielding = quorin::Array<bool>::with_capacity(3 * m);
        for (int64_t k = 0; k < 3 * m; ++k)
            yielding.push(k % 5 == 0);
        r.stability.failure.u = u;
        r.stability.failure.maxMove = max_move;
        r.stability.failure.yielding = yielding;
        r.failure.strain = strain;
        s.picture.field = app::ResultField::shear_strain;
        s.picture.deformed = true;
        s.picture.mesh = true;
        s.picture.arrows = true;
        s.picture.yielding = true;
        fit_scene(s);
        return s;
    }();
    return scene;
}

void bm_results(benchmark::State& state, const ResultsScene& (*scene)(), bool play)
{
    const ResultsScene& s = scene();
    KeptTarget kept = kept_target(int64_t(canvas_width), int64_t(std::ceil(canvas_height)));
    if (!kept.target.surface) {
        state.SkipWithError("no surface for the results");
        return;
    }
    for (auto _ : state) {
        const quorin::RecordedCanvas r =
            quorin::record_canvas(quorin::make_closure<void(double, double)>([&](double, double) {
                                      app::draw_results(s.view, s.doc, s.results, s.picture);
                                  }),
                                  canvas_width, canvas_height, false);
        if (play)
            play_into(*r.list, kept);
        benchmark::DoNotOptimize(r.list->commands.data());
    }
    state.counters["elements"] = double(s.results.mesh.soil.size());
}

BENCHMARK_CAPTURE(bm_results, graded_record, graded_scene, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_results, graded_record_and_play, graded_scene, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_results, fine_record, fine_scene, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_results, fine_record_and_play, fine_scene, true)
    ->Unit(benchmark::kMillisecond);

// ---- A pan step of the main window's picture ----

// One step of a drag that pans the 10 000-element picture (mesh off), 3 px at
// a time to the right and back: the picture under the pointer recorded at the
// moved view, drawn into its pixels and painted into the window's surface
// inside the canvas's clip, as a frame of the window draws it. With the arrows
// and the yielding marks (about 5 000 and 6 000 small shapes), or as the
// picture starts out, the bands and the lines over them.
void BM_PanStep(benchmark::State& state, bool marks)
{
    ResultsScene s = fine_scene();
    s.picture.mesh = false;
    s.picture.arrows = marks;
    s.picture.yielding = marks;
    s.picture.width = canvas_width;
    s.picture.height = canvas_height;
    const quorin::Array<geo::RegionPolygon> polygons = app::region_polygons(s.doc);
    s.picture.fitRequested = true;
    const app::ViewTransform fitted =
        app::fit_transform(s.picture, app::model_extent(s.doc, polygons));
    s.picture.fitRequested = false;
    s.picture.scale = fitted.scale;
    s.picture.centreX = fitted.centreX;
    s.picture.centreY = fitted.centreY;
    KeptTarget window = kept_target(1360, 860);
    if (!window.target.surface) {
        state.SkipWithError("no surface for the window");
        return;
    }
    quorin::Path clip;
    quorin::add_rect(clip, canvas_x, canvas_y, canvas_width, canvas_height);
    int64_t step = 0;
    for (auto _ : state) {
        s.picture.centreX -= (step++ % 20 < 10 ? 3.0 : -3.0) / s.picture.scale;
        quorin::RecordedCanvas r = quorin::record_canvas(
            quorin::make_closure<void(double, double)>([&](double, double) {
                app::draw_picture_under_pointer(s.doc, polygons, s.picture, 1, s.results, true);
            }),
            canvas_width, canvas_height, false);
        quorin::ListRaster raster;
        raster.width = canvas_width;
        raster.height = canvas_height;
        r.list->raster = quorin::Box<quorin::ListRaster>(std::move(raster));
        quorin::DisplayList frame;
        quorin::push(frame,
                     quorin::PushLayer{quorin::Box<quorin::Path>{clip}, quorin::Affine{}, 1.0f});
        quorin::push(frame,
                     quorin::DrawList{r.list, quorin::affine_translation(canvas_x, canvas_y)});
        quorin::push(frame, quorin::PopLayer{});
        play_into(frame, window);
        benchmark::DoNotOptimize(r.list->commands.data());
    }
    state.counters["elements"] = double(s.results.mesh.soil.size());
}
BENCHMARK_CAPTURE(BM_PanStep, arrows_and_marks, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanStep, bands, false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
