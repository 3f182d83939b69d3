// The cost of one pointer move while drawing or dragging: snap_point and
// hit_corner over a document of 100 regions of 40 corners each (4 000 corners
// and sides), scanned linearly in document order. And the result bands of a
// mesh of about 10 000 elements under a smooth field, recorded, and recorded and
// played into an image of 1200 × 760, in the usual and in the literal drawing.
// And the whole results layer, recorded and played into 1200 × 760: over the
// real run of `graded` (about 2 200 elements, its shear strain, deformed), and
// over the 10 000-element mesh with smooth synthetic fields, its bands, mesh,
// arrows and yielding marks.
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
#include "app/viewport/region_editing.h"
#include "app/viewport/results_layer.h"
#include "geo/mesh/generate_mesh.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/render/renderer.h"

namespace {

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

// The fine mesh fitted into 1200 × 760, with a smooth field of a few hills and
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
        picture.width = 1200;
        picture.height = 760;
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

quorin::RecordedCanvas record_bands(const BandScene& s, app::BandDrawing drawing)
{
    return quorin::record_canvas(quorin::make_closure<void(double, double)>([&](double, double) {
                                     app::draw_contour_bands(s.v, s.x, s.y, s.tri,
                                                             int64_t(s.tri.size() / 6), s.levels,
                                                             drawing);
                                 }),
                                 1200, 760, false);
}

void bm_bands(benchmark::State& state, app::BandDrawing drawing, bool play)
{
    const BandScene& s = band_scene();
    size_t bytes = 0;
    for (auto _ : state) {
        const quorin::RecordedCanvas r = record_bands(s, drawing);
        if (play)
            bytes = quorin::render_to_bitmap(*r.list, 1200, 760, std::nullopt).size();
        benchmark::DoNotOptimize(r.list->commands.data());
    }
    if (play && bytes != 1200u * 760u * 4u)
        state.SkipWithError("the bands could not be rendered");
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
    s.picture.width = 1200;
    s.picture.height = 760;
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
    size_t bytes = 0;
    for (auto _ : state) {
        const quorin::RecordedCanvas r =
            quorin::record_canvas(quorin::make_closure<void(double, double)>([&](double, double) {
                                      app::draw_results(s.view, s.doc, s.results, s.picture);
                                  }),
                                  1200, 760, false);
        if (play)
            bytes = quorin::render_to_bitmap(*r.list, 1200, 760, std::nullopt).size();
        benchmark::DoNotOptimize(r.list->commands.data());
    }
    if (play && bytes != 1200u * 760u * 4u)
        state.SkipWithError("the results could not be rendered");
    state.counters["elements"] = double(s.results.mesh.soil.size());
}

BENCHMARK_CAPTURE(bm_results, graded_record, graded_scene, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_results, graded_record_and_play, graded_scene, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_results, fine_record, fine_scene, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_results, fine_record_and_play, fine_scene, true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
