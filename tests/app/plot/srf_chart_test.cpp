// The strength-reduction chart, read from its recordings as lines, on stability
// records made by hand from the search's trial sequences. The canvas is the
// results panel's, 470 × 210, so the plot box spans x 58 to 450 and y 30 to 166
// (392 × 136). Text is laid out by the fake shaper: a character is half the
// size wide and a line 1.2 times the size high. The lines that one call of a
// canvas builtin records are taken from the builtin itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/plot/srf_chart.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/theme.h"
#include "tests/app/viewport/recording_lines.h"

namespace app {
namespace {

using quorin::Array;
using quorin::ThemeColour;
using quorin::ThemeEntry;
using Lines = std::vector<std::string>;

const double nan = std::numeric_limits<double>::quiet_NaN();

constexpr ThemeColour tertiary{2, std::nullopt};
constexpr ThemeColour grid{16, std::nullopt};
constexpr ThemeColour background{17, std::nullopt};
constexpr ThemeColour blue{quorin::colour_tag_rgb, quorin::ColourRecord{42, 120, 214, 1.0}};
constexpr ThemeColour orange{quorin::colour_tag_rgb, quorin::ColourRecord{235, 104, 52, 1.0}};
constexpr ThemeColour red{quorin::colour_tag_rgb, quorin::ColourRecord{208, 59, 59, 1.0}};
const std::string red_stroke = "stroke 208,59,59,255 ";
const std::string blue_stroke = "stroke 42,120,214,255 ";
const std::string orange_stroke = "stroke 235,104,52,255 ";

// The search's trials as a stability record. The flags and the factor of safety
// are the caller's; `held` and `failed` do not matter to the chart.
geo::StabilityResult trials(const std::vector<double>& tried, const std::vector<double>& moves,
                            const std::vector<bool>& settled, double fos, bool below = false,
                            bool above = false)
{
    geo::StabilityResult s;
    s.done = true;
    s.fos = fos;
    s.below = below;
    s.above = above;
    for (size_t i = 0; i < tried.size(); ++i) {
        s.tried.push(tried[i]);
        s.moves.push(moves[i]);
        s.settled.push(settled[i]);
    }
    return s;
}

// The chart of the record, drawn through the panel's closure.
Lines chart(const geo::StabilityResult& s, double w = 470, double h = 210)
{
    Results r;
    r.hasFem = true;
    r.stability = s;
    return recording_lines(*quorin::record_canvas(srf_plot_draw(r), w, h, false).list);
}

// What the builtins that `draw` calls record.
template <class F> Lines drawn(const F& draw)
{
    const F* d = &draw;
    const quorin::RecordedCanvas r = quorin::record_canvas(
        quorin::make_closure<void(double, double)>([d](double, double) { (*d)(); }), 470, 210,
        false);
    return recording_lines(*r.list);
}

std::string line(double x1, double y1, double x2, double y2, const ThemeColour& colour,
                 double width)
{
    return drawn([&] { quorin::canvas_line(x1, y1, x2, y2, colour, width); }).at(0);
}

// A settled run's point: the background ring, then the blue dot.
Lines point(double x, double y)
{
    return drawn([&] {
        quorin::canvas_fill_circle(x, y, 5.5, background);
        quorin::canvas_fill_circle(x, y, 4, blue);
    });
}

std::string colour_of(ThemeEntry e)
{
    return recording_colour(quorin::theme_colour(e));
}

// A line of text standing on (x, y) by its anchor (the canvas codes 0 to 8),
// unturned, with the marker's halo or none.
std::string text(const std::string& t, double x, double y, double size, ThemeEntry colour,
                 int anchor, bool halo = false)
{
    const double fx[] = {0, 0.5, 1, 0.5, 0.5, 0, 1, 0, 1};
    const double fy[] = {0.5, 0.5, 0.5, 0, 1, 0, 0, 1, 1};
    double chars = 0;
    for (const char c : t)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const double w = chars * size / 2, h = 1.2 * size;
    return "text \"" + t + "\" " + colour_of(colour) +
           " at=" + recording_point(x - fx[anchor] * w, y - fy[anchor] * h) +
           " box=" + recording_number(w) + "x" + recording_number(h) +
           (halo ? " halo=4 halo_colour=" + colour_of(ThemeEntry::window_background) : " halo=0");
}

// A grid line of the factor axis and its label under the box.
Lines factor_tick(double x, const std::string& label)
{
    return {line(x, 30, x, 166, grid, 1), text(label, x, 171, 11, ThemeEntry::secondary, 3)};
}

// A grid line of the displacement axis and its label left of the box.
Lines move_tick(double y, const std::string& label)
{
    return {line(58, y, 450, y, grid, 1), text(label, 52, y, 11, ThemeEntry::secondary, 2)};
}

Lines joined(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Whether `part` stands in `lines` as one unbroken run.
bool holds_run(const Lines& lines, const Lines& part)
{
    return std::search(lines.begin(), lines.end(), part.begin(), part.end()) != lines.end();
}

int64_t count_starting(const Lines& lines, const std::string& prefix)
{
    return int64_t(lines_starting(lines, prefix).size());
}

int64_t count_containing(const Lines& lines, const std::string& part)
{
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The factors of the search: 1 and its 18 steps up, 1 and its 10 steps down.
std::vector<double> steps_up()
{
    std::vector<double> f{1.0};
    while (f.size() < 19)
        f.push_back(f.back() + 0.25 * f.back());
    return f;
}
std::vector<double> steps_down()
{
    std::vector<double> f{1.0};
    while (f.size() < 11)
        f.push_back(0.7 * f.back());
    return f;
}

class SrfChart : public ::testing::Test {
  protected:
    quorin::FakeShaperScope fake_;
};

TEST_F(SrfChart, NoTrialsSayNoRunsAndNothingElse)
{
    EXPECT_EQ(chart(trials({}, {}, {}, 0)),
              Lines{text("No runs", 235, 105, 13, ThemeEntry::secondary, 1)});
    EXPECT_EQ(chart(trials({}, {}, {}, 0), 300, 120),
              Lines{text("No runs", 150, 60, 13, ThemeEntry::secondary, 1)});
}

// The whole drawing of one run that came to rest at F = 1 with 2 mm. The factors
// span 0.99 to 1.01, ticks 0.005 apart; the displacements 0 to 3.2 mm, ticks 2
// apart; the marker at the middle of the box has its label on the right.
TEST_F(SrfChart, OneSettledTrialIsAPointInARangeOfAHundredthEitherSide)
{
    const Lines expected = joined({
        factor_tick(58, "0.990"),
        factor_tick(156, "0.995"),
        factor_tick(254, "1.000"),
        factor_tick(352, "1.005"),
        factor_tick(450, "1.010"),
        move_tick(166, "0"),
        move_tick(81, "2"),
        drawn([] { quorin::canvas_stroke_rounded_rect(58, 30, 392, 136, tertiary, 1, 0); }),
        {text("Largest displacement", 58, 22, 13, ThemeEntry::text, 7),
         text("Strength reduction factor", 254, 188, 12, ThemeEntry::secondary, 3),
         // "mm" centred on (14, 98) and turned to read upwards: its box's top-left
         // corner comes to (14 − 7.2, 98 + 6).
         "text \"mm\" " + colour_of(ThemeEntry::secondary) +
             " at=6.8,104 angle=-90 box=12x14.4 halo=0"},
        drawn([] {
            quorin::canvas_begin_path();
            quorin::canvas_move_to(254, 30);
            quorin::canvas_line_to(254, 166);
            quorin::canvas_stroke_path(orange, 1.5, Array<double>{5, 4});
        }),
        {text("FoS 1.00", 259, 52, 11, ThemeEntry::text, 5, true)},
        point(254, 81),
        {text("\u25cf came to rest   \u00d7 failed", 450, 22, 10, ThemeEntry::secondary, 8)},
    });
    EXPECT_EQ(chart(trials({1.0}, {0.002}, {true}, 1.0)), expected);
}

// Ground that fails down to 0.7¹⁰: eleven crosses in a row under the top of the
// box, from the smallest factor up, and nothing else of the runs.
TEST_F(SrfChart, EveryTrialFailedGivesCrossesOnly)
{
    const std::vector<double> f = steps_down();
    std::vector<double> moves;
    for (size_t i = 0; i < f.size(); ++i)
        moves.push_back(0.005 * double(i + 1));
    moves[3] = 0.0625;  // the largest: the axis runs to 1.6 × 62.5 = 100 mm
    const Lines lines = chart(trials(f, moves, std::vector<bool>(11, false), f.back(), true));

    const Lines crosses = lines_starting(lines, red_stroke);
    ASSERT_EQ(crosses.size(), 22u);
    // The range is 0.7¹⁰ − pad to 1 + pad with pad 0.06 of the spread, so the
    // smallest factor stands 0.06/1.12 of the box in from the left, 1 as far in
    // from the right.
    EXPECT_EQ(crosses.front(), line(75, 35, 83, 43, red, 2));
    EXPECT_EQ(crosses[1], line(75, 43, 83, 35, red, 2));
    EXPECT_EQ(crosses.back(), line(425, 43, 433, 35, red, 2));
    EXPECT_EQ(count_starting(lines, blue_stroke), 0);
    EXPECT_EQ(count_starting(lines, "fill "), 0);
    EXPECT_EQ(count_starting(lines, orange_stroke), 0);
    EXPECT_EQ(count_containing(lines, "FoS"), 0);
    EXPECT_TRUE(
        holds_run(lines, joined({move_tick(166, "0"), move_tick(98, "50"), move_tick(30, "100")})));
}

// Ground that holds up to 1.25¹⁸: a curve through all 19 points, clipped to the
// box, and no cross or marker.
TEST_F(SrfChart, EveryTrialSettledGivesACurveThroughThemAll)
{
    const std::vector<double> f = steps_up();
    std::vector<double> moves;
    for (size_t i = 0; i < f.size(); ++i)
        moves.push_back(0.001 * double(i + 1));
    const Lines lines = chart(trials(f, moves, std::vector<bool>(19, true), f.back(), false, true));

    const Lines curves = lines_starting(lines, blue_stroke);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(std::count(curves[0].begin(), curves[0].end(), ','), 3 + 19);  // colour and points
    EXPECT_NE(curves[0].find(" w=2 dashes=[] "), std::string::npos);
    const auto at = std::find(lines.begin(), lines.end(), curves[0]);
    ASSERT_TRUE(at != lines.begin() && at + 1 != lines.end());
    EXPECT_EQ(*(at - 1),
              "clip opacity=1 pts=(58,30 450,30 450,166 58,166 Z)");  // the plot box
    EXPECT_EQ(*(at + 1), "pop");
    EXPECT_EQ(count_starting(lines, "fill "), 2 * 19);
    EXPECT_EQ(count_starting(lines, red_stroke), 0);
    EXPECT_EQ(count_starting(lines, orange_stroke), 0);
    EXPECT_EQ(count_containing(lines, "FoS"), 0);
}

// The displacement axis runs to 1.6 times the largest move of the runs that came
// to rest; when none of them moved, of all runs; when nothing moved, to 1 mm.
TEST_F(SrfChart, DisplacementAxis)
{
    const Lines to_100 = joined({move_tick(166, "0"), move_tick(98, "50"), move_tick(30, "100")});
    const Lines to_1 = joined({move_tick(166, "0.0"), move_tick(98, "0.5"), move_tick(30, "1.0")});
    struct Case {
        const char* what;
        std::vector<double> moves;
        std::vector<bool> settled;
        Lines ticks;
    } const cases[] = {
        {"the settled runs decide", {0.0625, 0.5, 0.01}, {true, false, true}, to_100},
        {"a NaN never raises the axis", {nan, 0.0625, 0.01}, {true, true, true}, to_100},
        {"no settled run moved: all runs", {0, 0.0625, 0.01}, {true, false, false}, to_100},
        {"all displacements 0", {0, 0, 0}, {true, true, false}, to_1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines lines = chart(trials({1, 1.25, 1.5625}, c.moves, c.settled, 1.4));
        EXPECT_TRUE(holds_run(lines, c.ticks));
        // No other line across the box.
        const Lines grid_lines =
            lines_starting(lines, "stroke " + colour_of(ThemeEntry::separator));
        EXPECT_EQ(count_containing(grid_lines, " 450,"), 3);
    }
}

// The marker's label stands on whichever side of the dashed line has more room.
TEST_F(SrfChart, FactorOfSafetyMarkerAndItsLabel)
{
    struct Case {
        const char* what;
        std::vector<double> tried;
        double xf;  // where 1.41 falls in the box
        std::string label;
    } const cases[] = {
        // From 1 − 0.03375 to 1.5625 + 0.03375: 1.41 at 58 + 0.44375/0.63 × 392.
        {"right half: the label on the left",
         {1, 1.25, 1.5625, 1.40625},
         334.11,
         text("FoS 1.41", 334.11 - 5, 52, 11, ThemeEntry::text, 6, true)},
        // From 1 − 0.0864844 to 2.4414063 + 0.0864844: at 58 + 0.4964844/1.6143750 × 392.
        {"left half: the label on the right",
         {1, 1.25, 1.5625, 1.40625, 2.44140625},
         178.56,
         text("FoS 1.41", 178.56 + 5, 52, 11, ThemeEntry::text, 5, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t n = c.tried.size();
        std::vector<bool> settled(n, true);
        settled[2] = false;
        const Lines lines = chart(trials(c.tried, std::vector<double>(n, 0.001), settled, 1.41));
        const Lines markers = lines_starting(lines, orange_stroke);
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_EQ(markers[0], drawn([&] {
                                  quorin::canvas_begin_path();
                                  quorin::canvas_move_to(c.xf, 30);
                                  quorin::canvas_line_to(c.xf, 166);
                                  quorin::canvas_stroke_path(orange, 1.5, Array<double>{5, 4});
                              }).at(0));
        EXPECT_EQ(lines_starting(lines, "text \"FoS"), Lines{c.label});
    }
    // A factor of safety that is not a number still gets its line and label.
    const Lines lines = chart(trials({1, 1.25}, {0.001, 0.002}, {true, false}, nan));
    EXPECT_EQ(count_starting(lines, orange_stroke), 1);
    EXPECT_EQ(count_containing(lines, "text \"FoS \u2013\""), 1);
}

// Trials at equal factors stay in the order run: the curve rises through both.
TEST_F(SrfChart, EqualFactorsKeepTheirRunOrder)
{
    // 1.25 ran first (2 mm) and again third (3 mm); 1 ran second (1 mm). The
    // factors span 0.985 to 1.265, the moves 0 to 4.8 mm.
    const Lines lines =
        chart(trials({1.25, 1, 1.25}, {0.002, 0.001, 0.003}, {true, true, true}, 1.1));
    EXPECT_EQ(lines_starting(lines, blue_stroke),
              Lines{blue_stroke + "w=2 dashes=[] join=round caps=round " +
                    "pts=(79,137.67 429,109.33 429,81)"});
    EXPECT_TRUE(holds_run(lines, joined({point(79, 166 - 136 / 4.8),
                                         point(429, 166 - 2 * 136 / 4.8), point(429, 81)})));

    // Failed runs at equal factors: one cross each.
    const Lines crosses = lines_starting(
        chart(trials({1.25, 1, 1.25}, {0.002, 0.001, 0.003}, {false, true, false}, 1.1)),
        red_stroke);
    EXPECT_EQ(crosses, Lines({line(425, 35, 433, 43, red, 2), line(425, 43, 433, 35, red, 2),
                              line(425, 35, 433, 43, red, 2), line(425, 43, 433, 35, red, 2)}));
}

// Below 88 × 84 the box keeps 10 × 10, and everything still draws around it.
TEST_F(SrfChart, ASmallCanvasKeepsABoxOfTen)
{
    const Lines lines =
        chart(trials({1, 1.25, 1.5625}, {0.001, 0.002, 0.02}, {true, true, false}, 1.4), 80, 80);
    EXPECT_TRUE(holds_run(
        lines, drawn([] { quorin::canvas_stroke_rounded_rect(58, 30, 10, 10, tertiary, 1, 0); })));
    EXPECT_EQ(count_containing(lines, "\"Strength reduction factor\""), 1);
    EXPECT_EQ(
        lines_starting(lines, "text \"\u25cf"),
        Lines{text("\u25cf came to rest   \u00d7 failed", 68, 22, 10, ThemeEntry::secondary, 8)});
    EXPECT_EQ(count_starting(lines, blue_stroke), 1);
    EXPECT_EQ(count_starting(lines, red_stroke), 2);

    // A canvas of any width draws: the grid's count is bounded, the lines stay 50 at most.
    const Lines wide = chart(trials({1, 1.25}, {0.001, 0.002}, {true, false}, 1.1), 1e12, 210);
    EXPECT_EQ(count_containing(wide, "\"Largest displacement\""), 1);
    EXPECT_LE(count_starting(wide, "stroke " + colour_of(ThemeEntry::separator)), 50 + 50);
}

}  // namespace
}  // namespace app
