// The results layer over real runs, each analysed once for the whole file:
// `homogeneous` and `dam` with both analyses, and `p-circle` with its strength
// reduction switched off (its given circle alone). The pictures are fitted into
// 1200 × 760 as the picture shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/analysis/run_analysis.h"
#include "app/doc/shapes.h"
#include "app/examples/example_documents.h"
#include "app/viewport/contour_colour.h"
#include "app/viewport/contour_levels.h"
#include "app/viewport/fitting.h"
#include "app/viewport/results_layer.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "tests/app/viewport/band_comparison.h"
#include "tests/app/viewport/expected_lines.h"

namespace app {
namespace {

using namespace expected;

struct AnalysedRun {
    Document doc;
    Results results;
};

AnalysedRun analysed(const char* id, bool run_fem)
{
    AnalysedRun r{build_example(quorin::Str(id)), {}};
    r.doc.runFem = run_fem;
    r.results = run_analysis(r.doc, geo::ProgressFn());
    return r;
}

const AnalysedRun& homogeneous()
{
    static const AnalysedRun run = analysed("homogeneous", true);
    return run;
}

const AnalysedRun& dam()
{
    static const AnalysedRun run = analysed("dam", true);
    return run;
}

const AnalysedRun& given_circle()
{
    static const AnalysedRun run = analysed("p-circle", false);
    return run;
}

Lines picture_of(const AnalysedRun& run, uint32_t field)
{
    PictureState picture;
    picture.width = 1200;
    picture.height = 760;
    picture.field = field;
    const ViewTransform view =
        fit_transform(picture, model_extent(run.doc, region_polygons(run.doc)));
    return drawn([&] { draw_results(view, run.doc, run.results, picture); }, 1200, 760);
}

// The fills at the start of the picture in colours of the field's bands, on the
// scale its levels choose: the bands come before any fill of the arrows, the
// circle or the legend.
size_t band_fills(const Lines& lines, const AnalysedRun& run, uint32_t field)
{
    const ContourLevels levels =
        contour_levels(result_field_values(run.results, field, true), field);
    std::set<std::string> colours;
    for (int64_t k = 0; k < levels.bands; ++k)
        colours.insert(
            colour_of(contour_colour((double(k) + 0.5) / double(levels.bands), levels.diverging)));
    size_t fills = 0;
    for (const std::string& l : lines_starting(lines, "fill ")) {
        if (!colours.count(l.substr(5, l.find(' ', 5) - 5)))
            break;
        ++fills;
    }
    return fills;
}

TEST(ResultsLayerRuns, HomogeneousShearStrainAndShearStress)
{
    const AnalysedRun& run = homogeneous();
    ASSERT_TRUE(run.results.problem.empty()) << std::string(run.results.problem.view());
    ASSERT_TRUE(run.results.hasFem);
    ASSERT_TRUE(run.results.hasLem);

    // One fill per band at most, on the sequential scale.
    const Lines strain = picture_of(run, ResultField::shear_strain);
    const ContourLevels levels =
        contour_levels(result_field_values(run.results, ResultField::shear_strain, true),
                       ResultField::shear_strain);
    ASSERT_FALSE(levels.diverging);
    const size_t strain_fills = band_fills(strain, run, ResultField::shear_strain);
    EXPECT_GT(strain_fills, 1u);
    EXPECT_LE(strain_fills, 24u);
    EXPECT_LE(strain_fills, size_t(levels.bands));
    const Lines titles = lines_starting(strain, "text \"Shear strain (%)\"");
    EXPECT_EQ(titles.size(), 1u);
    // The circle's label, from the run's own factor.
    EXPECT_EQ(lines_starting(
                  strain, "text \"Bishop " +
                              std::string(quorin::format_float(run.results.lem.bishop, 3).view()) +
                              "\"")
                  .size(),
              1u);

    // τxy: every band on the diverging scale.
    const Lines shear = picture_of(run, ResultField::tau_xy);
    const ContourLevels tau = contour_levels(
        result_field_values(run.results, ResultField::tau_xy, true), ResultField::tau_xy);
    ASSERT_TRUE(tau.diverging);
    EXPECT_GT(band_fills(shear, run, ResultField::tau_xy), 1u);
    EXPECT_EQ(lines_starting(shear, "text \"τxy (kPa)\"").size(), 1u);
}

TEST(ResultsLayerRuns, GivenCircleAlone)
{
    const AnalysedRun& run = given_circle();
    ASSERT_TRUE(run.results.problem.empty()) << std::string(run.results.problem.view());
    ASSERT_FALSE(run.results.hasFem);
    ASSERT_TRUE(run.results.hasLem);
    // Without the finite elements shear strain paints by soil, with no legend.
    const Lines lines = picture_of(run, ResultField::shear_strain);
    EXPECT_EQ(lines_starting(lines, "text \"Shear strain").size(), 0u);
    const Lines labels = lines_starting(lines, "text \"Bishop ");
    ASSERT_EQ(labels.size(), 1u);
    const double bishop = std::stod(labels[0].substr(13));
    EXPECT_NEAR(bishop, 2.081, 0.002);  // the published figure, to its third decimal
}

// The run's field on the canvas of 1200 × 760, as the results layer places the
// nodes: at failure, displaced by the picture's factor (4 % of the model's size
// for the largest movement) when `deformed`.
testing_support::ScreenMesh run_on_screen(const AnalysedRun& run, uint32_t field, bool deformed)
{
    PictureState picture;
    picture.width = 1200;
    picture.height = 760;
    const ViewTransform view =
        fit_transform(picture, model_extent(run.doc, region_polygons(run.doc)));
    const geo::TrialRun& trial = run.results.stability.failure;
    double g = 0;
    if (deformed && trial.maxMove > 0) {
        const quorin::Array<double> box = geo::bounding_box(run.results.built.regions);
        const double size = std::fmax(box.at(2) - box.at(0), box.at(3) - box.at(1));
        g = size * 0.04 / trial.maxMove;
    }
    const geo::Mesh& mesh = run.results.mesh;
    testing_support::ScreenMesh s;
    for (int64_t i = 0; i < mesh.x.size(); ++i) {
        const double dx = g != 0 ? g * trial.u.at(2 * i) : 0,
                     dy = g != 0 ? g * trial.u.at(2 * i + 1) : 0;
        const CanvasPoint p = to_canvas(view, mesh.x.at(i) + dx, mesh.y.at(i) + dy);
        s.x.push_back(p.x);
        s.y.push_back(p.y);
    }
    const std::span<const double> values = result_field_values(run.results, field, true);
    s.v.assign(values.begin(), values.end());
    s.tri.assign(mesh.tri.begin(), mesh.tri.end());
    s.edges.assign(mesh.edges.begin(), mesh.edges.end());
    return s;
}

// The merged bands paint what the literal ones paint, within 3 of 255 away
// from the ground's outer edges, over the examples' own fields, undisplaced and
// displaced, at the screen's scale and at the picture export's.
TEST(ResultsLayerRuns, MergedBandsPaintWhatLiteralBandsPaint)
{
    using namespace ResultField;
    struct Case {
        const char* what;
        const AnalysedRun& (*run)();
        uint32_t field;
    } const cases[] = {
        {"homogeneous, displacement", homogeneous, displacement},
        {"homogeneous, shear strain", homogeneous, shear_strain},
        {"homogeneous, σ′y", homogeneous, sigma_y},
        {"homogeneous, τxy", homogeneous, tau_xy},
        {"dam, shear strain", dam, shear_strain},
        {"dam, p′", dam, p},
        {"dam, pore pressure", dam, pore_pressure},
        {"dam, total head", dam, total_head},
    };
    for (const Case& c : cases) {
        const AnalysedRun& run = c.run();
        ASSERT_TRUE(run.results.problem.empty()) << std::string(run.results.problem.view());
        for (const bool deformed : {false, true}) {
            const testing_support::ScreenMesh s = run_on_screen(run, c.field, deformed);
            ASSERT_EQ(s.v.size(), s.x.size()) << c.what;
            const ContourLevels levels = contour_levels(s.v, c.field);
            for (const double scale : {1.0, 2.0}) {
                SCOPED_TRACE(std::string(c.what) + (deformed ? ", displaced" : "") + ", at scale " +
                             std::to_string(scale));
                const testing_support::Difference d =
                    testing_support::compare_forms(s, levels, 1200, 760, scale);
                EXPECT_GT(d.painted, int64_t(100000 * scale * scale));
                testing_support::expect_like_literal(d, scale);
            }
        }
    }
}

// The arrows and yielding marks of the homogeneous slope at failure (over its
// shear strain, displaced), which the renderer paints through masks of their
// coverage, against the same fills as cairo draws them (each given a curved
// subpath of no area far outside the picture, which leaves it to cairo): at the
// screen's scales and the export's, and moved by a fraction of a pixel, they
// are the same picture but for a few levels of the antialiased edges.
TEST(ResultsLayerRuns, ArrowsAndMarksPaintAsCairoFillsThem)
{
    const AnalysedRun& run = homogeneous();
    ASSERT_TRUE(run.results.problem.empty()) << std::string(run.results.problem.view());
    PictureState picture;
    picture.width = 1200;
    picture.height = 760;
    picture.field = ResultField::shear_strain;
    picture.arrows = true;
    picture.yielding = true;
    const ViewTransform view =
        fit_transform(picture, model_extent(run.doc, region_polygons(run.doc)));
    const quorin::RecordedCanvas recorded =
        quorin::record_canvas(quorin::make_closure<void(double, double)>([&](double, double) {
                                  draw_results(view, run.doc, run.results, picture);
                              }),
                              1200, 760, false);
    quorin::DisplayList cairos;
    int64_t shapes = 0;
    for (const quorin::DrawCommand& c : recorded.list->commands) {
        const auto* f = std::get_if<quorin::FillPath>(&c);
        if (f == nullptr) {
            quorin::push(cairos, c);
            continue;
        }
        quorin::FillPath g = *f;
        const int64_t subpaths =
            std::count(g.path.verbs.begin(), g.path.verbs.end(), quorin::PathVerb::move_to);
        if (subpaths >= 8)
            shapes += subpaths;
        quorin::move_to(g.path, {-5000, -5000});
        quorin::curve_to(g.path, {-5000, -5000}, {-4999, -5000}, {-5000, -4999});
        quorin::push(cairos, g);
    }
    EXPECT_GT(shapes, 1000);  // the arrows' shafts and heads and the marks, in batches
    const quorin::Box<quorin::DisplayList> cairo_list(std::move(cairos));
    for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE("at scale " + std::to_string(scale));
        const quorin::Affine placed{scale, 0, 0, scale, 0.3, 0.6};
        const int64_t w = int64_t(std::ceil(1200 * scale)), h = int64_t(std::ceil(760 * scale));
        const auto render = [&](const quorin::Box<quorin::DisplayList>& list) {
            quorin::DisplayList top;
            quorin::push(top, quorin::DrawList{list, placed});
            return quorin::render_to_bitmap(top, w, h, 0xFFFFFFFF);
        };
        const std::vector<uint8_t> masked = render(recorded.list), drawn = render(cairo_list);
        ASSERT_EQ(masked.size(), drawn.size());
        int largest = 0;
        double sum = 0;
        for (size_t i = 0; i < masked.size(); ++i) {
            const int d = std::abs(int(masked[i]) - int(drawn[i]));
            largest = std::max(largest, d);
            sum += d;
        }
        EXPECT_LE(largest, 24);
        EXPECT_LE(sum / double(masked.size()), 0.02);
    }
}

}  // namespace
}  // namespace app
