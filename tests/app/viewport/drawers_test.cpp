// The shared drawers of the picture (water lines, loads, arrows, bars and
// walls), read from their recordings as lines. The world is seen at 20 px/m with
// its origin at the canvas point (400, 300), over level ground whose surface is
// y = 0 from x = -10 to x = 30. Text is laid out by the fake shaper: a character
// is half the size wide and a line 1.2 times the size high.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/doc/shapes.h"
#include "app/viewport/bars_and_walls.h"
#include "app/viewport/picture_style.h"
#include "app/viewport/water_and_loads.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/theme.h"
#include "tests/app/doc/doc_fixtures.h"
#include "tests/app/viewport/expected_lines.h"

namespace app {
namespace {

using quorin::Array;
using quorin::Str;
using namespace expected;

// The view puts world (x, y) at canvas (400 + 20x, 300 − 20y), so y grows upward: the water line's
// point (1, 1) lands on (420, 280).
constexpr ViewTransform at20{800, 600, 20, 0, 0};
// NaN and infinity feed the arrow limit, the arrow end and the tensions, to show what the drawers
// do with numbers that are not finite.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// A surcharge's arrow standing on the canvas point (x, y): a 28 px shaft, a head
// of 6 by 5.4.
Lines down_arrow(double x, double y)
{
    // The shaft ends on the head's tip, 2 px above the ground point. The head is 6 long and 5.4
    // wide, the same as arrow_shape with a limit of 6, whose head width is 0.9 of its length.
    return {solid(red, 1.5, pts({{x, y - 30}, {x, y - 2}})),
            filled(red, pts({{x, y - 2}, {x - 2.7, y - 8}, {x + 2.7, y - 8}}, true))};
}

// A document of one region with the given corners.
Document one_region(std::initializer_list<std::pair<const char*, const char*>> corners)
{
    Document doc;
    doc.regions.push(Region{.id = 1, .name = {}, .soil = 1, .points = points(corners), .size = {}});
    return doc;
}

Document ground()
{
    // A 40 m by 5 m block whose top edge is the ground. The tests that need "no ground" place
    // their loads beyond x = 30.
    return one_region({{"-10", "-5"}, {"30", "-5"}, {"30", "0"}, {"-10", "0"}});
}

class Drawers : public ::testing::Test {
  protected:
    // Held for each test's whole run, so every label is measured by the fake shaper that
    // `anchored` assumes.
    quorin::FakeShaperScope fake_;
};

// ---- Water lines ----

TEST_F(Drawers, WaterLineMarks)
{
    // The water mark is a closed, downward-pointing triangle 12 px wide, its base 11 px and its
    // tip 2 px above the segment's midpoint.
    auto mark = [](double mx, double my) {
        return solid(blue, 1.5, pts({{mx - 6, my - 11}, {mx + 6, my - 11}, {mx, my - 2}}, true));
    };
    // `points` is flat x, y pairs. Each mark sits at the midpoint of one segment, and which
    // segments get one depends on how many points there are.
    struct Case {
        const char* what;
        Array<double> points;
        Lines lines;
    } const cases[] = {
        {"two points: one mark in the middle",
         {0, 0, 10, 0},
         {solid(blue, 2, pts({{400, 300}, {600, 300}})), mark(500, 300)}},
        {"an odd last number is ignored",
         {0, 0, 10, 0, 5},
         {solid(blue, 2, pts({{400, 300}, {600, 300}})), mark(500, 300)}},
        {"three points: one mark, over the second segment",
         {0, 0, 1, 1, 2, 0},
         {solid(blue, 2, pts({{400, 300}, {420, 280}, {440, 300}})), mark(430, 290)}},
        {"four points: the first and the third segment",
         {0, 0, 1, 0, 2, 0, 3, 0},
         {solid(blue, 2, pts({{400, 300}, {420, 300}, {440, 300}, {460, 300}})), mark(410, 300),
          mark(450, 300)}},
        {"eight points: the second and the sixth segment",
         {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0},
         {solid(blue, 2,
                pts({{400, 300},
                     {420, 300},
                     {440, 300},
                     {460, 300},
                     {480, 300},
                     {500, 300},
                     {520, 300},
                     {540, 300}})),
          mark(430, 300), mark(510, 300)}},
        {"one point draws nothing", {0, 0}, {}},
        {"three numbers draw nothing", {0, 0, 1}, {}},
        {"no points draw nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With false, the line is drawn as a solid 2 px stroke carrying the marks. Fewer than two
        // whole points draw nothing at all.
        EXPECT_EQ(drawn([&] { draw_water_line(at20, c.points, false); }), c.lines);
    }
}

TEST_F(Drawers, WaterBeforeTheDrawdownIsOneFaintDashedStroke)
{
    const std::string faint = "42,120,214,153";  // alpha 0.6 of 255
    // k is the number of points; the last case has eight, like the longest marked case, yet no
    // marks appear.
    for (int64_t k : {2, 3, 4, 8}) {
        SCOPED_TRACE(k);
        Array<double> points;
        std::string path = "pts=(";
        for (int64_t i = 0; i < k; ++i) {
            points.push(double(i));
            // The y values alternate between 0 and 1, so the path zigzags between canvas y 300 and
            // 280.
            points.push(double(i % 2));
            path += (i ? " " : "") + recording_point(400 + 20 * i, 300 - 20 * (i % 2));
        }
        // With true, the whole line is one dashed stroke with butt caps and no marks.
        EXPECT_EQ(drawn([&] { draw_water_line(at20, points, true); }),
                  Lines{dashed(faint, 1.5, "[7,4]", path + ")")});
    }
}

// ---- Surcharges ----

Document surcharge(const char* x1, const char* x2, const char* q1 = "10", const char* q2 = "")
{
    Document doc = ground();
    // The fields are id, x1, x2, q1 and q2. A blank q2 leaves the label as q1 alone.
    doc.surcharges.push(Surcharge{1, Str(x1), Str(x2), Str(q1), Str(q2)});
    return doc;
}

Lines loads_of(const Document& doc, ViewTransform view = at20, double width = 800)
{
    // The region polygons are the ground the loads are placed on; `width` widens the canvas for
    // views that reach far to the right.
    return drawn([&] { draw_loads(view, doc, region_polygons(doc)); }, width);
}

TEST_F(Drawers, SurchargeArrowsStandAbout22PxApartOnTheGround)
{
    // 100 px wide: 5 intervals, six arrows 19.96 px apart, the outer two 0.1 px in.
    Lines wide;
    for (int k = 0; k <= 5; ++k) {
        const double x = 400.1 + 19.96 * k;
        // Each arrow stands on the ground line, at canvas y 300.
        wide = with(wide, down_arrow(x, 300));
    }
    // A line joins the tops of the shafts, 30 px above the ground.
    wide.push_back(solid(red, 1.5,
                         pts({{400.1, 270},
                              {420.06, 270},
                              {440.02, 270},
                              {459.98, 270},
                              {479.94, 270},
                              {499.9, 270}})));
    // The label is centred on the span's middle (450) and stands 4 px above the joining line.
    wide.push_back(label("10 kPa", 450, 266, 11, red));
    EXPECT_EQ(loads_of(surcharge("0", "5")), wide);

    // 10 px wide: three arrows, 4.99 px apart.
    const Lines narrow = loads_of(surcharge("0", "0.5"));
    EXPECT_EQ(
        lines_starting(narrow, "stroke " + red + " w=1.5 dashes=[] join=round caps=round"),
        (Lines{down_arrow(400.01, 300)[0], down_arrow(405, 300)[0], down_arrow(409.99, 300)[0],
               solid(red, 1.5, pts({{400.01, 270}, {405, 270}, {409.99, 270}}))}));
}

TEST_F(Drawers, SurchargeLabelComparesTheTexts)
{
    struct Case {
        const char* q1;
        const char* q2;
        const char* text;
    } const cases[] = {
        {"10", "", "10 kPa"},
        {"10", "  ", "10 kPa"},
        {"10", "10", "10 kPa"},
        {"10", "20", "10 to 20 kPa"},
        {"10", "10.0", "10 to 10.0 kPa"},
        {"10", " 20 ", "10 to  20  kPa"},
        {"10\r\n", "20\u2028", "10  to 20  kPa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q2);
        const Lines texts = lines_starting(loads_of(surcharge("0", "5", c.q1, c.q2)), "text ");
        // The test stops here when the count is wrong, so that texts[0] is never read past the
        // end.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], label(c.text, 450, 266, 11, red));
    }
}

TEST_F(Drawers, SurchargesThatDrawNothingOrPartly)
{
    EXPECT_EQ(loads_of(surcharge("5", "5")), Lines{}) << "x1 = x2";
    EXPECT_EQ(loads_of(surcharge("5", "0")), Lines{}) << "x1 > x2";
    EXPECT_EQ(loads_of(surcharge("x", "5")), Lines{}) << "x1 no number";
    EXPECT_EQ(loads_of(surcharge("40", "45")), Lines{}) << "no ground anywhere";

    // From 28 to 33 m, the ground ending at 30: arrows at 28.005 and 29.003 m only.
    EXPECT_EQ(loads_of(surcharge("28", "33")),
              with(with(down_arrow(960.1, 300), down_arrow(980.06, 300)),
                   {solid(red, 1.5, pts({{960.1, 270}, {980.06, 270}})),
                    label("10 kPa", 970.08, 266, 11, red)}));
    // From 29.5 m: one arrow, at 29.505 m, and neither line nor label.
    EXPECT_EQ(loads_of(surcharge("29.5", "34.5")), down_arrow(990.1, 300));
}

TEST_F(Drawers, SurchargeArrowsAreBoundedWhateverTheWidth)
{
    // 10 m at 100 000 px/m is 10⁶ px: 1000 intervals, 1002 arrows about 999 px
    // apart. The canvas is made wide enough to keep every head in the recording.
    const ViewTransform far_in{1.2e6, 600, 1e5, 5, 0};
    Document level = one_region({{"-1", "-5"}, {"11", "-5"}, {"11", "0"}, {"-1", "0"}});
    level.surcharges.push(Surcharge{1, Str("0"), Str("10"), Str("10"), Str("")});
    const Lines lines = loads_of(level, far_in, 1.2e6);
    EXPECT_EQ(lines_starting(lines, "fill ").size(), 1002u);
    // The first head is 1000 px, or 0.1 % of the 10⁶ px span, in from the start. Its tip is 2 px
    // above the ground at y 300.
    EXPECT_EQ(lines_starting(lines, "fill ").front(),
              filled(red, pts({{101000, 298}, {100997.3, 292}, {101002.7, 292}}, true)));
    EXPECT_EQ(lines_starting(lines, "text ").size(), 1u);

    // Typed by mistake, far beyond a 32 m slope: nothing to draw, and done at once.
    const Document slope =
        one_region({{"0", "0"}, {"32", "0"}, {"32", "10"}, {"20", "10"}, {"8", "4"}, {"0", "4"}});
    // Over a 10⁹ m span, 0.1 % is already 10⁶ m, so even the first arrow falls past the slope's 32
    // m and none stands on ground.
    for (const char* to : {"1e9", "1e30"}) {
        SCOPED_TRACE(to);
        Document doc = slope;
        doc.surcharges.push(Surcharge{1, Str("0"), Str(to), Str("10"), Str("")});
        EXPECT_EQ(loads_of(doc), Lines{});
    }
}

// ---- Line loads ----

Document line_load(const char* x, const char* down, const char* right)
{
    Document doc = ground();
    // The fields are id, x, down and right, in kN/m.
    doc.lineLoads.push(LineLoad{1, Str(x), Str(down), Str(right)});
    return doc;
}

TEST_F(Drawers, LineLoadArrowsPointAlongTheLoad)
{
    // At x = 10 m the ground point is (600, 300).
    EXPECT_EQ(loads_of(line_load("10", "30", "40")),
              (Lines{solid(red, 2.5, pts({{563.2, 272.4}, {598.4, 298.8}})),
                     // a head 9 long (the limit) and 8.1 wide, back along (0.8, 0.6)
                     filled(red, pts({{598.4, 298.8}, {588.77, 296.64}, {593.63, 290.16}}, true)),
                     label("50 kN/m", 560, 268, 11, red)}));
    // The same rule with the direction (0, −1): the tail is at 300 + 46 and the label at 300 + 50
    // − 2.
    EXPECT_EQ(loads_of(line_load("10", "-20", "")),
              (Lines{solid(red, 2.5, pts({{600, 346}, {600, 302}})),
                     filled(red, pts({{600, 302}, {604.05, 311}, {595.95, 311}}, true)),
                     label("20 kN/m", 600, 348, 11, red)}))
        << "a negative down points up";
    // 12.345 is shown with one decimal. Its label is 50 px up and 2 px more, at y 248.
    EXPECT_EQ(lines_starting(loads_of(line_load("10", "12.345", "x")), "text "),
              Lines{label("12.3 kN/m", 600, 248, 11, red)})
        << "one decimal; a right that is no number counts as 0";
    for (const Document& doc : {line_load("10", "", ""), line_load("10", "0", "-0"),
                                line_load("40", "30", "40"), line_load("", "30", "40")})
        EXPECT_EQ(loads_of(doc), Lines{}) << "no magnitude, no ground or no x";
}

TEST_F(Drawers, SurchargesComeBeforeLineLoads)
{
    Document doc = line_load("10", "10", "");
    // The surcharge has id 2 and the line load id 1, so the order below comes from the kind of
    // load, not from the ids.
    doc.surcharges.push(Surcharge{2, Str("0"), Str("0.5"), Str("5"), Str("")});
    const Lines texts = lines_starting(loads_of(doc), "text ");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].substr(0, 13), "text \"5 kPa\" ");
    EXPECT_EQ(texts[1].substr(0, 15), "text \"10 kN/m\" ");
}

// ---- Arrows ----

TEST_F(Drawers, ArrowShape)
{
    struct Case {
        const char* what;
        double x2, y2, limit;
        Lines lines;
    } const cases[] = {
        {"shorter than 0.5 px: nothing", 0.4, 0, 6, {}},
        {"a long arrow's head stops at the limit: 6 long, 5.4 wide",
         100,
         0,
         6,
         {solid(red, 2, pts({{0, 0}, {100, 0}})),
          filled(red, pts({{100, 0}, {94, 2.7}, {94, -2.7}}, true))}},
        {"a short one's is 0.6 of its length",
         0,
         5,
         6,
         {solid(red, 2, pts({{0, 0}, {0, 5}})),
          filled(red, pts({{0, 5}, {-1.35, 2}, {1.35, 2}}, true))}},
        {"a NaN limit sets none",
         100,
         0,
         nan,
         {solid(red, 2, pts({{0, 0}, {100, 0}})),
          filled(red, pts({{100, 0}, {40, 27}, {40, -27}}, true))}},
        {"a NaN end: nothing", nan, 0, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The head is min(limit, 0.6 × length) long and 0.9 of that wide. At length 5 that gives 3
        // long and 2.7 wide; with a NaN limit on a length of 100 it gives 60 long and 54 wide.
        EXPECT_EQ(drawn([&] { arrow_shape(0, 0, c.x2, c.y2, marker_red, 2, c.limit); }), c.lines);
    }
}

// ---- Reinforcement and walls ----

// A horizontal bar to the right, its head at (0, -2) m, the canvas point
// (400, 340), and its far end at (10, -2) m, (600, 340).
Bar bar(int64_t id, BarKind kind, const char* free = "", bool plate = false, const char* y = "-2")
{
    Bar b;
    b.id = id;
    b.kind = kind;
    b.x = Str("0");
    b.y = Str(y);
    b.angle = Str("0");
    b.length = Str("10");
    b.side = BarSide::right;
    b.free = Str(free);
    b.plate = plate;
    return b;
}

// `selected` is the id of the bar drawn thicker. `tensions` is matched to the bars by their order
// in the document, not by id.
Lines bars_of(std::initializer_list<Bar> list, int64_t selected = 0,
              const Array<double>& tensions = {})
{
    Document doc = ground();
    for (const Bar& b : list)
        doc.bars.push(b);
    return drawn([&] { draw_reinforcement(at20, doc, region_polygons(doc), selected, tensions); });
}

TEST_F(Drawers, AnAnchorsFreeLengthIsDashed)
{
    const std::string whole = pts({{400, 340}, {600, 340}});
    struct Case {
        const char* what;
        Bar bar;
        Lines lines;
    } const cases[] = {
        {"free 4 of 10: the first 40 % dashed, then solid",
         bar(1, BarKind::anchor, "4"),
         {dashed(purple, 1.5, "[5,3]", pts({{400, 340}, {480, 340}})),
          solid(purple, 2.5, pts({{480, 340}, {600, 340}}))}},
        {"free 12 is held to the length: a bonded line of no length",
         bar(1, BarKind::anchor, "12"),
         {dashed(purple, 1.5, "[5,3]", whole), solid(purple, 2.5, pts({{600, 340}, {600, 340}}))}},
        {"free x: none", bar(1, BarKind::anchor, "x"), {solid(purple, 2.5, whole)}},
        {"free -2: none", bar(1, BarKind::anchor, "-2"), {solid(purple, 2.5, whole)}},
        {"a nail has none", bar(1, BarKind::nail, "4"), {solid(purple, 2.5, whole)}},
        {"a geogrid has none", bar(1, BarKind::geogrid, "4"), {solid(purple, 2.5, whole)}},
        {"a plate on a geogrid: 10 px across the head",
         bar(1, BarKind::geogrid, "", true),
         {solid(purple, 2.5, whole), solid(purple, 3, pts({{400, 345}, {400, 335}}))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bars_of({c.bar}), c.lines);
    }

    // A bar with zero length, or with an angle that is no number, draws nothing at all.
    Bar no_length = bar(1, BarKind::nail);
    no_length.length = Str("0");
    Bar no_angle = bar(2, BarKind::nail);
    no_angle.angle = Str("steep");
    EXPECT_EQ(bars_of({no_length, no_angle}), Lines{}) << "no line, no bar";
}

TEST_F(Drawers, APlateIsSquareToItsBar)
{
    Bar down = bar(1, BarKind::nail, "", true);
    // Positive angles turn downward on the canvas, so 90 runs from the head straight down.
    down.angle = Str("90");  // straight down: from (400, 340) to (400, 540)
    const Lines lines = bars_of({down});
    ASSERT_EQ(lines.size(), 2u);
    // lines[0] is the bar itself. The plate is 10 px long, centred on the head and square to the
    // bar.
    EXPECT_EQ(lines[1], solid(purple, 3, pts({{395, 340}, {405, 340}})));
}

TEST_F(Drawers, TensionLabels)
{
    const std::string text = recording_colour(quorin::theme_colour(quorin::ThemeEntry::text));
    // Heads at y −1, −2 and −3 m fall on canvas y 320, 340 and 360; each bar's middle is at x 500.
    const Bar three[] = {bar(1, BarKind::nail, "", false, "-1"),
                         bar(2, BarKind::nail, "", false, "-2"),
                         bar(3, BarKind::nail, "", false, "-3")};
    const auto texts = [&](const Array<double>& tensions) {
        return lines_starting(bars_of({three[0], three[1], three[2]}, 0, tensions), "text ");
    };
    // The middle of the first bar is (500, 320); the label stands 4 px above it.
    EXPECT_EQ(texts({12, 0}), Lines{label("12.0 kN/m", 500, 316, 10, text)})
        << "a shorter list labels only the bars it reaches";
    // Only the third bar is labelled, 4 px above y 360; 0.05 is shown as 0.1.
    EXPECT_EQ(texts({nan, -3, 0.05}), Lines{label("0.1 kN/m", 500, 356, 10, text)})
        << "NaN and a negative tension get none";
    // An infinite tension gets a dash in place of its number.
    EXPECT_EQ(texts({inf}), Lines{label("– kN/m", 500, 316, 10, text)});
    EXPECT_EQ(texts({}), Lines{});
}

TEST_F(Drawers, Selection)
{
    const Lines none = bars_of({bar(1, BarKind::nail), bar(2, BarKind::nail, "", false, "-3")});
    EXPECT_EQ(none, (Lines{solid(purple, 2.5, pts({{400, 340}, {600, 340}})),
                           solid(purple, 2.5, pts({{400, 360}, {600, 360}}))}))
        << "selected 0 thickens nothing";
    const Lines second =
        bars_of({bar(1, BarKind::nail), bar(2, BarKind::nail, "", false, "-3")}, 2);
    // The selected bar's width goes from 2.5 to 4, and no extra line is added for it.
    EXPECT_EQ(second, (Lines{solid(purple, 2.5, pts({{400, 340}, {600, 340}})),
                             solid(purple, 4, pts({{400, 360}, {600, 360}}))}));
    EXPECT_EQ(bars_of({bar(0, BarKind::nail)}, 0),
              Lines{solid(purple, 2.5, pts({{400, 340}, {600, 340}}))})
        << "0 selects no bar, even one whose id is 0";
}

TEST_F(Drawers, Walls)
{
    const auto wall = [](int64_t id, const char* x, const char* top, const char* toe_x) {
        Wall w;
        w.id = id;
        w.x = Str(x);
        w.top = Str(top);
        w.toeX = Str(toe_x);
        // Every wall's toe is at −5 m, so each line runs from canvas y 300 down to 400.
        w.toe = Str("-5");
        return w;
    };
    // The document has no regions; the walls are drawn without any ground.
    Document doc;
    doc.walls.push(wall(1, "5", "0", ""));
    doc.walls.push(wall(2, "10", "0", "12"));
    doc.walls.push(wall(3, "15", "x", ""));
    doc.walls.push(wall(4, "15", "0", "far"));
    const std::string vertical = pts({{500, 300}, {500, 400}});
    // Wall 2 runs from x 10 m at the top to toeX 12 m at the toe, which is canvas x 600 to 640.
    const std::string slanted = pts({{600, 300}, {640, 400}});
    EXPECT_EQ(drawn([&] { draw_walls(at20, doc, 0); }),
              (Lines{solid(slate, 4, vertical), solid(slate, 4, slanted)}))
        << "a blank toeX is vertical; a top or toeX that is no number draws nothing";
    // The selected wall is widened to 6 and has a 1.5 px highlight stroke drawn over it, right
    // after it in the recording.
    EXPECT_EQ(drawn([&] { draw_walls(at20, doc, 2); }),
              (Lines{solid(slate, 4, vertical), solid(slate, 6, slanted),
                     solid(highlight, 1.5, slanted)}));
}

}  // namespace
}  // namespace app
