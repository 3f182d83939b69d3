// The model layer, read from its recordings as lines. Unless a test says
// otherwise the world is seen at 20 px/m with its origin at the canvas point
// (400, 300) on an 800 × 600 canvas, so the square region below, (0, 0) to
// (10, 5) m, spans the canvas from (400, 300) to (600, 200). Shapes whose outline
// is a curve (the circles) are expected as the canvas builtin records them.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/doc/shapes.h"
#include "app/examples/example_documents.h"
#include "app/viewport/model_layer.h"
#include "app/viewport/picture_style.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "tests/app/doc/doc_fixtures.h"
#include "tests/app/viewport/expected_lines.h"

namespace app {
namespace {

using quorin::Array;
using quorin::Str;
using quorin::ThemeEntry;
using namespace expected;

// With its centre at (0, 0) the world origin falls on the canvas centre, so a point (x, y) m is
// drawn at (400 + 20x, 300 − 20y); the corner (10, 5) lands at (600, 200).
constexpr ViewTransform at20{800, 600, 20, 0, 0};
// The same mapping at 10 px/m: (5, 10) m lands at (450, 200) and x = 40 m at the right edge, 800
// px.
constexpr ViewTransform at10{800, 600, 10, 0, 0};  // the extent [0, 0, 40, 20] in view

// Colours as the recorder prints them, so expected lines compare as text with the recorded ones.
const std::string surface = theme(ThemeEntry::window_background);
const std::string secondary = theme(ThemeEntry::secondary);
const std::string orange = theme(ThemeEntry::orange);
const std::string theme_blue = theme(ThemeEntry::blue);

// The slot n is the soil's place in the document's soil list, not its id, as
// RegionsTakeTheColourOfTheirSoilsPlace checks.
std::string palette(int64_t n)
{
    return colour_of(soil_colour(n));
}

// Corners are given as text pairs, as a document stores them, so tests can also pass corners that
// are no number; the name and size stay empty.
Region region(int64_t id, int64_t soil,
              std::initializer_list<std::pair<const char*, const char*>> corners)
{
    return Region{.id = id, .name = {}, .soil = soil, .points = points(corners), .size = {}};
}

// Region 3, of soil 1: (0, 0), (10, 0), (10, 5), (0, 5) m.
Region square()
{
    return region(3, 1, {{"0", "0"}, {"10", "0"}, {"10", "5"}, {"0", "5"}});
}
// The square's corners under at20; the true flag closes the path, which the recording ends with Z.
const std::string square_path = pts({{400, 300}, {600, 300}, {600, 200}, {400, 200}}, true);

// Only the id is set; the region colour depends on nothing else of a soil.
Soil soil(int64_t id)
{
    Soil s;
    s.id = id;
    return s;
}

// Soil 1 is the only soil and first in the list, so every region of soil 1 takes palette slot 0.
Document with_regions(std::initializer_list<Region> regions)
{
    Document doc;
    doc.soils.push(soil(1));
    for (const Region& r : regions)
        doc.regions.push(r);
    return doc;
}

// Records draw_model on a canvas the size of the view, with the polygons rebuilt from the document
// on each call; the defaults give no selection, editing on, and the view at20.
Lines model_of(const Document& doc, const PictureState& picture = {}, bool editing = true,
               ViewTransform view = at20)
{
    return drawn([&] { draw_model(view, doc, region_polygons(doc), picture, editing); }, view.width,
                 view.height);
}

PictureState on_tab(uint32_t tab)
{
    PictureState p;
    p.modelTab = tab;
    return p;
}

// The handle of corner n (from 1) at the canvas point (x, y).
Lines handle(double x, double y, int n, bool active)
{
    // An active corner is filled and ringed in orange; any other is filled with the window
    // background inside a blue rim.
    const quorin::ThemeColour fill = active ? quorin::entry_colour(ThemeEntry::orange)
                                            : quorin::entry_colour(ThemeEntry::window_background);
    const quorin::ThemeColour rim =
        active ? quorin::entry_colour(ThemeEntry::orange) : quorin::entry_colour(ThemeEntry::blue);
    // An 8 px square centred on the corner, then its number 7 px right of and 6 px above it, at
    // size 10.
    Lines l = drawn([&] {
        quorin::canvas_fill_rounded_rect(x - 4, y - 4, 8, 8, fill, 0);
        quorin::canvas_stroke_rounded_rect(x - 4, y - 4, 8, 8, rim, 1.5, 0);
    });
    l.push_back(anchored(std::to_string(n), x + 7, y - 6, 10, secondary, 7));
    return l;
}

// The scope keeps text measured by the fake shaper for the whole test, so label positions in
// expected lines are exact.
class ModelLayer : public ::testing::Test {
  protected:
    quorin::FakeShaperScope fake_;
};

// ---- Regions ----

TEST_F(ModelLayer, SoilPalette)
{
    const char* const table[] = {"224,201,158,255", "178,199,163,255", "201,172,152,255",
                                 "171,192,213,255", "218,209,174,255", "193,174,203,255",
                                 "163,203,197,255", "226,183,172,255"};
    // Soils 0 to 7 each take their own palette entry, in order.
    for (int64_t n = 0; n < 8; ++n)
        EXPECT_EQ(palette(n), table[n]) << n;
    EXPECT_EQ(palette(8), table[0]) << "a ninth soil takes the first one's colour";
    EXPECT_EQ(palette(-1), table[7]) << "the low three bits of -1";
    // INT64_MIN is −2^63, whose low three bits are all zero, so it takes the first entry.
    EXPECT_EQ(palette(INT64_MIN), table[0]);
}

TEST_F(ModelLayer, RegionsTakeTheColourOfTheirSoilsPlace)
{
    // Soils 5 and 9; regions of soil 9, 9 and 42 (no such soil), side by side.
    Document doc;
    doc.soils.push(soil(5));
    doc.soils.push(soil(9));
    doc.regions.push(region(1, 9, {{"0", "0"}, {"1", "0"}, {"1", "1"}}));
    doc.regions.push(region(2, 9, {{"2", "0"}, {"3", "0"}, {"3", "1"}}));
    doc.regions.push(region(3, 42, {{"4", "0"}, {"5", "0"}, {"5", "1"}}));
    // Collects, in drawing order, the colour that follows "fill " up to the next space on each
    // fill line.
    const auto fills = [](const Document& d) {
        Lines colours;
        for (const std::string& line : lines_starting(model_of(d), "fill "))
            colours.push_back(line.substr(5, line.find(' ', 5) - 5));
        return colours;
    };
    // Soil 9 is second in the list, so slot 1; no soil has id 42, and that region falls back to
    // slot 0.
    EXPECT_EQ(fills(doc), (Lines{palette(1), palette(1), palette(0)}));

    // Soil 9 moved up the list: its regions now take the first colour.
    doc.soils = {soil(9), soil(5)};
    EXPECT_EQ(fills(doc), (Lines{palette(0), palette(0), palette(0)}));

    // The first of two soils with one id counts.
    doc.soils.push(soil(42));
    doc.soils.push(soil(42));
    // The list is now 9, 5, 42, 42; the first 42 sits at index 2, so that region takes slot 2.
    EXPECT_EQ(fills(doc), (Lines{palette(0), palette(0), palette(2)}));
}

TEST_F(ModelLayer, RegionsThatAreNotDrawn)
{
    const Document doc = with_regions({
        region(1, 1, {{"0", "0"}, {"1", "0"}}),
        region(2, 1, {{"0", "0"}, {"1", "0"}, {"1", "x"}}),
        region(3, 1, {}),
    });
    EXPECT_EQ(model_of(doc), Lines{}) << "two corners, a corner that is no number, no corners";
}

TEST_F(ModelLayer, Highlight)
{
    const Document doc = with_regions({square()});
    // An unselected region is a fill, then a 1 px outline in the outline colour.
    const Lines plain = {filled(palette(0), square_path), solid(outline, 1, square_path)};
    // The selected region keeps its fill, but its outline is blue and 2 px wide.
    const Lines blue_outline = {filled(palette(0), square_path), solid(theme_blue, 2, square_path)};
    PictureState selected = on_tab(ModelTab::geometry);
    selected.region = 3;

    EXPECT_EQ(model_of(doc, selected, false), plain)
        << "with editing false the selected region is outlined like the others";
    PictureState other = selected;
    other.region = 4;
    EXPECT_EQ(model_of(doc, other), plain) << "another region selected";
    for (const uint32_t tab : {ModelTab::soils, ModelTab::water, ModelTab::loads, ModelTab::support,
                               ModelTab::analysis}) {
        PictureState p = selected;
        p.modelTab = tab;
        EXPECT_EQ(model_of(doc, p), blue_outline) << "tab " << tab << ": no handles";
    }

    // On the Geometry tab the corners get handles numbered 1 to 4.
    const auto handles = [&](int64_t corner) {
        Lines l = blue_outline;
        const XY at[] = {{400, 300}, {600, 300}, {600, 200}, {400, 200}};
        for (int i = 0; i < 4; ++i)
            l = with(l, handle(at[i].first, at[i].second, i + 1, i == corner));
        return l;
    };
    // −1 and 4 match none of the indices 0 to 3, so no handle is active; 1 and 3 light the second
    // and fourth handles.
    for (const int64_t corner : {-1, 4, 1, 3}) {
        SCOPED_TRACE(corner);
        PictureState p = selected;
        p.corner = corner;
        EXPECT_EQ(model_of(doc, p), handles(corner));
    }

    // A region whose id is 0 is not selected by the 0 that selects none.
    Region zero = square();
    zero.id = 0;
    PictureState none = on_tab(ModelTab::geometry);
    none.region = 0;
    EXPECT_EQ(model_of(with_regions({zero}), none), plain);
}

// Corners closer than 12 px to the handle drawn before them get none, unless
// active: 41 corners 5 px apart along the square's bottom, then its top two.
TEST_F(ModelLayer, CrowdedCornersShareAHandle)
{
    // 41 bottom corners at x = 0.25k m, which are 5 px apart at 20 px/m.
    Region crowded = square();
    crowded.points = Array<Point>();
    for (int k = 0; k <= 40; ++k)
        crowded.points.push(Point{Str(std::to_string(0.25 * k)), Str("0")});
    crowded.points.push(Point{Str("10"), Str("5")});
    crowded.points.push(Point{Str("0"), Str("5")});
    const Document doc = with_regions({crowded});
    // The path is built by hand because 43 corners are too many to list as pairs.
    std::string path = "pts=(";
    for (int k = 0; k <= 40; ++k)
        path += (k > 0 ? " " : "") + recording_point(400.0 + 5.0 * k, 300.0);
    path += " " + recording_point(600, 200) + " " + recording_point(400, 200) + " Z)";

    struct Case {
        int64_t active;
        std::vector<int> bottom;  // the handles along the bottom, by k
    };
    // A handle needs 12 px from the last one drawn, so at 5 px steps every third corner gets one:
    // k = 0, 3, …, 39, and k = 40 is only 5 px past 39.
    std::vector<int> every_third, after_the_second{0, 1};
    for (int k = 0; k <= 39; k += 3)
        every_third.push_back(k);
    // With corner 1 active it is drawn 5 px after corner 0, and spacing then counts from it: 4
    // lies 15 px on, then 7, …, 40.
    for (int k = 4; k <= 40; k += 3)
        after_the_second.push_back(k);
    for (const Case& c : {Case{-1, every_third}, Case{1, after_the_second}}) {
        SCOPED_TRACE(c.active);
        PictureState p = on_tab(ModelTab::geometry);
        p.region = 3;
        p.corner = c.active;
        Lines want = {filled(palette(0), path), solid(theme_blue, 2, path)};
        for (const int k : c.bottom)
            want = with(want, handle(400.0 + 5.0 * k, 300, k + 1, k == c.active));
        // The top corners lie 100 px above the bottom row, so they always get handles; they are
        // numbered 42 and 43.
        want = with(want, handle(600, 200, 42, false));
        want = with(want, handle(400, 200, 43, false));
        EXPECT_EQ(model_of(doc, p), want);
    }
}

TEST_F(ModelLayer, EachRegionIsFinishedBeforeTheNext)
{
    Region second = square();
    second.id = 4;
    PictureState p = on_tab(ModelTab::geometry);
    p.region = 3;
    const Lines lines = model_of(with_regions({square(), second}), p);
    // Region 3, selected: fill, outline and four handles of three lines each; then region 4: fill
    // and outline.
    ASSERT_EQ(lines.size(), 2u + 4u * 3u + 2u);
    EXPECT_EQ(lines[lines.size() - 2], filled(palette(0), square_path))
        << "the later region covers the earlier one's handles";
}

// ---- The water table ----

Document table(std::initializer_list<std::pair<const char*, const char*>> xy,
               std::initializer_list<Region> regions = {})
{
    // A document in table water mode whose table corners are parsed from text like region corners.
    Document doc = with_regions(regions);
    doc.water = WaterMode::table;
    doc.table = points(xy);
    return doc;
}

Lines strokes_in(const Lines& lines, const std::string& colour)
{
    // The trailing space keeps a colour from matching a longer colour that starts with it.
    return lines_starting(lines, "stroke " + colour + " ");
}

TEST_F(ModelLayer, WaterTableIsCarriedToTheModelsEdges)
{
    // No regions: the extent is [0, 0, 40, 20], from x = 0 (400 px) to 40 (800 px).
    const Lines none =
        strokes_in(model_of(table({{"5", "10"}, {"20", "12"}, {"35", "8"}}), {}, true, at10), blue);
    // At at10 the table points (5, 10), (20, 12) and (35, 8) m fall at (450, 200), (600, 180) and
    // (750, 220).
    ASSERT_EQ(none.size(), 3u) << "the extensions, the table, its one mark";
    EXPECT_EQ(none[0], dashed(blue, 1.5, "[6,4]", "pts=(400,200 450,200)(750,220 800,220)"));
    // The dashed extensions run level from the first and last points out to x = 0 and x = 40 m, at
    // 400 and 800 px.
    EXPECT_EQ(none[1], solid(blue, 2, pts({{450, 200}, {600, 180}, {750, 220}})));

    // Left of the square region (0 to 10 m) the left extension has no length; a
    // table point that is no number is left out.
    const Lines left =
        strokes_in(model_of(table({{"-5", "4"}, {"x", "1"}, {"8", "3"}}, {square()})), blue);
    ASSERT_EQ(left.size(), 3u);
    // Under at20 the point (−5, 4) falls at (300, 220), left of the model, so the left extension
    // starts and ends there; the right extension reaches the square's edge at 10 m, 600 px.
    EXPECT_EQ(left[0], dashed(blue, 1.5, "[6,4]", "pts=(300,220 300,220)(560,240 600,240)"));
    EXPECT_EQ(left[1], solid(blue, 2, pts({{300, 220}, {560, 240}})));
}

TEST_F(ModelLayer, WaterTableDrawdownAndHandles)
{
    // One valid point: no line, but its handle on the Water tab.
    Document doc = table({{"5", "10"}, {"6", ""}});
    const auto model = [&](uint32_t tab, bool editing = true) {
        return model_of(doc, on_tab(tab), editing, at10);
    };
    const Lines circle = drawn([] {
        quorin::canvas_fill_circle(450, 200, 4.5,
                                   quorin::entry_colour(ThemeEntry::window_background));
        quorin::canvas_stroke_circle(450, 200, 4.5, water_blue, 1.5);
    });
    EXPECT_EQ(model(ModelTab::geometry), Lines{});
    EXPECT_EQ(model(ModelTab::water), circle);
    EXPECT_EQ(model(ModelTab::water, false), Lines{}) << "not editing";

    // With the drawdown on, its line over the extent (0 to 40 m) and its label,
    // the level as typed.
    doc.drawdown = true;
    doc.drawdownLevel = "6"_s;
    // A level of 6 m lies at 300 − 60 = 240 px; the label is anchored 4 px in from the right edge
    // and 3 px above the line.
    const Lines drawdown = {
        dashed(red, 1.5, "[3,3]", pts({{400, 240}, {800, 240}})),
        anchored("after the drawdown: 6 m", 796, 237, 10, red, 8),
    };
    EXPECT_EQ(model(ModelTab::geometry), drawdown);
    EXPECT_EQ(model(ModelTab::water), with(drawdown, circle))
        << "the handles come after the drawdown";
    doc.drawdownLevel = " 6.0 "_s;
    // The label shows the level as typed, spaces included, while the spaced value still parses as
    // a number.
    EXPECT_EQ(lines_starting(model(ModelTab::geometry), "text "),
              Lines{anchored("after the drawdown:  6.0  m", 796, 237, 10, red, 8)});
    doc.drawdownLevel = "low"_s;
    EXPECT_EQ(model(ModelTab::geometry), Lines{}) << "a level that is no number";
    doc.drawdownLevel = "6"_s;
    doc.drawdown = false;
    EXPECT_EQ(model(ModelTab::geometry), Lines{}) << "the drawdown off";
}

// ---- Water levels ----

Document levels(std::initializer_list<WaterLevel> list, bool drawdown = false)
{
    Document doc;
    // Levels are drawn in seepage mode; the drawdown switch decides whether the after line is
    // drawn.
    doc.water = WaterMode::seepage;
    doc.drawdown = drawdown;
    for (const WaterLevel& l : list)
        doc.heads.push(l);
    return doc;
}

WaterLevel level(const char* head, const char* x1, const char* x2, const char* after = "")
{
    // Each level gets id 1; no test here depends on the id.
    return WaterLevel{
        .id = 1, .head = Str(head), .x1 = Str(x1), .x2 = Str(x2), .after = Str(after)};
}

TEST_F(ModelLayer, WaterLevels)
{
    // At a single x the level is 28 px long at any zoom, centred on x = 10 m,
    // which stands at the canvas centre here.
    for (const double scale : {20.0, 200.0}) {
        SCOPED_TRACE(scale);
        const ViewTransform view{800, 600, scale, 10, 0};
        const Lines lines = model_of(levels({level("1", "10", "10")}), {}, true, view);
        // A head of 1 m lies scale px above the centre line: 280 px at 20 px/m and 100 px at 200
        // px/m; the line runs from 386 to 414 px, 14 px each side of 400.
        const double y = 300 - scale;
        ASSERT_EQ(lines.size(), 3u) << "the line, its mark, its label";
        EXPECT_EQ(lines[0], solid(blue, 2, pts({{386, y}, {414, y}})));
        EXPECT_EQ(lines[2], anchored("1 m", 400, y - 14, 10, blue, 4));
    }

    // Given backwards: from 5 to 15 m, labelled over 10 m; the drawdown's line and
    // label below it.
    const Lines backwards = model_of(levels({level("2", "15", "5", "0.5")}, true));
    ASSERT_EQ(backwards.size(), 5u);
    // From 5 to 15 m is 500 to 700 px at 20 px/m, and the head of 2 m sits at 260 px.
    EXPECT_EQ(backwards[0], solid(blue, 2, pts({{500, 260}, {700, 260}})));
    EXPECT_EQ(backwards[2], anchored("2 m", 600, 246, 10, blue, 4));
    // After the drawdown 0.5 m lies at 290 px; its label hangs 4 px below the line, while the
    // head's label sits 14 px above its line.
    EXPECT_EQ(backwards[3], dashed(red, 1.5, "[3,3]", pts({{500, 290}, {700, 290}})));
    EXPECT_EQ(backwards[4], anchored("after: 0.5 m", 600, 294, 10, red, 3));
    EXPECT_EQ(model_of(levels({level("2", "15", "5", "0.5")}, false)).size(), 3u)
        << "the drawdown off: no after line";
    EXPECT_EQ(model_of(levels({level("2", "15", "5", "none")}, true)).size(), 3u)
        << "an after that is no number";

    EXPECT_EQ(model_of(levels({level("x", "0", "5"), level("1", "", "5"), level("1", "0", "?")})),
              Lines{})
        << "a head, x1 or x2 that is no number";

    // The dam example's two level labels, checked only up to the text and the space after it.
    const Lines dam = lines_starting(model_of(build_example("dam"_s)), "text ");
    ASSERT_EQ(dam.size(), 2u);
    EXPECT_EQ(dam[0].substr(0, 12), "text \"10 m\" ");
    EXPECT_EQ(dam[1].substr(0, 11), "text \"0 m\" ");
}

TEST_F(ModelLayer, NoWaterDrawnForNoneAndRu)
{
    for (const WaterMode mode : {WaterMode::none, WaterMode::ru}) {
        // A table, a level and a drawdown are all set, so each of them is shown to be left out.
        Document doc = table({{"0", "1"}, {"5", "1"}});
        doc.heads.push(level("1", "0", "5"));
        doc.drawdown = true;
        doc.drawdownLevel = "0"_s;
        doc.water = mode;
        EXPECT_EQ(model_of(doc, on_tab(ModelTab::water)), Lines{});
    }
}

// ---- The earthquake note ----

TEST_F(ModelLayer, EarthquakeNote)
{
    struct Case {
        const char* kh;
        const char* kv;
        const char* note;  // empty for none
    } const cases[] = {
        {"0.1", "", "Seismic: kh = 0.1 →, kv = 0"},
        {"-0.15", "0.05", "Seismic: kh = -0.15 ←, kv = 0.05 ↓"},
        {"", "-0.2", "Seismic: kh = 0, kv = -0.2 ↑"},
        {"0.123456", "0", "Seismic: kh = 0.1235 →, kv = 0"},
        {"0", "x", ""},
        {"-0", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kh);
        Document doc;
        doc.kh = Str(c.kh);
        doc.kv = Str(c.kv);
        const Lines expected =
            *c.note ? Lines{anchored(c.note, 788, 12, 11, secondary, 6, false)} : Lines{};
        EXPECT_EQ(model_of(doc), expected);
    }
    const auto note_of = [](const char* example) {
        const Lines texts = lines_starting(model_of(build_example(Str(example))), "text ");
        // The note is drawn last, so the last text line is taken; an example with no text gives an
        // empty string.
        return texts.empty() ? std::string() : texts.back();
    };
    EXPECT_EQ(note_of("embankment").substr(0, 38), "text \"Seismic: kh = 0.05 →, kv = 0\" ");
    EXPECT_EQ(note_of("p-quake").substr(0, 40), "text \"Seismic: kh = -0.432 ←, kv = 0\" ");
}

// ---- The region being drawn and the snap hint ----

TEST_F(ModelLayer, RegionBeingDrawn)
{
    PictureState p = on_tab(ModelTab::soils);  // whatever the tab
    p.drawing = 1;
    p.picked = {2, 3};
    p.hoverX = 4.12345;
    p.hoverY = 5.5;
    // The last picked point (2, 3) m falls at (440, 240).
    const Lines dot = drawn(
        [] { quorin::canvas_fill_circle(440, 240, 3.5, quorin::entry_colour(ThemeEntry::blue)); });

    p.hovering = true;
    // The pointer at (4.12345, 5.5) m is drawn at (482.47, 190); the dashed line runs to it from
    // the last picked point, and its label shows three decimals, 10 px right of and 10 px above
    // it.
    EXPECT_EQ(model_of(Document{}, p),
              with({dashed(theme_blue, 2, "[6,4]", pts({{440, 240}, {482.47, 190}}))},
                   with(dot, {anchored("4.123, 5.5", 492.47, 180, 11, theme_blue, 7)})));

    p.hovering = false;
    EXPECT_EQ(model_of(Document{}, p), dot) << "the pointer outside: only the dot";
    EXPECT_EQ(model_of(Document{}, p, false), Lines{}) << "not editing";
    p.drawing = 0;
    EXPECT_EQ(model_of(Document{}, p), Lines{}) << "not drawing";
}

TEST_F(ModelLayer, SnapHints)
{
    PictureState p;
    p.pointerInside = true;
    p.snapX = 5;
    p.snapY = 5;  // the canvas point (500, 200)
    const auto hint = [&](int64_t kind, bool editing = true) {
        PictureState q = p;
        q.snapKind = kind;
        return model_of(Document{}, q, editing);
    };
    EXPECT_EQ(hint(SnapKind::none), Lines{});
    EXPECT_EQ(hint(SnapKind::grid), Lines{});
    // Each hint word is anchored 11 px right of and 9 px below the snap point; a side hint is a
    // cross of two 12 px diagonals.
    EXPECT_EQ(hint(SnapKind::side), (Lines{solid(orange, 2, pts({{494, 194}, {506, 206}})),
                                           solid(orange, 2, pts({{494, 206}, {506, 194}})),
                                           anchored("on side", 511, 209, 10, orange, 5)}));
    EXPECT_EQ(hint(SnapKind::middle),
              (Lines{solid(orange, 2, pts({{500, 192}, {508, 206}, {492, 206}}, true)),
                     anchored("middle", 511, 209, 10, orange, 5)}));
    EXPECT_EQ(hint(SnapKind::corner), with(drawn([] {
                                               // A corner hint is a 14 px square centred on the
                                               // point.
                                               quorin::canvas_stroke_rounded_rect(
                                                   493, 193, 14, 14,
                                                   quorin::entry_colour(ThemeEntry::orange), 2, 0);
                                           }),
                                           {anchored("corner", 511, 209, 10, orange, 5)}));
    EXPECT_EQ(hint(SnapKind::side, false), Lines{}) << "not editing";
    p.pointerInside = false;
    EXPECT_EQ(hint(SnapKind::side), Lines{}) << "the pointer outside";
}

// ---- Reinforcement and walls ----

TEST_F(ModelLayer, SelectedBarOnTheSupportTab)
{
    const Document doc = build_example("nails"_s);
    // Joins the width of each purple stroke, in drawing order, reading the text between " w=" and
    // " dashes".
    const auto widths = [&](uint32_t tab, bool editing) {
        PictureState p = on_tab(tab);
        p.bar = 2;
        p.wall = 1;
        std::string w;
        for (const std::string& line : strokes_in(model_of(doc, p, editing), purple))
            w += line.substr(line.find(" w=") + 3, line.find(" dashes") - line.find(" w=") - 3) +
                 " ";
        return w;
    };
    // Four nails, each a line and its plate.
    EXPECT_EQ(widths(ModelTab::support, true), "2.5 3 4 3 2.5 3 2.5 3 ");
    EXPECT_EQ(widths(ModelTab::support, false), "2.5 3 2.5 3 2.5 3 2.5 3 ");
    EXPECT_EQ(widths(ModelTab::geometry, true), "2.5 3 2.5 3 2.5 3 2.5 3 ");

    PictureState p = on_tab(ModelTab::support);
    p.wall = 1;
    // The selected wall gets one highlight stroke, only while editing.
    EXPECT_EQ(strokes_in(model_of(doc, p), highlight).size(), 1u) << "the selected wall";
    EXPECT_EQ(strokes_in(model_of(doc, p, false), highlight).size(), 0u);
}

TEST_F(ModelLayer, NailsExample)
{
    const Lines lines = model_of(build_example("nails"_s));
    EXPECT_EQ(strokes_in(lines, purple).size(), 8u) << "four bars with their plates";
    EXPECT_EQ(strokes_in(lines, slate).size(), 1u) << "one wall";
    // The order of the layers: ground, bars, walls.
    EXPECT_EQ(lines.front().substr(0, 5), "fill ");
    EXPECT_EQ(lines.back().substr(0, 7 + slate.size()), "stroke " + slate);
}

}  // namespace
}  // namespace app
