// The results layer on hand-made results, read from its recordings as lines.
// The world is seen at 20 px/m with its origin at the canvas point (400, 300) on
// an 800 × 600 canvas unless a test says otherwise. The mesh is the rectangle
// (0, 0) to (10, 5) m cut along its diagonal into two six-node elements of soils
// 0 and 1; its corner nodes 0 to 3 stand at the canvas points (400, 300),
// (600, 300), (600, 200) and (400, 200).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/analysis/results.h"
#include "app/viewport/contour_levels.h"
#include "app/viewport/model_layer.h"
#include "app/viewport/picture_style.h"
#include "app/viewport/results_layer.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/theme.h"
#include "tests/app/viewport/expected_lines.h"

namespace app {
namespace {

using quorin::Array;
using namespace expected;

constexpr ViewTransform at20{800, 600, 20, 0, 0};

std::string palette(int64_t n)
{
    return colour_of(soil_colour(n));
}
const std::string arrow_grey = "40,40,40,255";
const std::string boundary = "90,84,76,255";
const std::string mesh_grey = colour_of({quorin::colour_tag_rgba, {{60, 60, 60, 0.35}}});
const std::string magenta = "196,62,132,255";
const std::string orange = "235,104,52,255";
const std::string slice_orange = colour_of({quorin::colour_tag_rgba, {{235, 104, 52, 0.55}}});
const std::string surface = theme(quorin::ThemeEntry::window_background);
const std::string text_colour = theme(quorin::ThemeEntry::text);

// The corners of the two elements on the canvas at 20 px/m.
const std::string element0 = pts({{400, 300}, {600, 300}, {600, 200}}, true);
const std::string element1 = pts({{400, 300}, {600, 200}, {400, 200}}, true);

// The rectangle's mesh, its soils and its region, with `hasFem` set and both
// trials still and empty of fields.
Results rectangle()
{
    Results r;
    r.hasFem = true;
    r.mesh.x = Array<double>{0, 10, 10, 0, 5, 10, 5, 5, 0};
    r.mesh.y = Array<double>{0, 0, 5, 5, 0, 2.5, 2.5, 5, 2.5};
    r.mesh.tri = Array<int64_t>{0, 1, 2, 4, 5, 6, 0, 2, 3, 6, 7, 8};
    r.mesh.soil = Array<int64_t>{0, 1};
    r.mesh.edges = Array<int64_t>{0, 4, 1, 1, 5, 2, 2, 7, 3, 3, 8, 0};
    r.built.soils = Array<geo::ModelSoil>{geo::ModelSoil{}, geo::ModelSoil{}};
    r.built.regions =
        Array<geo::RegionPolygon>{geo::RegionPolygon{Array<double>{0, 0, 10, 0, 10, 5, 0, 5}}};
    return r;
}

class ResultsLayer : public ::testing::Test {
  protected:
    quorin::FakeShaperScope fake_;
};

// A still picture: only what a test turns on.
PictureState plain(uint32_t field = ResultField::soils)
{
    PictureState p;
    p.field = field;
    p.deformed = false;
    p.slipCircle = false;
    p.wallMoments = false;
    return p;
}

Lines results_of(const Results& r, const PictureState& picture, ViewTransform view = at20)
{
    const Document doc;
    return drawn([&] { draw_results(view, doc, r, picture); }, view.width, view.height);
}

Lines containing(const Lines& lines, const std::string& part)
{
    Lines out;
    for (const std::string& l : lines) {
        if (l.find(part) != std::string::npos)
            out.push_back(l);
    }
    return out;
}

const std::string boundary_line = solid(
    boundary, 1.2, "pts=(400,300 600,300)(600,300 600,200)(600,200 400,200)(400,200 400,300)");

// A text with its left end (or with `anchor` 2 its right end) on (x, y), centred
// vertically, and a halo of `halo` px.
std::string leading(const std::string& text, double x, double y, double size, double halo,
                    int anchor = 0)
{
    std::string line = anchored(text, x, y, size, text_colour, anchor);
    const std::string halo_text = " halo=4 ";
    line.replace(line.find(halo_text), halo_text.size(),
                 " halo=" + recording_number(2 * halo) + " ");
    return line;
}

TEST_F(ResultsLayer, ByItsSoilsWithoutLegendAndNothingWithoutNodes)
{
    Results r = rectangle();
    r.failure.move = Array<double>::filled(9, 1.0);  // field 1 is there; field 0 ignores it
    EXPECT_EQ(
        results_of(r, plain()),
        (Lines{filled(palette(0), element0), solid(palette(0), 0.6, element0),
               filled(palette(1), element1), solid(palette(1), 0.6, element1), boundary_line}));

    // The mesh, over the ground and under the boundary, strokes each side once
    // (the diagonal too, which both elements have), the five sides joined end
    // to end into one line.
    PictureState with_mesh = plain();
    with_mesh.mesh = true;
    EXPECT_EQ(results_of(r, with_mesh).at(4),
              solid(mesh_grey, 0.5,
                    pts({{400, 300}, {600, 300}, {600, 200}, {400, 300}, {400, 200}, {600, 200}})));

    r.mesh.x = {};
    r.mesh.y = {};
    EXPECT_EQ(results_of(r, plain()), Lines{});
}

// The rectangle whose node 2, the top right corner, moved 0.1 m to the right, the
// run's largest movement; node 3 moved 0.002 m down.
Results moved(double max_move)
{
    Results r = rectangle();
    Array<double> u = Array<double>::filled(18, 0.0);
    u.set(4, 0.1);
    u.set(7, -0.002);
    r.stability.failure.u = u;
    r.stability.failure.maxMove = max_move;
    return r;
}

PictureState moving(double move_scale)
{
    PictureState p = plain();
    p.deformed = true;
    p.arrows = true;
    p.moveScale = move_scale;
    return p;
}

TEST_F(ResultsLayer, NoMovementWithoutMaxMove)
{
    const Lines lines = results_of(moved(0), moving(1));
    EXPECT_EQ(lines.at(0), filled(palette(0), element0));
    EXPECT_EQ(containing(lines, arrow_grey), Lines{});
}

// Whether a fill of arrows holds the arrow from (x1, y1) right to (x2, y1): its
// shaft, the outline of a 1 px stroke with round ends, reaching 0.5 px beyond
// both ends, and its head, from its tip.
bool holds_arrow(const std::string& fill, double x1, double x2, double y)
{
    return fill.find(" " + recording_point(x1 - 0.5, y) + " ") != std::string::npos &&
           fill.find(" " + recording_point(x2 + 0.5, y) + " ") != std::string::npos &&
           fill.find("(" + recording_point(x2, y) + " ") != std::string::npos;
}

// L = 10 m: node 2 is drawn 0.4 m · scale out of place and its arrow is
// 0.5 m · scale · scale-of-the-picture long; node 3's arrow, 0.01 m at 20 px/m,
// is 0.2 px long and left out.
TEST_F(ResultsLayer, MovementScaleAndZoom)
{
    struct Case {
        const char* what;
        double move_scale;
        ViewTransform view;
        double node2_x, node2_y, arrow;
    };
    const Case cases[] = {
        {"scale 1", 1, at20, 608, 200, 10},
        {"scale 2 doubles both", 2, at20, 616, 200, 20},
        {"twice the zoom", 1, {800, 600, 40, 5, 2.5}, 616, 200, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines lines = results_of(moved(0.1), moving(c.move_scale), c.view);
        const CanvasPoint n0 = to_canvas(c.view, 0, 0), n1 = to_canvas(c.view, 10, 0);
        const CanvasPoint n2 = to_canvas(c.view, 10, 5);
        EXPECT_EQ(
            lines.at(0),
            filled(palette(0), pts({{n0.x, n0.y}, {n1.x, n1.y}, {c.node2_x, c.node2_y}}, true)));
        const Lines arrows = containing(lines, "fill " + arrow_grey);
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_EQ(std::count(arrows[0].begin(), arrows[0].end(), '('), 2) << arrows[0];
        EXPECT_TRUE(holds_arrow(arrows[0], n2.x, n2.x + c.arrow, n2.y)) << arrows[0];
    }
}

TEST_F(ResultsLayer, OneArrowPerNodeAndNoneOfTwoPixels)
{
    // Every corner moves 0.05 m right; node 3 moves 0.001 m, an arrow of 2 px
    // exactly, at f = 2000 px/m.
    Results r = rectangle();
    Array<double> u = Array<double>::filled(18, 0.0);
    for (int64_t i : {0, 1, 2})
        u.set(2 * i, 0.05);
    u.set(6, 0.001);
    r.stability.failure.u = u;
    r.stability.failure.maxMove = 0.005;
    PictureState p = plain();
    p.arrows = true;
    // All in one fill, a shaft and a head for each of three arrows.
    const Lines lines = results_of(r, p);
    EXPECT_EQ(containing(lines, "stroke " + arrow_grey), Lines{});
    const Lines arrows = containing(lines, "fill " + arrow_grey);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(std::count(arrows[0].begin(), arrows[0].end(), '('), 6) << arrows[0];
    EXPECT_TRUE(holds_arrow(arrows[0], 400, 500, 300)) << arrows[0];  // node 0 once
}

TEST_F(ResultsLayer, YieldingMarks)
{
    Results r = rectangle();
    // Element 0's point 1 only; the flags stop inside element 1.
    r.stability.failure.yielding = Array<bool>{false, true, false, false, false};
    PictureState p = plain();
    p.yielding = true;
    const Lines marks = containing(results_of(r, p), red);
    ASSERT_EQ(marks.size(), 1u);
    // 2/3 of corner 1 (600, 300) and 1/6 of each of (600, 200) and (400, 300):
    // a polygon of 12 corners on the circle of 1.6 px about it.
    EXPECT_EQ(drawn([] {
                  Array<double> circle;
                  for (int k = 0; k < 12; ++k) {
                      circle.push(1700.0 / 3 + 1.6 * std::cos(2 * M_PI * k / 12));
                      circle.push(850.0 / 3 + 1.6 * std::sin(2 * M_PI * k / 12));
                  }
                  quorin::canvas_polyline(circle, true);
                  quorin::canvas_fill_path(marker_red, false);
              }),
              marks);
}

// ---- Walls ----

constexpr double t0 = 0.2113248654, t1 = 0.7886751346;

Results walled(std::initializer_list<Array<int64_t>> walls, Array<double> force)
{
    Results r = rectangle();
    for (const Array<int64_t>& w : walls)
        r.mesh.wallNodes.push(w);
    r.stability.failure.wallForce = force;
    return r;
}

PictureState with_moments()
{
    PictureState p = plain();
    p.wallMoments = true;
    return p;
}

// Moments as force triples (axial, shear, moment).
Array<double> moments(std::initializer_list<double> ms)
{
    Array<double> out;
    for (double m : ms) {
        out.push(0);
        out.push(0);
        out.push(m);
    }
    return out;
}

// The lines after the boundary's: the walls and their diagrams.
Lines after_boundary(const Lines& lines)
{
    const auto at = std::find(lines.begin(), lines.end(), boundary_line);
    return at == lines.end() ? Lines{} : Lines(at + 1, lines.end());
}

// The right side, from node 1 (600, 300) up to node 2 (600, 200), is one wall
// element: d = (0, −100), so a positive moment stands to the left (−x).
const Lines right_wall = {solid(slate, 4, pts({{600, 300}, {600, 250}})),
                          solid(slate, 4, pts({{600, 250}, {600, 200}}))};

TEST_F(ResultsLayer, SingleElementWallDiagram)
{
    const Lines lines =
        after_boundary(results_of(walled({{1, 5, 2}}, moments({12.34, -6})), with_moments()));
    const double s1 = -6 / 12.34 * 46;
    EXPECT_EQ(
        lines,
        with(right_wall,
             {solid(
                  magenta, 1.8,
                  pts({{600, 300}, {554, 300 - 100 * t0}, {600 - s1, 300 - 100 * t1}, {600, 200}})),
              leading("12.3 kN·m/m", 559, 300 - 100 * t0, 10, 2)}));
}

TEST_F(ResultsLayer, NegativeMomentsLieOnTheOtherSide)
{
    const Lines lines =
        after_boundary(results_of(walled({{1, 5, 2}}, moments({-8, -4})), with_moments()));
    EXPECT_EQ(
        lines,
        with(right_wall,
             {solid(magenta, 1.8,
                    pts({{600, 300}, {646, 300 - 100 * t0}, {623, 300 - 100 * t1}, {600, 200}})),
              leading("8.0 kN·m/m", 651, 300 - 100 * t0, 10, 2)}));
}

TEST_F(ResultsLayer, SecondWallReadsTheForcePointsAfterTheFirst)
{
    // A wall of two nodes is drawn not at all and holds no force points; the left
    // side, from node 3 (400, 200) down to node 0 (400, 300), has d = (0, 100),
    // so its positive moment stands to the right.
    const Lines lines = after_boundary(results_of(
        walled({{1, 2}, {1, 5, 2}, {3, 8, 0}}, moments({10, 5, -20, 4})), with_moments()));
    const Lines left_wall = {solid(slate, 4, pts({{400, 200}, {400, 250}})),
                             solid(slate, 4, pts({{400, 250}, {400, 300}}))};
    EXPECT_EQ(
        lines,
        with(
            with(
                right_wall,
                {solid(
                     magenta, 1.8,
                     pts({{600, 300}, {577, 300 - 100 * t0}, {588.5, 300 - 100 * t1}, {600, 200}})),
                 leading("10.0 kN·m/m", 582, 300 - 100 * t0, 10, 2)}),
            with(
                left_wall,
                {solid(
                     magenta, 1.8,
                     pts({{400, 200}, {354, 200 + 100 * t0}, {409.2, 200 + 100 * t1}, {400, 300}})),
                 leading("20.0 kN·m/m", 359, 200 + 100 * t0, 10, 2)})));

    // Without wallMoments only the walls.
    EXPECT_EQ(after_boundary(results_of(walled({{1, 5, 2}}, moments({1, 2})), plain())),
              right_wall);
}

// ---- The slip circle ----

// A circle about (5, 10) m of radius 10 m, from x 0 to 10 m, and slices 2 m
// wide whose left sides stand at x = 0, 2, 4, 6, 8 and 15 m, their tops at 5 m.
Results circled(double bishop)
{
    Results r = rectangle();
    r.hasFem = false;
    r.hasLem = true;
    r.lem.circle = geo::LemCircle{5, 10, 10, 0, 10};
    r.lem.bishop = bishop;
    for (double x : {1, 3, 5, 7, 9, 16})
        r.lem.slices.push(geo::Slice{.x = x, .width = 2, .top = 5});
    return r;
}

TEST_F(ResultsLayer, SlicesStrictlyInside)
{
    PictureState p = plain();
    p.slipCircle = true;
    p.slices = true;
    Lines expected;
    for (double xl : {2, 4, 6, 8}) {
        const double yb = 10 - std::sqrt(100 - (xl - 5) * (xl - 5));
        expected.push_back(
            solid(slice_orange, 0.8, pts({{400 + 20 * xl, 300 - 20 * yb}, {400 + 20 * xl, 200}})));
    }
    EXPECT_EQ(containing(results_of(circled(1.5), p), slice_orange), expected);
}

TEST_F(ResultsLayer, CircleArcRadiiCentreAndLabel)
{
    PictureState p = plain();
    p.slipCircle = true;
    const Lines lines = after_boundary(results_of(circled(1.5), p));
    ASSERT_EQ(lines.size(), 5u);
    // The arc runs from (0, 10 − √75) m through the bottom (5, 0) m to its mirror.
    const double end_y = 300 - 20 * (10 - std::sqrt(75.0));
    EXPECT_EQ(lines[0].substr(0, lines[0].find(" pts=")),
              "stroke " + surface + " w=5 dashes=[] join=round caps=round");
    EXPECT_NE(lines[0].find("pts=(400," + recording_number(end_y) + " "), std::string::npos);
    EXPECT_NE(lines[0].find(" 500,300 "), std::string::npos);
    EXPECT_EQ(lines[1].substr(lines[1].find(" pts=")), lines[0].substr(lines[0].find(" pts=")));
    EXPECT_EQ(lines[1].substr(0, lines[1].find(" dashes=")), "stroke " + orange + " w=2.5");
    EXPECT_EQ(lines[2], dashed(orange, 1, "[5,4]", pts({{400, end_y}, {500, 100}, {600, end_y}})));
    EXPECT_EQ(lines[3].substr(0, 5 + orange.size()), "fill " + orange);
    EXPECT_EQ(lines[4], leading("Bishop 1.500", 508, 100, 11, 2.5));

    EXPECT_EQ(after_boundary(results_of(circled(std::nan("")), p)).back(),
              leading("Bishop –", 508, 100, 11, 2.5));
    // With the centre 20 px from the right edge the label (66 px) goes to its
    // left, its right end 8 px from the centre.
    EXPECT_EQ(results_of(circled(1.5), p, ViewTransform{800, 600, 20, -14, 0}).back(),
              leading("Bishop 1.500", 772, 100, 11, 2.5, 2));
    // No circle without its switch, or of no radius.
    Results flat = circled(1.5);
    flat.lem.circle.r = 0;
    EXPECT_EQ(after_boundary(results_of(flat, p)), Lines{});
    EXPECT_EQ(after_boundary(results_of(circled(1.5), plain())), Lines{});
}

// ---- Fields ----

// The fill lines of the bands and the legend's title, or none.
struct Ground {
    size_t fills;
    bool legend;
};

Ground ground_of(const Results& r, uint32_t field)
{
    const Lines lines = results_of(r, plain(field));
    Ground g{lines_starting(lines, "fill ").size(), false};
    const std::string title(result_field_title(field).view());
    g.legend = !title.empty() && !containing(lines, "text \"" + title + "\"").empty();
    return g;
}

TEST_F(ResultsLayer, FieldsOfTheWrongCountOrWithoutFiniteElementsPaintBySoil)
{
    Results r = rectangle();
    const Array<double> ramp{0, 1, 2, 3, 4, 5, 6, 7, 8};
    r.failure.strain = ramp;
    r.pore.node = ramp;
    r.pore.head = Array<double>{0, 1, 2, 3, 4, 5, 6, 7};  // heads of a mesh of 8 nodes
    const Ground strain = ground_of(r, ResultField::shear_strain);
    EXPECT_GT(strain.fills, 2u);
    EXPECT_TRUE(strain.legend);
    const Ground heads = ground_of(r, ResultField::total_head);
    EXPECT_EQ(heads.fills, 2u);  // one per soil
    EXPECT_FALSE(heads.legend);

    // Heads beyond the node count: the first nine are shown.
    r.pore.head = Array<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_TRUE(ground_of(r, ResultField::total_head).legend);

    r.hasFem = false;
    EXPECT_EQ(ground_of(r, ResultField::shear_strain).fills, 2u);
    EXPECT_FALSE(ground_of(r, ResultField::shear_strain).legend);
    EXPECT_TRUE(ground_of(r, ResultField::pore_pressure).legend);
    EXPECT_TRUE(ground_of(r, ResultField::total_head).legend);
}

// The rectangle given as two regions that meet along its diagonal, the two
// elements' common side: over the bands the side is drawn in the outline colour
// of the model picture, after every band and before the mesh and the boundary;
// with one region there is nothing to draw, and by soil the colours part them.
TEST_F(ResultsLayer, RegionOutlinesOverTheBands)
{
    // Shear strain 8 at the corner (10, 0), 0 elsewhere: the diagonal lies in
    // the lowest band, the lightest blue.
    Results r = rectangle();
    r.failure.strain = Array<double>{0, 8, 0, 0, 0, 0, 0, 0, 0};
    const Lines one_region = results_of(r, plain(ResultField::shear_strain));
    EXPECT_EQ(containing(one_region, "stroke " + outline), Lines{});

    r.built.regions = Array<geo::RegionPolygon>{
        geo::RegionPolygon{Array<double>{0, 0, 10, 0, 10, 5}},
        geo::RegionPolygon{Array<double>{0, 0, 10, 5, 0, 5}},
    };
    PictureState p = plain(ResultField::shear_strain);
    p.mesh = true;
    const quorin::RecordedCanvas recording =
        recorded([&] { draw_results(at20, Document{}, r, p); });
    const Lines lines = recording_lines(*recording.list);
    const std::string diagonal = solid(outline, 1, pts({{400, 300}, {500, 250}, {600, 200}}));
    ASSERT_EQ(containing(lines, "stroke " + outline), Lines{diagonal});
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const Lines bands = lines_starting(lines, "fill ");
    ASSERT_FALSE(bands.empty());
    EXPECT_GT(at(diagonal), at(bands.front()));
    EXPECT_LT(at(diagonal), at(lines_starting(lines, "stroke " + mesh_grey).front()));
    EXPECT_LT(at(diagonal), at(boundary_line));
    EXPECT_EQ(containing(results_of(r, plain()), "stroke " + outline), Lines{});

    // On the picture: the pixel on the middle of the side takes the outline's
    // dark brown (110, 100, 90) over the lowest band's light blue (187, 215, 248).
    const std::vector<uint8_t> pixels =
        quorin::render_to_bitmap(*recording.list, 800, 600, quorin::rgba32(255, 255, 255, 255));
    ASSERT_EQ(pixels.size(), 800u * 600u * 4u);
    const auto rgb = [&](int64_t x, int64_t y) {
        const uint8_t* q = pixels.data() + 4 * (y * 800 + x);
        return std::to_string(q[0]) + "," + std::to_string(q[1]) + "," + std::to_string(q[2]);
    };
    EXPECT_EQ(rgb(440, 260), "187,215,248");  // inside the band, off the side
    const uint8_t* middle = pixels.data() + 4 * (250 * 800 + 500);
    EXPECT_LT(middle[0], 160) << rgb(500, 250);
    EXPECT_LT(middle[2], 200) << rgb(500, 250);
}

TEST_F(ResultsLayer, FieldTitles)
{
    const char* const titles[] = {"",
                                  "Displacement (mm)",
                                  "Shear strain (%)",
                                  "σ′x (kPa)",
                                  "σ′y (kPa)",
                                  "τxy (kPa)",
                                  "p′ (kPa)",
                                  "q (kPa)",
                                  "Pore pressure (kPa)",
                                  "Total head (m)",
                                  ""};
    for (uint32_t f = 0; f < std::size(titles); ++f)
        EXPECT_EQ(std::string(result_field_title(f).view()), titles[f]) << f;
}

// A record no run makes: a triangle naming node 1 000 000, displacements for
// half the nodes, yielding flags and wall forces short of their elements, and a
// boundary side and a wall naming a missing node. What is whole is drawn; under
// the address sanitizer nothing is read past a list.
TEST_F(ResultsLayer, InconsistentListsAreDrawnAsFarAsTheyAgree)
{
    Results r = rectangle();
    r.mesh.tri = Array<int64_t>{0, 1, 2, 4, 5, 6, 0, 2, 1000000, 6, 7, 8, 0, 1};
    r.mesh.soil = Array<int64_t>{0, 1, 0};
    r.mesh.edges = Array<int64_t>{0, 4, 1, 1, 5, 2000000, 2, 7};
    r.mesh.wallNodes.push(Array<int64_t>{1, 5, 2, 2, 7, 9});
    r.stability.failure.u = Array<double>{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
    r.stability.failure.maxMove = 0.1;
    r.stability.failure.yielding = Array<bool>{true, true};
    r.stability.failure.wallForce = Array<double>{0, 0};
    r.failure.strain = Array<double>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    PictureState p = moving(1);
    p.mesh = true;
    p.yielding = true;
    p.wallMoments = true;
    p.field = ResultField::shear_strain;
    const Lines lines = results_of(r, p);
    EXPECT_EQ(containing(lines, arrow_grey), Lines{});
    EXPECT_EQ(containing(lines, slate), Lines{});
    EXPECT_EQ(
        containing(lines, "stroke " + mesh_grey),
        (Lines{solid(mesh_grey, 0.5, pts({{400, 300}, {600, 300}, {600, 200}, {400, 300}}))}));
    EXPECT_EQ(containing(lines, "stroke " + boundary),
              (Lines{solid(boundary, 1.2, pts({{400, 300}, {600, 300}}))}));
    const Lines marks = containing(lines, "fill " + red);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(std::count(marks[0].begin(), marks[0].end(), '('), 2) << marks[0];  // two marks

    // By soil, the same elements.
    p.field = ResultField::soils;
    EXPECT_EQ(lines_starting(results_of(r, p), "fill ").size(), 1u + 1u);  // a soil, the marks
}

}  // namespace
}  // namespace app
