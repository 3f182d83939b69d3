// The picture frame, read from its recordings as lines: the grid's steps, lines
// and labels, the choice of the layer, the fitted view of a paint, and the
// pointer's readout. Unless a test says otherwise the picture is a stored view of
// an empty document on an 800 × 600 canvas, whose model layer draws nothing, so
// the recording is the grid alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "app/analysis/results.h"
#include "app/doc/shapes.h"
#include "app/viewport/picture_frame.h"
#include "app/viewport/ticks.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/theme.h"
#include "tests/app/doc/doc_fixtures.h"
#include "tests/app/viewport/expected_lines.h"

namespace app {
namespace {

using quorin::Array;
using namespace expected;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

const std::string grey = colour_of({quorin::colour_tag_rgba, {{128, 128, 128, 0.1}}});
const std::string secondary = theme(quorin::ThemeEntry::secondary);
const std::string text_colour = theme(quorin::ThemeEntry::text);

// A stored view: no fit pending.
PictureState view_of(double width, double height, double scale, double centreX, double centreY)
{
    PictureState p;
    p.width = width;
    p.height = height;
    p.fitRequested = false;
    p.scale = scale;
    p.centreX = centreX;
    p.centreY = centreY;
    return p;
}

Lines picture_of(const Document& doc, const PictureState& picture, uint32_t sideTab = 0,
                 const Results& results = {}, bool resultsCurrent = false)
{
    return drawn(
        [&] { draw_picture(doc, region_polygons(doc), picture, sideTab, results, resultsCurrent); },
        picture.width, picture.height);
}

Lines grid_of(const PictureState& picture)
{
    return picture_of(Document{}, picture);
}

// A vertical grid line at X with its label at the bottom of an h px canvas.
Lines column(double x, double h, const std::string& label)
{
    return {solid(grey, 1, pts({{x, 0}, {x, h}})),
            anchored(label, x, h - 4, 10, secondary, 4, false)};
}

// A horizontal grid line at Y across a w px canvas, its label at its left end.
Lines row(double y, double w, const std::string& label)
{
    return {solid(grey, 1, pts({{0, y}, {w, y}})),
            anchored(label, 5, y - 2, 10, secondary, 7, false)};
}

// The grid lines that run across the canvas (horizontal) or down it.
int count_lines(const Lines& lines, bool horizontal)
{
    const std::string stroke = solid(grey, 1, "pts=(");
    int n = 0;
    for (const std::string& l : lines) {
        double x1, y1, x2, y2;
        if (l.rfind(stroke, 0) == 0 &&
            std::sscanf(l.c_str() + stroke.size(), "%lf,%lf %lf,%lf", &x1, &y1, &x2, &y2) == 4 &&
            (y1 == y2) == horizontal)
            ++n;
    }
    return n;
}

class PictureFrame : public ::testing::Test {
  protected:
    quorin::FakeShaperScope fake_;
};

// ---- The grid ----

TEST_F(PictureFrame, StepCountStepAndDecimals)
{
    struct Case {
        const char* what;
        double width, scale;
        double count, step;
        int64_t decimals;
    } cases[] = {
        {"800 / 90 = 8.9, truncated", 800, 20, 8, 5, 0},
        {"at 200 px/m", 800, 200, 8, 0.5, 1},
        {"8.4 m over 8 steps is above 1 m; over 9 it would be below", 800, 800 / 8.4, 8, 2, 0},
        {"15 m over 8 steps is below 2 m; over 7 it would be above", 800, 800 / 15.0, 8, 2, 0},
        {"359 px is below 4 steps", 359, 20, 4, 5, 0},
        {"a NaN width counts 4 and gives no step", nan, 20, 4, nan, 0},
        {"an infinite width: a bounded count, no finite step", inf, 20, 1e15, inf, 0},
        {"0.05 m", 800, 2000, 8, 0.05, 2},
        {"a step below a micrometre keeps 6 decimals", 800, 1e9, 8, 1e-7, 6},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const GridSteps g = grid_steps(t.width, t.scale);
        EXPECT_EQ(g.count, t.count);
        if (std::isfinite(t.step))
            EXPECT_NEAR(g.step, t.step, t.step * 1e-12);
        else
            EXPECT_TRUE(std::isnan(t.step) ? std::isnan(g.step) : g.step == t.step);
        EXPECT_EQ(g.decimals, t.decimals);
    }
}

TEST_F(PictureFrame, FiveMetreGridAtTwentyPixels)
{
    // x from −20 to 20 m and y from −15 to 15 m are on the canvas.
    Lines want;
    for (int k = 0; k <= 8; ++k)
        want = with(want, column(100.0 * k, 600, std::to_string(-20 + 5 * k)));
    for (int k = 0; k <= 6; ++k)
        want = with(want, row(600 - 100.0 * k, 800, std::to_string(-15 + 5 * k)));
    EXPECT_EQ(grid_of(view_of(800, 600, 20, 0, 0)), want);
}

TEST_F(PictureFrame, HalfMetreLabelsKeepTheirTrailingZero)
{
    // x from 9 to 13 m; y from 5.5 to 7 m, so the first row is at 5.5 m.
    const Lines lines = grid_of(view_of(800, 300, 200, 11, 6.25));
    const char* const xs[] = {"9.0", "9.5", "10.0", "10.5", "11.0", "11.5", "12.0", "12.5", "13.0"};
    Lines want;
    for (int k = 0; k < 9; ++k)
        want = with(want, column(100.0 * k, 300, xs[k]));
    const char* const ys[] = {"5.5", "6.0", "6.5", "7.0"};
    for (int k = 0; k < 4; ++k)
        want = with(want, row(300 - 100.0 * k, 800, ys[k]));
    EXPECT_EQ(lines, want);
}

TEST_F(PictureFrame, ResidueOfAccumulatedStepsReadsZero)
{
    // At 1000 px/m the step is 0.1 m; from the left edge at −0.3 m the fourth
    // tick is a sum of steps that misses 0.
    const PictureState p = view_of(800, 600, 1000, 0.1, 0);
    const Array<double> ticks = nice_ticks(0.1 - 400.0 / 1000, 0.1 + 400.0 / 1000, 8);
    ASSERT_GE(ticks.size(), 4);
    ASSERT_NE(ticks.at(3), 0.0);
    ASSERT_LT(std::fabs(ticks.at(3)), 1e-15);
    const Lines lines = grid_of(p);
    const Lines want = column((ticks.at(3) - 0.1) * 1000 + 400, 600, "0.0");
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(Lines(lines.begin() + 6, lines.begin() + 8), want);
}

TEST_F(PictureFrame, LinesAreBounded)
{
    // 1500 m of height in 5 m steps would be 301 rows.
    const Lines tall = grid_of(view_of(400, 30000, 20, 0, 0));
    EXPECT_EQ(count_lines(tall, true), 200);
    // 8000 px make 88 steps across, of which 50 are drawn.
    const Lines wide = grid_of(view_of(8000, 600, 20, 0, 0));
    EXPECT_EQ(count_lines(wide, false), 50);
    // A view with no usable scale draws no grid at all, and nothing else.
    EXPECT_EQ(grid_of(view_of(800, 600, 0, 0, 0)), Lines{});
    EXPECT_EQ(grid_of(view_of(800, 600, nan, 0, 0)), Lines{});
}

// ---- The layer ----

// Region 3 of soil 1, (0, 0) to (10, 5) m.
Document one_region()
{
    Document doc;
    Soil soil;
    soil.id = 1;
    doc.soils.push(soil);
    doc.regions.push(Region{.id = 3,
                            .name = {},
                            .soil = 1,
                            .points = points({{"0", "0"}, {"10", "0"}, {"10", "5"}, {"0", "5"}}),
                            .size = {}});
    return doc;
}

// One six-node element over half of the region, with its outline.
Results one_element()
{
    Results r;
    r.done = true;
    r.mesh.x = Array<double>{0, 10, 10, 5, 10, 5};
    r.mesh.y = Array<double>{0, 0, 5, 0, 2.5, 2.5};
    r.mesh.tri = Array<int64_t>{0, 1, 2, 3, 4, 5};
    r.mesh.soil = Array<int64_t>{0};
    r.mesh.edges = Array<int64_t>{0, 3, 1, 1, 4, 2, 2, 5, 0};
    r.built.soils = Array<geo::ModelSoil>{geo::ModelSoil{}};
    return r;
}

bool has(const Lines& lines, const std::string& start)
{
    for (const std::string& l : lines) {
        if (l.rfind(start, 0) == 0)
            return true;
    }
    return false;
}

TEST_F(PictureFrame, ExactlyOneLayer)
{
    const Document doc = one_region();
    PictureState picture = view_of(800, 600, 20, 0, 0);
    picture.region = 3;
    Results stopped = one_element();
    stopped.problem = "Stopped."_s;
    Results no_node = one_element();
    no_node.mesh = geo::Mesh{};

    const std::string results_boundary = "stroke 90,84,76,255 w=1.2 ";
    const std::string selected = "stroke " + theme(quorin::ThemeEntry::blue) + " w=2 ";
    const std::string outlined = "stroke " + outline + " w=1 ";
    struct Case {
        const char* what;
        uint32_t sideTab;
        Results results;
        bool current;
        bool results_drawn, editing;
    } cases[] = {
        {"the model side", 0, one_element(), true, false, true},
        {"the results side", 1, one_element(), true, true, false},
        {"stale results", 1, one_element(), false, false, false},
        {"a run that stopped", 1, stopped, true, false, false},
        {"a mesh of no node", 1, no_node, true, false, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Lines lines = picture_of(doc, picture, t.sideTab, t.results, t.current);
        // The grid comes first, under the layer.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), column(0, 600, "-20").front());
        EXPECT_EQ(has(lines, results_boundary), t.results_drawn);
        EXPECT_EQ(has(lines, selected), !t.results_drawn && t.editing);
        EXPECT_EQ(has(lines, outlined), !t.results_drawn && !t.editing);
    }
}

// ---- The view of a paint ----

// What the canvas's draw closure reads, answered from the fixture's fields.
struct Env {
    Document doc;
    PictureState picture;
    uint32_t sideTab = 0;
    Results results;

    PictureCanvasEnv places()
    {
        Env* e = this;
        PictureCanvasEnv env;
        env.polygons = region_polygons(doc);
        env.document = quorin::make_closure<Document&()>([e]() -> Document& { return e->doc; });
        env.picture =
            quorin::make_closure<PictureState&()>([e]() -> PictureState& { return e->picture; });
        env.sideTab = quorin::make_closure<uint32_t&()>([e]() -> uint32_t& { return e->sideTab; });
        env.results = quorin::make_closure<Results&()>([e]() -> Results& { return e->results; });
        return env;
    }
};

Lines painted(const PictureCanvasEnv& env, double width = 800, double height = 600)
{
    return drawn([&] { paint_picture_canvas(env, width, height); }, 800, 600);
}

TEST_F(PictureFrame, NoRegionsFitTheDefaultExtent)
{
    PictureState fitted;  // a fit requested, 800 × 600
    // 670 px for 40 m across, 450 px for 20 m up: the width decides.
    const double scale = 670.0 / 40;
    const Lines lines = grid_of(fitted);
    EXPECT_EQ(lines, grid_of(view_of(800, 600, scale, 20, 10 + 10 / scale)));
    // x = 0 and x = 40 m lie 65 px inside the edges.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), column(65, 600, "0"));
}

TEST_F(PictureFrame, PaintsFollowTheSizeAndStoreNothing)
{
    Env e;
    e.doc = one_region();
    const PictureCanvasEnv env = e.places();
    struct Size {
        double width, height;
    } sizes[] = {{800, 600}, {500, 400}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.width);
        e.picture.width = size.width;
        e.picture.height = size.height;
        const PictureState before = e.picture;
        // The region, 10 × 5 m, fitted into the canvas less 130 × 150 px.
        const double scale = std::fmin((size.width - 130) / 10, (size.height - 150) / 5);
        PictureState stored = view_of(size.width, size.height, scale, 5, 2.5 + 10 / scale);
        stored.region = e.picture.region;
        e.picture = stored;
        const Lines want = painted(env);
        e.picture = before;
        EXPECT_EQ(painted(env), want);
        EXPECT_EQ(e.picture, before) << "the paint stored nothing";
        EXPECT_EQ(painted(env, 123, 45), want) << "the canvas's own size is not used";
    }
}

// ---- The readout ----

// The box and the text of a readout that reads `text`, as the fake shaper
// measures it (6 px a character at size 12).
Lines readout(const std::string& text)
{
    const Lines box = drawn([&] {
        const double w = 6.0 * (text.size() - (text.find("\u2013") != std::string::npos ? 2 : 0));
        quorin::canvas_fill_rounded_rect(34, 8, w + 16, 22, {17, std::nullopt}, 6);
        quorin::canvas_stroke_rounded_rect(34, 8, w + 16, 22, {16, std::nullopt}, 1, 6);
    });
    return with(box, {anchored(text, 42, 19, 12, text_colour, 0, false)});
}

TEST_F(PictureFrame, Readout)
{
    Env e;
    e.sideTab = 1;  // no editing aids follow the pointer there
    struct Case {
        const char* what;
        double x, y;
        int64_t snapKind;
        const char* text;
    } cases[] = {
        {"unsnapped", 1.23, 4.56, 0, "x 1.23   y 4.56 m"},
        {"onto the middle of a side", 1.23, 4.56, 3, "x 1.230   y 4.560 m  (snapped)"},
        {"a NaN x", nan, 4.56, 0, "x \u2013   y 4.56 m"},
        {"an infinite y", 1.23, -inf, 1, "x 1.230   y \u2013 m  (snapped)"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        e.picture.pointerX = t.x;
        e.picture.pointerY = t.y;
        e.picture.snapKind = t.snapKind;
        e.picture.pointerInside = true;
        const Lines lines = painted(e.places());
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(Lines(lines.end() - 3, lines.end()), readout(t.text));
        // Without the pointer the paint is the picture alone.
        e.picture.pointerInside = false;
        EXPECT_EQ(painted(e.places()), grid_of(e.picture));
    }
}

// ---- The main window's two canvases ----

// The kept picture and the overlay over it, recorded apart, are the whole
// paint: on the Model side while a region is drawn, with the snap hint and the
// readout, and on the Results side, where the overlay holds the readout alone.
TEST_F(PictureFrame, UnderThePointerAndOverItMakeTheWholePaint)
{
    Env e;
    e.doc = one_region();
    e.picture = view_of(800, 600, 20, 5, 2.5);
    e.picture.region = 3;
    e.picture.drawing = 1;
    e.picture.picked = Array<double>{1, 1, 4, 1};
    e.picture.hovering = true;
    e.picture.hoverX = 4;
    e.picture.hoverY = 3;
    e.picture.pointerInside = true;
    e.picture.pointerX = 4;
    e.picture.pointerY = 3;
    e.picture.snapKind = 2;
    e.picture.snapX = 4;
    e.picture.snapY = 3;
    e.results = one_element();
    for (const uint32_t side : {0u, 1u}) {
        SCOPED_TRACE(side == 0 ? "model" : "results");
        e.sideTab = side;
        const PictureCanvasEnv env = e.places();
        const Lines under = drawn([&] { picture_under_pointer_draw(env)(800, 600); });
        const Lines over = drawn([&] { pointer_overlay_draw(env)(800, 600); });
        Lines both = under;
        both.insert(both.end(), over.begin(), over.end());
        EXPECT_EQ(both, painted(env));
        // The region being drawn (its line, two corners, the point's label), the
        // snap hint (its square and word) and the readout (box, border, text).
        EXPECT_EQ(over.size(), side == 0 ? 9u : 3u);
        // Nothing of what follows the pointer lies under it.
        e.picture.pointerInside = false;
        e.picture.drawing = 0;
        EXPECT_EQ(drawn([&] { picture_under_pointer_draw(e.places())(800, 600); }), under);
        e.picture.pointerInside = true;
        e.picture.drawing = 1;
    }
}

TEST_F(PictureFrame, TheKeptPictureKeyFollowsWhatItShows)
{
    const Document doc = one_region();
    const Results results = one_element();
    const PictureState picture = view_of(800, 600, 20, 5, 2.5);
    const uint64_t key = picture_cache_key(doc, picture, 1, results, true);
    EXPECT_EQ(picture_cache_key(doc, picture, 1, results, true), key);
    // What follows the pointer, or is never drawn, keeps it.
    PictureState pointer = picture;
    pointer.pointerX = 3;
    pointer.pointerInside = true;
    pointer.snapKind = 2;
    pointer.hovering = true;
    pointer.drawing = 1;
    pointer.picked = Array<double>{1, 2};
    pointer.dragDistance = 12;
    pointer.snapStep = "2"_s;
    EXPECT_EQ(picture_cache_key(doc, pointer, 1, results, true), key);
    // A copy of the document and of the results (sharing their lists) keeps it.
    const Document doc_copy = doc;
    const Results results_copy = results;
    EXPECT_EQ(picture_cache_key(doc_copy, pointer, 1, results_copy, true), key);

    struct Case {
        const char* what;
        void (*change)(Document&, PictureState&, uint32_t&, Results&, bool&);
    } const cases[] = {
        {"the document",
         [](Document& d, PictureState&, uint32_t&, Results&, bool&) { d.kh = "0.1"_s; }},
        {"the view", [](Document&, PictureState& p, uint32_t&, Results&, bool&) { p.scale = 21; }},
        {"the canvas size",
         [](Document&, PictureState& p, uint32_t&, Results&, bool&) { p.width = 801; }},
        {"a fit",
         [](Document&, PictureState& p, uint32_t&, Results&, bool&) { p.fitRequested = true; }},
        {"the field", [](Document&, PictureState& p, uint32_t&, Results&, bool&) { p.field = 5; }},
        {"the mesh shown",
         [](Document&, PictureState& p, uint32_t&, Results&, bool&) { p.mesh = true; }},
        {"the selected region",
         [](Document&, PictureState& p, uint32_t&, Results&, bool&) { p.region = 3; }},
        {"the side", [](Document&, PictureState&, uint32_t& s, Results&, bool&) { s = 0; }},
        {"stale results",
         [](Document&, PictureState&, uint32_t&, Results&, bool& c) { c = false; }},
        {"results of another run",
         [](Document&, PictureState&, uint32_t&, Results& r, bool&) { r = one_element(); }},
        {"a factor of safety",
         [](Document&, PictureState&, uint32_t&, Results& r, bool&) { r.lem.bishop = 1.5; }},
        {"a list of the results changed in place",
         [](Document&, PictureState&, uint32_t&, Results& r, bool&) { r.mesh.x.set(0, 0.5); }},
    };
    uint64_t last = key;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document d = doc;
        PictureState p = picture;
        uint32_t side = 1;
        Results r = results;
        bool current = true;
        c.change(d, p, side, r, current);
        const uint64_t changed = picture_cache_key(d, p, side, r, current);
        EXPECT_NE(changed, last);
        EXPECT_EQ(picture_cache_key(d, p, side, r, current), changed);
        last = changed;
        // Back to the first: a key of its own again, never one met before.
        const uint64_t back = picture_cache_key(doc, picture, 1, results, true);
        EXPECT_NE(back, changed);
        EXPECT_NE(back, key);
        last = back;
    }
}

}  // namespace
}  // namespace app
