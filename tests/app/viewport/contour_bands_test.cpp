// The result bands: their colour scales, levels, clipping, the bands drawn over
// a mesh (read from their recordings, and as pixels where only the picture can
// show the fault), and the legend. Text is laid out by the fake shaper: a
// character is half the size wide and a line 1.2 times the size high.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/analysis/prepare.h"
#include "app/examples/example_documents.h"
#include "app/state/picture_state.h"
#include "app/viewport/contour_bands.h"
#include "app/viewport/contour_colour.h"
#include "app/viewport/contour_legend.h"
#include "app/viewport/contour_levels.h"
#include "app/viewport/view_transform.h"
#include "geo/mesh/generate_mesh.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/rgba32.h"
#include "quorin-runtime/ui/theme.h"
#include "tests/app/viewport/band_comparison.h"
#include "tests/app/viewport/expected_lines.h"

namespace app {
namespace {

using expected::colour_of;
using expected::drawn;
using expected::Lines;
using expected::recorded;
using quorin::Array;
using quorin::Str;
using testing_support::bands_of;
using testing_support::compare_forms;
using testing_support::Difference;
using testing_support::ScreenMesh;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

class ContourBands : public ::testing::Test {
  protected:
    quorin::FakeShaperScope fake_;
};

std::string rgb_text(const quorin::ThemeColour& c)
{
    return std::to_string(c.record->red) + "," + std::to_string(c.record->green) + "," +
           std::to_string(c.record->blue);
}

template <class T> std::span<const T> all(const std::vector<T>& v)
{
    return {v.data(), v.size()};
}

// ---- Colour scales ----

TEST_F(ContourBands, ColourScalesInterpolateAndTruncate)
{
    struct Case {
        double t;
        bool diverging;
        const char* rgb;
    } const cases[] = {
        {0.05, false, "190,217,248"}, {0.95, false, "16,61,119"},   {0.5, false, "57,135,229"},
        {0.05, true, "33,95,173"},    {0.95, true, "171,68,29"},    {0.5, true, "240,239,236"},
        {0.0, false, "205,226,251"},  {1.0, false, "13,54,107"},    {0.0, true, "24,79,149"},
        {1.0, true, "150,55,20"},     {-0.5, false, "205,226,251"}, {1.5, false, "13,54,107"},
        {-0.5, true, "24,79,149"},    {1.5, true, "150,55,20"},     {nan, false, "205,226,251"},
        {nan, true, "24,79,149"},     {-inf, false, "205,226,251"}, {inf, true, "150,55,20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + (c.diverging ? " diverging" : " sequential"));
        const quorin::ThemeColour colour = contour_colour(c.t, c.diverging);
        EXPECT_EQ(colour.tag, quorin::colour_tag_rgb);
        EXPECT_EQ(rgb_text(colour), c.rgb);
    }
    const char* eight[] = {"36,100,179",  "69,142,230",  "145,189,242", "209,223,239",
                           "240,213,196", "237,161,120", "224,108,60",  "177,71,31"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(rgb_text(contour_colour((k + 0.5) / 8, true)), eight[k]) << "band " << k;
}

// ---- Levels and legend labels ----

// The legend's labels, bottom up: every text after the title.
std::vector<std::string> legend_labels(const ContourLevels& levels)
{
    std::vector<std::string> labels;
    for (const std::string& line :
         lines_starting(drawn([&] { draw_legend(levels, "T"_s, 800); }), "text \"")) {
        const size_t end = line.find('"', 6);
        labels.push_back(line.substr(6, end - 6));
    }
    labels.erase(labels.begin());  // the title
    return labels;
}

TEST_F(ContourBands, LevelsAreRoundAndCoverTheFiniteValues)
{
    using namespace ResultField;
    struct Case {
        const char* what;
        uint32_t field;
        std::vector<double> values;
        double step, lo, hi;
        int64_t bands, decimals;
        std::vector<std::string> labels;
    } const cases[] = {
        {"displacement from 0 to 12.3",
         displacement,
         {12.3, 0.0, 5.0},
         2,
         0,
         14,
         7,
         0,
         {"0", "4", "8", "12"}},
        {"a flat σ′x field gets 1 % of its value",
         sigma_x,
         {5, 5, 5},
         0.005,
         5,
         5.05,
         10,
         3,
         {"5.000", "5.010", "5.020", "5.030", "5.040", "5.050"}},
        {"no displacement at all",
         displacement,
         {0, 0},
         1e-7,
         0,
         1e-6,
         10,
         6,
         {"0.000000", "0.000000", "0.000000", "0.000001", "0.000001", "0.000001"}},
        {"τxy is symmetric about 0",
         tau_xy,
         {-30, 80},
         20,
         -80,
         80,
         8,
         0,
         {"-80", "-40", "0", "40", "80"}},
        {"σ′y keeps its negative lower end and 0 as its top",
         sigma_y,
         {-250, -20},
         50,
         -250,
         0,
         5,
         0,
         {"-250", "-150", "-50"}},
        {"NaN and infinite values are ignored",
         sigma_x,
         {1, nan, inf, 3},
         0.2,
         1,
         3,
         10,
         1,
         {"1.0", "1.4", "1.8", "2.2", "2.6", "3.0"}},
        {"no finite value: 0 … 1e-6",
         sigma_x,
         {nan, -inf},
         1e-7,
         0,
         1e-6,
         10,
         6,
         {"0.000000", "0.000000", "0.000000", "0.000001", "0.000001", "0.000001"}},
        {"q starts at 0 whatever its smallest value",
         q,
         {30, 47},
         5,
         0,
         50,
         10,
         0,
         {"0", "10", "20", "30", "40", "50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContourLevels l = contour_levels(all(c.values), c.field);
        const double tolerance = 1e-9 * c.step;  // a few ulps of the products
        EXPECT_NEAR(l.step, c.step, tolerance);
        EXPECT_NEAR(l.lo, c.lo, tolerance);
        EXPECT_NEAR(l.hi, c.hi, tolerance);
        EXPECT_EQ(l.bands, c.bands);
        EXPECT_NEAR(l.width, c.step, tolerance);
        EXPECT_EQ(label_decimals(l), c.decimals);
        EXPECT_EQ(l.diverging, c.field == tau_xy);
        EXPECT_EQ(legend_labels(l), c.labels);
        // The outer bands reach out to ±1e30; inner limits are shared.
        EXPECT_EQ(band_lower(l, 0), -1e30);
        EXPECT_EQ(band_upper(l, l.bands - 1), 1e30);
        for (int64_t k = 1; k < l.bands; ++k)
            EXPECT_EQ(band_upper(l, k - 1), band_lower(l, k));
    }
}

TEST_F(ContourBands, BandCountAndDecimalsStayInRangeForAnyNumbers)
{
    // Near the largest double the range has no finite step: one band, whose
    // limits are ±1e30, and labels whose decimals are held at 0.
    const std::vector<double> huge{-1.7e308, 1.7e308};
    const ContourLevels l = contour_levels(all(huge), ResultField::sigma_x);
    EXPECT_EQ(l.bands, 1);
    EXPECT_EQ(band_lower(l, 0), -1e30);
    EXPECT_EQ(band_upper(l, 0), 1e30);
    EXPECT_EQ(label_decimals(l), 0);
    EXPECT_EQ(label_decimals(ContourLevels{.width = 1e-300}), 6);
    EXPECT_EQ(label_decimals(ContourLevels{.width = 0}), 6);
    EXPECT_EQ(label_decimals(ContourLevels{.width = inf}), 0);
}

// ---- Clipping ----

std::string triples(const Array<double>& p)
{
    std::string out;
    for (int64_t i = 0; i + 2 < p.size(); i += 3)
        out += (i ? " " : "") + recording_point(p.at(i), p.at(i + 1)) + "," +
               recording_number(p.at(i + 2));
    return out;
}

TEST_F(ContourBands, ClippingAtALevel)
{
    struct Case {
        const char* what;
        Array<double> polygon;
        double level;
        bool keep_above;
        const char* clipped;
    } const cases[] = {
        {"the crossing lies at the level",
         {0, 0, 0, 10, 0, 10, 0, 10, 0},
         4,
         true,
         "4,0,4 10,0,10 4,6,4"},
        {"the other side, in the polygon's order",
         {0, 0, 0, 10, 0, 10, 0, 10, 0},
         4,
         false,
         "0,0,0 4,0,4 4,6,4 0,10,0"},
        {"a value equal to the level is inside when keeping above",
         {0, 0, 4, 10, 0, 4, 0, 10, 8},
         4,
         true,
         "0,0,4 10,0,4 0,10,8"},
        {"... and when keeping below",
         {0, 0, 4, 10, 0, 4, 0, 10, 8},
         4,
         false,
         "0,0,4 10,0,4 10,0,4 0,0,4"},
        {"a NaN vertex is dropped; the crossings towards it have no position",
         {0, 0, 0, 10, 0, nan, 0, 10, 10},
         -1,
         true,
         "0,0,0 nan,nan,-1 nan,nan,-1 0,10,10"},
        {"wholly outside", {0, 0, 1, 10, 0, 2, 0, 10, 3}, 5, true, ""},
        {"a trailing partial triple is ignored",
         {0, 0, 0, 10, 0, 10, 0, 10, 0, 7},
         4,
         true,
         "4,0,4 10,0,10 4,6,4"},
        {"two numbers", {1, 2}, 0, true, ""},
        {"nothing", {}, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(triples(clip_polygon_at_level(c.polygon, c.level, c.keep_above)), c.clipped);
    }
}

// ---- Bands on a hand-made mesh ----

// Nodes as canvas points with their values, and elements of six nodes.
struct HandMesh {
    std::vector<double> x, y, v;
    std::vector<int64_t> tri;
    int64_t elements() const { return int64_t(tri.size() / 6); }
};

bool draw(const HandMesh& m, const ContourLevels& l, BandDrawing form)
{
    return draw_contour_bands(all(m.v), all(m.x), all(m.y), all(m.tri), m.elements(), l, form);
}

// A 100 px square from (100, 100) split along its diagonal into two elements.
HandMesh square(double value)
{
    return {{100, 200, 200, 100, 150, 200, 150, 150, 100},
            {100, 100, 200, 200, 100, 150, 150, 200, 150},
            std::vector<double>(9, value),
            {0, 1, 2, 4, 5, 6, 0, 2, 3, 6, 7, 8}};
}

TEST_F(ContourBands, AFlatFieldPaintsEveryElementInTheFirstBandsColour)
{
    const HandMesh m = square(5.0);
    const ContourLevels l = contour_levels(all(m.v), ResultField::sigma_x);
    ASSERT_EQ(l.bands, 10);
    const std::string first = colour_of(contour_colour(0.05, false));
    ASSERT_EQ(first, "190,217,248,255");

    // The two elements as one outline: their shared diagonal cancels, and no
    // value lies on a limit, so nothing needs a stroke.
    EXPECT_EQ(drawn([&] { EXPECT_TRUE(draw(m, l, BandDrawing::fast)); }),
              Lines{"fill " + first +
                    " nonzero pts=(150,100 200,100 200,150 200,200 150,200 100,200 100,150 "
                    "100,100 Z)"});

    const std::string subs = "pts=(100,100 150,100 150,150 Z)(150,100 200,100 200,150 Z)"
                             "(150,150 200,150 200,200 Z)(150,100 200,150 150,150 Z)"
                             "(100,100 150,150 100,150 Z)(150,150 200,200 150,200 Z)"
                             "(100,150 150,200 100,200 Z)(150,150 150,200 100,150 Z)";
    EXPECT_EQ(drawn([&] { EXPECT_TRUE(draw(m, l, BandDrawing::literal)); }),
              (Lines{"fill " + first + " nonzero " + subs,
                     "stroke " + first + " w=0.6 dashes=[] join=round caps=round " + subs}));
}

// The pixel at (x, y) of a straight RGBA bitmap as "r,g,b,a".
std::string pixel(const std::vector<uint8_t>& bytes, int64_t width, int64_t x, int64_t y)
{
    const uint8_t* p = bytes.data() + 4 * (y * width + x);
    return recording_colour(quorin::rgba32(p[0], p[1], p[2], p[3]));
}

TEST_F(ContourBands, ASubTriangleOnALimitGoesToBothBandsAndShowsTheUpper)
{
    // One element with corners (100, 100), (300, 100), (100, 300); its
    // sub-triangle (0, 3, 5) has the value 4 at all three nodes.
    const HandMesh m{{100, 300, 100, 200, 200, 100},
                     {100, 100, 300, 100, 200, 200},
                     {4, 8, 0, 4, 6, 4},
                     {0, 1, 2, 3, 4, 5}};
    const ContourLevels l = contour_levels(all(m.v), ResultField::displacement);
    ASSERT_EQ(l.bands, 8);  // step 1: 4 is the limit between bands 3 and 4
    const std::string lower = colour_of(contour_colour(3.5 / 8, false));
    const std::string upper = colour_of(contour_colour(4.5 / 8, false));
    for (const BandDrawing form : {BandDrawing::fast, BandDrawing::literal}) {
        SCOPED_TRACE(form == BandDrawing::fast ? "fast" : "literal");
        const quorin::RecordedCanvas r = recorded([&] { draw(m, l, form); });
        // The colours of the fills whose outlines pass the sub-triangle's three
        // corners: a figure of its own in the literal form, part of a larger
        // outline in the merged one.
        std::vector<std::string> holding;
        for (const std::string& line : lines_starting(recording_lines(*r.list), "fill "))
            if (line.find("100,100 ") != std::string::npos &&
                line.find("200,100 ") != std::string::npos &&
                line.find("100,200 ") != std::string::npos)
                holding.push_back(line.substr(5, line.find(' ', 5) - 5));
        EXPECT_EQ(holding, (std::vector<std::string>{lower, upper}));
        const std::vector<uint8_t> bytes =
            quorin::render_to_bitmap(*r.list, 400, 400, quorin::rgba32(255, 255, 255, 255));
        ASSERT_EQ(bytes.size(), 400u * 400u * 4u);
        EXPECT_EQ(pixel(bytes, 400, 130, 130), upper);
    }
}

TEST_F(ContourBands, ANaNValueLeaksNoSubTriangle)
{
    // Node 1, at (300, 100), has no value: the sub-triangle (3, 1, 4) keeps only
    // the finite part, and nothing reaches the corner.
    const HandMesh m{{100, 300, 100, 200, 200, 100},
                     {100, 100, 300, 100, 200, 200},
                     {1, nan, 3, 2, 2.5, 2},
                     {0, 1, 2, 3, 4, 5}};
    const ContourLevels l = contour_levels(all(m.v), ResultField::sigma_x);
    for (const BandDrawing form : {BandDrawing::fast, BandDrawing::literal}) {
        SCOPED_TRACE(form == BandDrawing::fast ? "fast" : "literal");
        const quorin::RecordedCanvas r = recorded([&] { draw(m, l, form); });
        EXPECT_GT(r.counters.fills, 0u);
        for (const std::string& line : recording_lines(*r.list)) {
            EXPECT_EQ(line.find("300,100"), std::string::npos) << line;
            EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        }
        const std::vector<uint8_t> bytes =
            quorin::render_to_bitmap(*r.list, 400, 400, quorin::rgba32(255, 255, 255, 255));
        ASSERT_EQ(bytes.size(), 400u * 400u * 4u);
        EXPECT_EQ(pixel(bytes, 400, 260, 110), "255,255,255,255");  // inside (3, 1, 4)
    }
}

TEST_F(ContourBands, CrossingsCloseTogetherKeepTheirPoints)
{
    // Node 1, at (300, 100), lies a hair above the limit 1: the band below it
    // clips (3, 1, 4) to A, X, Y, B with the crossings X and Y a tenth of a pixel
    // apart, which the canvas's thinning would merge, leaving a sliver unpainted.
    const HandMesh m{{100, 300, 100, 200, 200, 100},
                     {100, 100, 300, 100, 200, 200},
                     {0, 1.001, 0, 0, 0, 0},
                     {0, 1, 2, 3, 4, 5}};
    const ContourLevels l = contour_levels(all(m.v), ResultField::sigma_x);
    ASSERT_EQ(l.bands, 6);
    ASSERT_NEAR(band_upper(l, 4), 1.0, 1e-12);
    const std::string below = colour_of(contour_colour(4.5 / 6, false));
    for (const BandDrawing form : {BandDrawing::fast, BandDrawing::literal}) {
        SCOPED_TRACE(form == BandDrawing::fast ? "fast" : "literal");
        const Lines fills = lines_starting(drawn([&] { draw(m, l, form); }), "fill " + below);
        ASSERT_EQ(fills.size(), 1u);
        const std::string& line = fills[0];
        EXPECT_NE(line.find("299.9,100 "), std::string::npos) << line;
        EXPECT_NE(line.find("299.9,100.1 "), std::string::npos) << line;
    }
}

TEST_F(ContourBands, DrawsOnlyWhatTheListsHold)
{
    const HandMesh m = square(5.0);
    const ContourLevels l = contour_levels(all(m.v), ResultField::sigma_x);
    const std::vector<double> short_values(8, 5.0), none;
    const std::vector<int64_t> far_node{0, 1, 2, 4, 5, 1000000, 0, 2, 3, 6, 7, 8};
    for (const BandDrawing form : {BandDrawing::fast, BandDrawing::literal}) {
        SCOPED_TRACE(form == BandDrawing::fast ? "fast" : "literal");
        EXPECT_TRUE(drawn([&] {
                        EXPECT_FALSE(draw_contour_bands(all(short_values), all(m.x), all(m.y),
                                                        all(m.tri), 2, l, form));
                        EXPECT_FALSE(draw_contour_bands(all(none), all(none), all(none), all(m.tri),
                                                        2, l, form));
                    }).empty());
        // The first element names a node that doesn't exist, and the count asks
        // for more elements than there are: only the second element is drawn.
        const Lines lines = drawn([&] {
            EXPECT_TRUE(
                draw_contour_bands(all(m.v), all(m.x), all(m.y), all(far_node), 5, l, form));
        });
        ASSERT_EQ(lines.size(), form == BandDrawing::fast ? 1u : 2u);
        const char* second = form == BandDrawing::fast
                                 ? "pts=(150,150 200,200 150,200 100,200 100,150 100,100 Z)"
                                 : "(100,100 150,150 100,150 Z)";
        EXPECT_NE(lines[0].find(second), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("150,100"), std::string::npos) << lines[0];
    }
}

TEST_F(ContourBands, TwoBandsMeetAlongOneStrokedLine)
{
    // The square's values rise from 0 on its left to 2 on its right, so its
    // middle column lies on the limit 1 between two bands: each band is one
    // outline, and only the line between them is stroked.
    HandMesh m = square(0.0);
    for (size_t i = 0; i < m.v.size(); ++i)
        m.v[i] = (m.x[i] - 100) / 50;
    const ContourLevels l{.lo = 0, .hi = 2, .step = 1, .bands = 2, .width = 1};
    const std::string left = colour_of(contour_colour(0.25, false));
    const std::string right = colour_of(contour_colour(0.75, false));
    EXPECT_EQ(drawn([&] { EXPECT_TRUE(draw(m, l, BandDrawing::fast)); }),
              (Lines{"fill " + left +
                         " nonzero pts=(150,100 150,150 150,200 100,200 100,150 "
                         "100,100 Z)",
                     "stroke " + left + " w=0.6 dashes=[] join=round caps=round " +
                         "pts=(150,100 150,150 150,200)",
                     "fill " + right +
                         " nonzero pts=(200,100 200,150 200,200 150,200 150,150 "
                         "150,100 Z)",
                     "stroke " + right + " w=0.6 dashes=[] join=round caps=round " +
                         "pts=(150,200 150,150 150,100)"}));
}

TEST_F(ContourBands, AMidSideNodeOnTwoSidesIsDrawnLiterally)
{
    // Node 3 is the mid-side node of the first element's side 0–1 and of the
    // second's side 1–6: the halves of sides can't be named by their mid-side
    // nodes, and the literal drawing serves.
    const HandMesh m{{100, 200, 100, 150, 150, 100, 200, 200, 150},
                     {100, 100, 200, 100, 150, 150, 200, 150, 200},
                     {0, 1, 2, 0.5, 1.5, 1, 3, 2.5, 2},
                     {0, 1, 2, 3, 4, 5, 1, 6, 2, 3, 7, 8}};
    const ContourLevels l = contour_levels(all(m.v), ResultField::sigma_x);
    EXPECT_EQ(drawn([&] { draw(m, l, BandDrawing::fast); }),
              drawn([&] { draw(m, l, BandDrawing::literal); }));
}

// ---- Bands on a real mesh ----

// The mesh of the homogeneous slope, made once: 32 m by 10 m.
const geo::Mesh& homogeneous_mesh()
{
    static const geo::Mesh mesh = [] {
        const Prepared p = prepare_document(build_example("homogeneous"_s), Stage::model, {});
        return geo::generate_mesh(p.model.built).mesh;
    }();
    return mesh;
}

// The mesh seen at 22 px/m on a canvas of 800 × 300.
ScreenMesh on_screen(const geo::Mesh& mesh)
{
    const ViewTransform view{800, 300, 22, 16, 5};
    ScreenMesh s;
    for (int64_t i = 0; i < mesh.x.size(); ++i) {
        const CanvasPoint p = to_canvas(view, mesh.x.at(i), mesh.y.at(i));
        s.x.push_back(p.x);
        s.y.push_back(p.y);
        // A smooth field with a few hills and hollows over the slope.
        const double wx = mesh.x.at(i), wy = mesh.y.at(i);
        s.v.push_back(40 * std::sin(wx / 4) + 25 * std::cos(wy / 2.5) + 3 * wx);
    }
    s.tri.assign(mesh.tri.begin(), mesh.tri.end());
    s.edges.assign(mesh.edges.begin(), mesh.edges.end());
    return s;
}

TEST_F(ContourBands, APictureRecordsAFillAndAStrokeAtMostPerBand)
{
    const ScreenMesh s = on_screen(homogeneous_mesh());
    ASSERT_GT(s.tri.size() / 6, 500u);
    // The smooth field on its own levels.
    const ContourLevels smooth = contour_levels(all(s.v), ResultField::sigma_x);
    // A rough field over 24 hand-made bands of 1, with some values missing or
    // infinite: every band holds some polygon and some limit.
    ScreenMesh rough = s;
    std::mt19937 random(55);
    for (size_t i = 0; i < rough.v.size(); ++i)
        rough.v[i] = i % 97 == 0   ? nan
                     : i % 89 == 0 ? inf
                                   : -1.0 + 26.0 * double(random()) / 4294967296.0;
    const ContourLevels many{.lo = 0, .hi = 24, .step = 1, .bands = 24, .width = 1};
    for (const BandDrawing form : {BandDrawing::fast, BandDrawing::literal}) {
        SCOPED_TRACE(form == BandDrawing::fast ? "fast" : "literal");
        const quorin::CanvasCounters c = bands_of(s, smooth, form).counters;
        EXPECT_GT(c.fills, 1u);
        EXPECT_LE(c.fills, uint64_t(smooth.bands));
        EXPECT_LE(c.strokes, c.fills);
        EXPECT_EQ(bands_of(rough, many, form).counters,
                  (quorin::CanvasCounters{.fills = 24, .strokes = 24, .texts = 0}));
    }
}

TEST_F(ContourBands, TheFastFormPaintsWhatTheLiteralFormPaints)
{
    const ScreenMesh straight = on_screen(homogeneous_mesh());
    const ContourLevels l = contour_levels(all(straight.v), ResultField::sigma_x);
    ASSERT_GE(l.bands, 6);

    // Every mid-side node moved once, in a random direction, by up to a tenth
    // of the size of the first element that holds it: curved sides, so that an
    // element's outline differs from its corners' triangle.
    ScreenMesh curved = straight;
    std::vector<bool> moved(curved.x.size(), false);
    std::mt19937 random(103);
    auto uniform = [&random] { return double(random()) / 4294967296.0; };
    for (size_t e = 0; e + 5 < curved.tri.size(); e += 6) {
        const int64_t* node = curved.tri.data() + e;
        const double ax = straight.x[size_t(node[1])] - straight.x[size_t(node[0])];
        const double ay = straight.y[size_t(node[1])] - straight.y[size_t(node[0])];
        const double bx = straight.x[size_t(node[2])] - straight.x[size_t(node[0])];
        const double by = straight.y[size_t(node[2])] - straight.y[size_t(node[0])];
        const double size = std::sqrt(std::fabs(ax * by - ay * bx));  // √(2 · area)
        for (int local = 3; local < 6; ++local) {
            const size_t n = size_t(node[local]);
            if (moved[n])
                continue;
            moved[n] = true;
            const double r = 0.1 * size * uniform(), angle = 2 * M_PI * uniform();
            curved.x[n] += r * std::cos(angle);
            curved.y[n] += r * std::sin(angle);
        }
    }

    for (const ScreenMesh* s : {&straight, static_cast<const ScreenMesh*>(&curved)}) {
        SCOPED_TRACE(s == &straight ? "straight sides" : "curved sides");
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE("at scale " + std::to_string(scale));
            const Difference d = compare_forms(*s, l, 800, 300, scale);
            // The slope covers about a third of the image.
            EXPECT_GT(d.painted, int64_t(50000 * scale * scale));
            testing_support::expect_like_literal(d, scale);
        }
    }
}

// ---- Legend ----

TEST_F(ContourBands, LegendOfSevenBands)
{
    const std::vector<double> values{0, 12.3};
    const ContourLevels l = contour_levels(all(values), ResultField::displacement);
    ASSERT_EQ(l.bands, 7);
    // x0 = 800 − 116 = 684; swatches 16 px high (200/7 is more); the panel
    // 7·16 + 40 = 152 px high.
    const Lines panel = drawn([] {
        quorin::canvas_fill_rounded_rect(676, 18, 112, 152, quorin::ThemeColour{17, {}}, 8);
        quorin::canvas_stroke_rounded_rect(676, 18, 112, 152, quorin::ThemeColour{16, {}}, 1, 8);
    });
    const std::string secondary = colour_of(quorin::ThemeColour{1, {}});
    const std::string text = colour_of(quorin::ThemeColour{0, {}});
    Lines expected = panel;
    // Standing on (684, 36): 17 characters of 5.5 px, 13.2 px high.
    expected.push_back("text \"Displacement (mm)\" " + secondary +
                       " at=684,22.8 box=93.5x13.2 halo=0");
    for (int i = 0; i < 7; ++i) {
        const double top = 44 + (6 - i) * 16;
        expected.push_back("fill " + colour_of(contour_colour((i + 0.5) / 7, false)) +
                           " nonzero pts=(684," + recording_number(top) + " 702," +
                           recording_number(top) + " 702," + recording_number(top + 16) + " 684," +
                           recording_number(top + 16) + " Z)");
    }
    // Boundaries 0, 2, 4 and 6, their left ends at x0 + 24, centred on them;
    // the top boundary (7, at 14) goes without a label.
    const char* labels[] = {"0", "4", "8", "12"};
    for (int j = 0; j < 4; ++j) {
        const double y = 44 + (7 - 2 * j) * 16;
        const double w = 5.0 * double(std::string(labels[j]).size());
        expected.push_back("text \"" + std::string(labels[j]) + "\" " + text + " at=708," +
                           recording_number(y - 6) + " box=" + recording_number(w) + "x12 halo=0");
    }
    EXPECT_EQ(drawn([&] { draw_legend(l, "Displacement (mm)"_s, 800); }), expected);
}

TEST_F(ContourBands, LegendLabelsTheTopOfAnEvenCountAndShrinksLongScales)
{
    // Eight bands: boundaries 0, 2, 4, 6 and 8, the top one at y = 44.
    const std::vector<double> tau{-30, 80};
    const Lines eight = lines_starting(
        drawn([&] { draw_legend(contour_levels(all(tau), 5), "τxy (kPa)"_s, 800); }), "text ");
    ASSERT_EQ(eight.size(), 6u);  // the title and five labels
    EXPECT_TRUE(eight.back().starts_with("text \"80\" ")) << eight.back();
    EXPECT_NE(eight.back().find(" at=708,38 "), std::string::npos) << eight.back();

    // 20 bands: swatches of 10 px, the panel 240 px high.
    const ContourLevels twenty{.lo = 0, .hi = 20, .step = 1, .bands = 20, .width = 1};
    const Lines lines = drawn([&] { draw_legend(twenty, "q (kPa)"_s, 1000); });
    EXPECT_EQ(
        lines.front(),
        drawn([] {
            quorin::canvas_fill_rounded_rect(876, 18, 112, 240, quorin::ThemeColour{17, {}}, 8);
        }).front());
    EXPECT_EQ(lines_starting(lines, "fill ").size(), 21u);  // the panel and 20 swatches
    EXPECT_EQ(lines_starting(lines, "text ").size(), 12u);  // the title and 11 labels
}

}  // namespace
}  // namespace app
