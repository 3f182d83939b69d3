// The critical-circle search on small models: its ends without a circle, its stop
// and its progress, and the trial circles it refuses.
#include "geo/lem/circle_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "geo/lem/given_circle.h"
#include "tests/geo/lem/lem_models.h"

namespace {

using namespace geo::lem_testing;
using quorin::Array;
using quorin::Str;

// What a progress function was told; it asks to stop on call `stop_at` (1 for the
// first call, 0 never).
struct ProgressLog {
    Array<double> fractions;
    Array<Str> messages;
    int64_t stop_at = 0;
};

geo::ProgressFn logging_progress(const quorin::Box<ProgressLog>& log)
{
    return quorin::make_closure<bool(double, const Str&)>([log](double x, const Str& message) {
        log->fractions.push(x);
        log->messages.push(message);
        return log->messages.size() == log->stop_at;
    });
}

geo::LemResult search(const geo::BuiltModel& model, double minDepth,
                      const geo::ProgressFn& progress)
{
    return geo::find_critical_circle(
        model, geo::Mesh{}, geo::PoreResult{},
        {.slices = comparison_slices, .minDepth = minDepth, .progress = progress});
}

// The search's first report, before any circle, is 0 and no circle tried; a stop
// asked for at the next question, a few dozen circles into the grid, ends the
// search with the counts reached.
TEST(CriticalCircleSearch, StopsWhenProgressAsks)
{
    const quorin::Box<ProgressLog> log{ProgressLog{}};
    log->stop_at = 2;
    const geo::LemResult r = search(comparison_slope(false).model, 0, logging_progress(log));
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.problem.empty()) << "the run writes the stop's problem";
    ASSERT_EQ(log->messages.size(), 2);
    EXPECT_EQ(log->fractions.at(0), 0.0);
    EXPECT_EQ(log->messages.at(0), "Slip circles: 0 tried"_s);
    EXPECT_GT(r.tried, 0);
    EXPECT_LT(r.tried, 100);
    EXPECT_LE(r.valid, r.tried);
    EXPECT_TRUE(r.slices.empty());
}

// The bar of the dry comparison slope, whose ends are both measured: the search
// asks whether to stop every few dozen circles, in its grid, its refinement and
// the measures beyond the ends alike, so a stop is heard a few dozen circles
// after it is asked wherever that falls (before, a seed's whole pattern search of
// 60 to 150 circles went by unasked). The bar moves forward only, in proportion
// to the work: the measures, which take 40 to 50 % of the time, begin about half
// way along it (they had the last 2 % of it). No report counts more circles
// than the results, which leave the measures' circles out: a stop anywhere in the
// measures ends with the search's own counts. A search for each question takes
// seconds.
TEST(CriticalCircleSearchSlow, ABarThatMovesWithTheWorkAndAStopHeardAnywhere)
{
    const geo::BuiltModel model = comparison_slope(false).model;
    const quorin::Box<ProgressLog> log{ProgressLog{}};
    const geo::LemResult whole = search(model, 0, logging_progress(log));
    ASSERT_TRUE(whole.done);
    ASSERT_GT(whole.beyondLeft, 0);
    ASSERT_GT(whole.beyondRight, 0);
    const int64_t calls = log->messages.size();
    ASSERT_GT(calls, 50);
    for (int64_t i = 1; i < calls; ++i)
        EXPECT_LE(log->fractions.at(i - 1), log->fractions.at(i));
    EXPECT_GT(log->fractions.back(), 0.9);
    EXPECT_LT(log->fractions.back(), 1.0);
    for (const Str& m : log->messages) {
        const std::string text(m.view());
        EXPECT_LE(std::stoll(text.substr(std::string("Slip circles: ").size())), whole.tried)
            << text;
    }

    // A stop at every question: the counts reached grow by no more than the
    // circles between two questions, 2000 slices of the grid's 30 or the
    // refinement's 60 each.
    int64_t before = 0;
    int64_t first_of_the_measures = 0;  // the first question after the search's own circles
    for (int64_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        const quorin::Box<ProgressLog> stop{ProgressLog{}};
        stop->stop_at = n;
        const geo::LemResult r = search(model, 0, logging_progress(stop));
        ASSERT_TRUE(r.stopped);
        EXPECT_FALSE(r.done);
        EXPECT_TRUE(r.problem.empty());
        EXPECT_EQ(stop->messages.size(), n);
        EXPECT_GE(r.tried, before);
        EXPECT_LE(r.tried - before, 2000 / 30 + 1);
        EXPECT_LE(r.tried, whole.tried);
        before = r.tried;
        if (first_of_the_measures == 0 && r.tried == whole.tried && r.valid == whole.valid)
            first_of_the_measures = n + 1;
    }
    ASSERT_GT(first_of_the_measures, 1);
    ASSERT_LT(first_of_the_measures, calls - 10) << "the measures ask as they go";
    const double measures_from = log->fractions.at(first_of_the_measures - 1);
    EXPECT_GT(measures_from, 0.3);
    EXPECT_LT(measures_from, 0.8);
}

// The searches that end without a circle. Level ground skips every pair, so no
// circle is tried; a smallest depth out of reach refuses every circle tried.
TEST(CriticalCircleSearch, EndsWithoutACircle)
{
    // A region whose points all lie on one vertical line has no width.
    geo::BuiltModel sliver = block_model();
    geo::RegionPolygon line;
    line.pts = {5, 0, 5, 10, 5, 5};
    sliver.regions = {line};
    struct Case {
        const char* what;
        geo::BuiltModel model;
        double minDepth;
        const char* problem;
        bool any_tried;
    };
    const Case cases[] = {
        {"ground of no width", sliver, 0, "There is no ground to analyse.", false},
        {"level ground", block_model(), 0, "No slip circle could be analysed: the ground is level.",
         false},
        {"smallest depth out of reach", comparison_slope(false).model, 100,
         "No slip circle could be analysed: the circles that meet the ground all keep shallower "
         "than the smallest slip depth: give a smaller one.",
         true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const geo::LemResult r = search(t.model, t.minDepth, geo::ProgressFn());
        EXPECT_FALSE(r.done);
        EXPECT_EQ(std::string(r.problem.view()), t.problem);
        EXPECT_EQ(r.tried > 0, t.any_tried);
        EXPECT_EQ(r.valid, 0);
        EXPECT_TRUE(r.slices.empty());
    }
}

// The dry 2:1 slope of the comparison of methods: the search finds a circle
// below the published one's 2.081, on which the given-circle analysis agrees (its
// ends found to a sample's spacing); the ground slides toward +x, down the face.
TEST(CriticalCircleSearch, DrySlope)
{
    const geo::BuiltModel model = comparison_slope(false).model;
    const quorin::Box<ProgressLog> log{ProgressLog{}};
    const geo::LemResult r = search(model, 0, logging_progress(log));
    ASSERT_TRUE(r.done) << std::string(r.problem.view());
    EXPECT_TRUE(r.problem.empty());
    EXPECT_LT(r.bishop, 2.081);
    EXPECT_EQ(r.direction, -1);
    EXPECT_EQ(r.slices.size(), comparison_slices);
    ASSERT_TRUE(r.spencerOk);
    EXPECT_GT(r.ordinary, 0);
    const geo::LemResult given = geo::analyse_given_circle(model, geo::Mesh{}, geo::PoreResult{},
                                                           r.circle, comparison_slices);
    ASSERT_TRUE(given.done);
    EXPECT_NEAR(given.bishop, r.bishop, 0.002);
    EXPECT_NEAR(given.spencer, r.spencer, 0.002);

    // The progress runs forward within the search's share and counts up.
    ASSERT_GT(log->fractions.size(), 0);
    for (int64_t i = 1; i < log->fractions.size(); ++i)
        EXPECT_LE(log->fractions.at(i - 1), log->fractions.at(i));
    EXPECT_LT(log->fractions.back(), 1.0);
}

// A 10 m slope under standing water feels only its buoyancy, however deep the
// water: the critical factor with the water 50 m above the crest and 1000 m above
// it is that of the dry slope whose soil weighs γsat − γw, to the slicing's own
// difference (0.1 % here). Water that pushed the slice tops sideways by a slope
// sampled at their centres gave 1.823 at 50 m and 0.173 at 1000 m.
//
// The ordinary method, which leaves out the forces between slices, is lower with
// pore pressures than the buoyant slope's, but it too keeps its factor from the
// water at the crest to 1000 m above it: resolving the water's push on the slice
// tops without that on their sides gave 1.533 at the crest and 2.310 at 200 m.
TEST(CriticalCircleSearch, SubmergedSlopeFeelsOnlyItsBuoyancy)
{
    geo::BuiltModel dry;
    dry.soils = {soil(20 - 9.81, 20 - 9.81, 10, 20)};
    geo::RegionPolygon slope;
    slope.pts = {0, 0, 32, 0, 12, 10, 0, 10};
    dry.regions = {slope};
    dry.gammaW = 9.81;
    const geo::LemResult buoyant =
        geo::find_critical_circle(dry, geo::Mesh{}, geo::PoreResult{}, {.minDepth = 0.2});
    ASSERT_TRUE(buoyant.done);
    double at_crest = 0;
    for (const double above : {0.0, 50.0, 200.0, 1000.0}) {
        SCOPED_TRACE(above);
        geo::BuiltModel wet = dry;
        wet.soils = {soil(20, 20, 10, 20)};
        wet.water = geo::WaterMode::table;
        wet.table = {-100, 10 + above, 200, 10 + above};
        geo::PoreResult pore;
        pore.table = wet.table;
        const geo::LemResult r =
            geo::find_critical_circle(wet, geo::Mesh{}, pore, {.minDepth = 0.2});
        ASSERT_TRUE(r.done) << std::string(r.problem.view());
        EXPECT_NEAR(r.bishop / buoyant.bishop, 1.0, 0.005);
        EXPECT_NEAR(r.spencer / buoyant.spencer, 1.0, 0.005);
        if (above == 0)
            at_crest = r.ordinary;
        EXPECT_NEAR(r.ordinary / at_crest, 1.0, 0.005);
    }
}

// A cut through one soil (by default c′ 10 kPa, φ′ 20°, γ 20) of the given
// outline, as x, y pairs; `mirrored` turns every x into W − x, so that the face
// looks left.
geo::BuiltModel cut_model(const Array<double>& outline, bool mirrored, double c = 10,
                          double phi = 20)
{
    geo::BuiltModel m;
    m.soils = {soil(20, 20, c, phi)};
    m.gammaW = 9.81;
    geo::RegionPolygon p;
    p.pts = outline;
    double w = 0;
    for (int64_t k = 0; k < p.pts.size(); k += 2)
        w = std::max(w, p.pts.at(k));
    if (mirrored) {
        for (int64_t k = 0; k < p.pts.size(); k += 2)
            p.pts.set(k, w - p.pts.at(k));
    }
    m.regions = {p};
    return m;
}

// A 10 m cut whose face ends at the ground's end, its toe there a little off
// vertical or on a ledge 1 cm wide. Circles through the toe give about 0.468, as
// for the same cut with 15 m of ground beyond its toe; circles that keep short of
// the end meet the face above its toe, or miss a face hidden in the last 0.1 % of
// the width altogether. A face steeper than 10 000 to 1 (a run below a
// ten-thousandth of its height, 1 mm here) rises more than a hundredth of a
// circle's radius within a millionth of it, so its toe is reached only where a
// face rising from a circle's end counts as ground that meets it: runs from just
// above a millionth of the width, as little as the finite elements leave free, up
// to 10 cm. More ground beyond either end lowers none of them by 1 %: behind a
// crest of 5 m, whose back end holds the critical circle, it takes 0.4698 to the
// 0.468 of the others.
TEST(CriticalCircleSearch, ReachesAToeAtTheGroundsEnd)
{
    // Runs as shares of the width W = 15 + run.
    const auto share = [](double k) { return 15 * k / (1 - k); };
    const auto text = [](const char* format, double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, format, v);
        return std::string(buf);
    };
    struct Case {
        std::string what;
        Array<double> outline;
    };
    const auto cut = [](double crest, double run) {
        return Array<double>{0, 0, crest + run, 0, crest, 10, 0, 10};
    };
    std::vector<Case> cases;
    for (const double k : {1.01e-6, 2e-6, 1e-5, 3e-5})
        cases.push_back({text("a run of %g of the width", k), cut(15, share(k))});
    for (const double run : {0.0001, 0.0005, 0.00099, 0.001, 0.00101, 0.01, 0.02, 0.03, 0.05, 0.1})
        cases.push_back({text("toe %g m off vertical", run), cut(15, run)});
    cases.push_back({"a run of 0.5 mm behind a crest of 5 m", cut(5, 0.0005)});
    cases.push_back({"a run of 0.5 mm behind a crest of 50 m", cut(50, 0.0005)});
    cases.push_back(
        {"a run of 0.1 mm over 5 m of ground", {0, 0, 15.0001, 0, 15.0001, 5, 15, 15, 0, 15}});
    cases.push_back({"a ledge of 1 cm", {0, 0, 15.01, 0, 15.01, 5, 15, 5, 15, 15, 0, 15}});
    cases.push_back({"15 m of ground beyond", {0, 0, 30, 0, 30, 5, 15, 5, 15, 15, 0, 15}});
    for (const Case& t : cases) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(t.what + (mirrored ? ", facing left" : ""));
            const geo::BuiltModel model = cut_model(t.outline, mirrored);
            const geo::LemResult r =
                geo::find_critical_circle(model, geo::Mesh{}, geo::PoreResult{}, {});
            EXPECT_TRUE(r.done) << std::string(r.problem.view());
            EXPECT_GT(r.bishop, 0.46);
            EXPECT_LE(r.bishop, 0.478);
            EXPECT_FALSE(geo::falls_beyond(r.beyondLeft, r.bishop)) << r.beyondLeft;
            EXPECT_FALSE(geo::falls_beyond(r.beyondRight, r.bishop)) << r.beyondRight;
        }
    }
}

// A cut of an 85° face 10 m high on 10 m of ground, with 15 m of ground beyond
// its toe, by the width of the crest behind it, which is where the ground drawn
// ends. A crest of 0.1 to 3 m holds the critical circle up at a factor well
// above that of the 15 m crest, whose circle starts 10 m from the end: carried on
// behind the crest, the ground gives that circle's 0.506 again. The factor stays
// that of the ground drawn; more ground beyond the toe lowers none of them.
TEST(CriticalCircleSearch, MeasuresTheGroundBeyondAnEnd)
{
    struct Case {
        double crest, bishop;  // the factor to the slicing's third decimal
        bool falls;            // beyond the crest's end, to about 0.506
    };
    const Case cases[] = {
        {0.1, 8.359, true},
        {1, 1.013, true},
        {3, 0.551, true},
        {15, 0.506, false},
    };
    for (const Case& t : cases) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(std::to_string(t.crest) + (mirrored ? " m, facing left" : " m"));
            const double toe = 0.875 + t.crest, w = toe + 15;
            const geo::BuiltModel model =
                cut_model({0, 0, w, 0, w, 10, toe, 10, t.crest, 20, 0, 20}, mirrored);
            const geo::LemResult r =
                geo::find_critical_circle(model, geo::Mesh{}, geo::PoreResult{}, {});
            EXPECT_TRUE(r.done) << std::string(r.problem.view());
            EXPECT_NEAR(r.bishop, t.bishop, 0.0005);
            const double back = mirrored ? r.beyondRight : r.beyondLeft;
            const double toe_end = mirrored ? r.beyondLeft : r.beyondRight;
            EXPECT_EQ(geo::falls_beyond(back, r.bishop), t.falls) << back;
            if (t.falls) {
                EXPECT_NEAR(back, 0.506, 0.0506);
            }
            EXPECT_FALSE(geo::falls_beyond(toe_end, r.bishop)) << toe_end;
        }
    }
}

// Beyond the end of the ground drawn, the ground carried on takes its pore
// pressures from the end's line, whatever the water drawn beyond it: here a
// table at 15 m over the 85° cut behind 1 m of crest, which rises to 60 m, 40 m
// above the ground, over the 30 m beyond the crest's end. The factor measured
// beyond that end (0.543) is that of the cut drawn with its ground and its table
// carried on level by hand (a search over the wider ground), not the 0.287 of
// that ground under the rising table.
TEST(CriticalCircleSearch, MeasuresBeyondAnEndWithTheWaterOnItsLine)
{
    const auto wet = [](geo::BuiltModel m, Array<double> table) {
        m.water = geo::WaterMode::table;
        m.table = table;
        return m;
    };
    const Array<double> outline = {0, 0, 16.875, 0, 16.875, 10, 1.875, 10, 1, 20, 0, 20};
    const geo::BuiltModel drawn = wet(cut_model(outline, false), {-30, 60, 0, 15, 20, 15});
    geo::PoreResult pore;
    pore.table = drawn.table;
    const geo::LemResult r = geo::find_critical_circle(drawn, geo::Mesh{}, pore, {});
    ASSERT_TRUE(r.done);

    geo::BuiltModel by_hand = wet(cut_model(outline, false), {-60, 15, 20, 15});
    by_hand.regions.push(geo::lem_testing::rectangle(-60, 0, 0, 20));
    geo::PoreResult level;
    level.table = by_hand.table;
    const geo::LemResult carried = geo::find_critical_circle(by_hand, geo::Mesh{}, level, {});
    ASSERT_TRUE(carried.done);
    EXPECT_LT(carried.circle.xa, 0) << "the critical circle of the wider ground starts beyond";
    EXPECT_NEAR(r.beyondLeft, carried.bishop, 0.005 * carried.bishop);

    geo::BuiltModel flooded = by_hand;
    flooded.table = drawn.table;
    geo::PoreResult rising;
    rising.table = flooded.table;
    const geo::LemResult under = geo::find_critical_circle(flooded, geo::Mesh{}, rising, {});
    ASSERT_TRUE(under.done);
    EXPECT_LT(under.bishop, 0.8 * carried.bishop) << "the rising table gives another factor";
}

// Where no circle of the ground drawn has a factor, the problem says what is
// known: the ends beyond which more ground gives a circle, each with its factor
// (the second only where it is about as low as the first); that the ground is
// level only where it is (not beside a side that leans out over its foot, which
// is no side to carry ground on from); that a side leans out over its foot, so
// that its face is hidden from circles that read the ground from above; or that
// the circles that meet the ground were all refused for the smallest depth, only
// where none may have reached it (with a wall 5 m below the crest, the circles
// that go deeper are refused for the wall).
TEST(CriticalCircleSearch, SaysWhatIsKnownWithoutACircle)
{
    const std::string no_circle = "No slip circle could be analysed";
    const std::string on_drawn =
        no_circle + " on the ground drawn, but with more ground beyond its ";
    const auto f = [](double v) { return std::string(geo::factor_text(v).view()); };
    // A wall laid level 5 m below the crest, across the ground and beyond its ends:
    // every circle that reaches deeper under the crest cuts it.
    geo::BuiltModel walled = comparison_slope(false).model;
    geo::ModelWall wall;
    wall.x1 = -100;
    wall.y1 = 13.288;
    wall.x2 = 154.864;
    wall.y2 = 13.288;
    walled.walls = {wall};
    struct Case {
        const char* what;
        geo::BuiltModel model;
        double minDepth;
        double left, right;   // beyond each end as drawn, to 10 %; 0 for no circle
        const char* named;    // the ends named as drawn: "left", "right", "both" or none
        const char* leaning;  // the side named as leaning out, as drawn
        std::string problem;  // where no end is named and no side leans
    };
    const Case cases[] = {
        {"a wedge: an 83° face with no crest, no ground beyond and none below",
         cut_model({0, 0, 1.2278, 0, 0, 10}, false), 0, 0.521, 0, "left", "", ""},
        {"an 85° face with no crest and 15.1 m beyond its toe",
         cut_model({0, 0, 15.975, 0, 15.975, 10, 0.875, 10, 0, 20}, false), 0, 0.506, 1093, "left",
         "", ""},
        {"a face overhanging a 2 m ledge by 0.5 m",
         cut_model({0, 0, 17, 0, 17, 5, 15, 5, 15.5, 15, 0, 15}, false), 0, 0, 0.888, "right", "",
         ""},
        {"level ground beside a side that leans out 1 mm at its top",
         cut_model({0, 0, 15, 0, 15.001, 10, 0, 10}, false), 0, 0, 0, "", "right", ""},
        {"level ground beside a side that leans out 5 cm at its top",
         cut_model({0, 0, 15, 0, 15.05, 10, 0, 10}, false), 0, 0, 0, "", "right", ""},
        {"level ground between two sides that lean out 5 cm at their tops",
         cut_model({0.05, 0, 15.05, 0, 15.1, 10, 0, 10}, false), 0, 0, 0, "", "both", ""},
        {"level ground between two sides", block_model(), 0, 0, 0, "", "",
         no_circle + ": the ground is level."},
        {"a smallest depth out of reach", comparison_slope(false).model, 100, 0, 0, "", "",
         no_circle + ": the circles that meet the ground all keep shallower than the smallest "
                     "slip depth: give a smaller one."},
        {"a smallest depth of 10 m, the deeper circles cut by a wall", walled, 10, 0, 0, "", "",
         no_circle + "."},
    };
    for (const Case& t : cases) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(std::string(t.what) + (mirrored ? ", facing left" : ""));
            geo::BuiltModel model = t.model;
            if (mirrored)
                model.regions = {cut_model(t.model.regions.at(0).pts, true).regions.at(0)};
            if (mirrored && !model.walls.empty()) {
                const double w = 54.864;  // the slope's width
                model.walls.mut(0).x1 = w - model.walls.at(0).x1;
                model.walls.mut(0).x2 = w - model.walls.at(0).x2;
            }
            const geo::LemResult r = geo::find_critical_circle(
                model, geo::Mesh{}, geo::PoreResult{}, {.minDepth = t.minDepth});
            EXPECT_FALSE(r.done);
            // As drawn: mirrored, the left end is the right one.
            const double left = mirrored ? r.beyondRight : r.beyondLeft;
            const double right = mirrored ? r.beyondLeft : r.beyondRight;
            EXPECT_NEAR(left, t.left, 0.1 * t.left);
            EXPECT_NEAR(right, t.right, 0.1 * t.right);
            // The side of the ground as analysed that one named as drawn is.
            const auto seen = [mirrored](const std::string& side) {
                return mirrored ? (side == "left" ? "right" : "left") : side;
            };
            const std::string named = t.named;
            std::string problem = t.problem;
            if (named == "both")
                problem = on_drawn + "left end one gives " + f(r.beyondLeft) +
                          ", and beyond its right end " + f(r.beyondRight) +
                          ": draw more ground beyond those ends.";
            else if (!named.empty())
                problem = on_drawn + seen(named) + " end one gives " +
                          f(seen(named) == "left" ? r.beyondLeft : r.beyondRight) +
                          ": draw more ground beyond that end.";
            else if (std::string(t.leaning) == "both")
                problem = no_circle +
                          ": the left and right sides of the ground lean out over their feet, "
                          "so no circle can end on them.";
            else if (*t.leaning)
                problem = no_circle + ": the " + seen(t.leaning) +
                          " side of the ground leans out over its foot, so no circle can end on "
                          "it.";
            EXPECT_EQ(std::string(r.problem.view()), problem);
        }
    }
}

// More ground beyond an end lowers the factor where its figure is more than 1 %
// below that of the ground drawn; where both ends do, the higher is named only
// where the lower is not more than 1 % below it.
TEST(EndsToName, ByOnePerCent)
{
    struct Case {
        const char* what;
        double left, right, factor;
        bool left_named, right_named;
    };
    const double none = INFINITY;  // no circle on the ground drawn
    const Case cases[] = {
        {"nothing beyond either end", 0, 0, 2, false, false},
        {"the left 1.1 % lower", 0.989 * 2, 0, 2, true, false},
        {"the left 0.9 % lower", 0.991 * 2, 0, 2, false, false},
        {"the right alone lower", 3, 1, 2, false, true},
        {"both lower, by as much", 1, 1, 2, true, true},
        {"both lower, the right 0.9 % above the left", 1, 1 / 0.991, 2, true, true},
        {"both lower, the right 1.1 % above the left", 1, 1 / 0.989, 2, true, false},
        {"both lower, the left far above the right", 1072, 0.506, 1432, false, true},
        {"no circle on the ground drawn, one beyond the left", 0.266, 0, none, true, false},
        {"no circle on the ground drawn, far apart", 0.266, 4185, none, true, false},
        {"no circle on the ground drawn, alike", 0.506, 0.5061, none, true, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const geo::EndsNamed named = geo::ends_to_name(t.left, t.right, t.factor);
        EXPECT_EQ(named.left, t.left_named);
        EXPECT_EQ(named.right, t.right_named);
    }
}

// Three significant figures, and all the digits before the point from 1000 up,
// also where rounding carries a figure up to the next power of ten.
TEST(FactorText, ThreeFigures)
{
    struct Case {
        double factor;
        const char* text;
    };
    const Case cases[] = {
        {0.506, "0.506"}, {0.99949, "0.999"}, {0.9995, "1.00"},      {0.9999999, "1.00"},
        {1, "1.00"},      {1.8449, "1.84"},   {9.9949, "9.99"},      {9.9951, "10.0"},
        {16.4, "16.4"},   {99.95, "100"},     {895, "895"},          {999.4, "999"},
        {999.5, "1000"},  {1432.2, "1432"},   {0.0099996, "0.0100"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.factor);
        EXPECT_EQ(std::string(geo::factor_text(t.factor).view()), t.text);
    }
}

// A column 1 to 3 m wide and 10 m high on the base, its back a vertical side,
// its face a few millionths of its width off vertical: a face wider than the
// side's tolerance (a millionth of the width) stands free, and its own circles,
// from the crest to part way down the face, hold it at the figure of a face that
// leans by a thousandth. Circles with both ends up such a face, the upper one on
// the circle's upper half, are no valid trials (they gave slivers of 0.54–0.93
// where 1.154 holds); nor do the face's points merge into its toe, which left
// the narrowest faces with no circle at all, or only one held at the back.
TEST(CriticalCircleSearch, NarrowColumnsKeepTheirOwnCircles)
{
    const auto column = [](double crest, double k, double c, double phi, bool mirrored) {
        const double run = crest * k / (1 - k);  // k of the width crest + run
        return cut_model({0, 0, crest + run, 0, crest, 10, 0, 10}, mirrored, c, phi);
    };
    struct Soil {
        double c, phi;
    };
    for (const double crest : {1.0, 2.0, 3.0}) {
        for (const Soil soil : {Soil{10, 20}, Soil{30, 0}}) {
            const geo::LemResult leaning = geo::find_critical_circle(
                column(crest, 1e-3, soil.c, soil.phi, false), geo::Mesh{}, geo::PoreResult{}, {});
            EXPECT_TRUE(leaning.done) << crest << " m, c′ " << soil.c;
            for (const double k : {1.02e-6, 1.5e-6, 3e-6, 5.6e-6, 1.1e-5, 2.15e-5}) {
                for (const bool mirrored : {false, true}) {
                    SCOPED_TRACE(std::to_string(crest) + " m, c′ " + std::to_string(soil.c) +
                                 ", run " + std::to_string(k * 1e6) + "e-6 of W" +
                                 (mirrored ? ", facing left" : ""));
                    const geo::LemResult r =
                        geo::find_critical_circle(column(crest, k, soil.c, soil.phi, mirrored),
                                                  geo::Mesh{}, geo::PoreResult{}, {});
                    EXPECT_TRUE(r.done) << std::string(r.problem.view());
                    EXPECT_NEAR(r.bishop, leaning.bishop, 0.05 * leaning.bishop);
                }
            }
        }
    }
}

// A face at the ground's end that leans by less than the side's tolerance (a
// millionth of the width) is held as the side by the finite elements, and no
// circle ends on it either: the ground is a level block to the circles too. Just
// past the tolerance the face stands free and its toe circles give 0.468.
TEST(CriticalCircleSearch, NoCircleEndsOnAFaceHeldAsTheSide)
{
    struct Case {
        double crest, k;  // the face's run, k of the width
        bool held;
    };
    const Case cases[] = {
        {15, 0.99e-6, true},
        {15, 1.01e-6, false},
        {30, 1.9e-7, true},
        {30, 9.6e-8, true},
    };
    for (const Case& t : cases) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(std::to_string(t.crest) + " m, run " + std::to_string(t.k * 1e6) +
                         "e-6 of W" + (mirrored ? ", facing left" : ""));
            const double run = t.crest * t.k / (1 - t.k);
            const geo::LemResult r = geo::find_critical_circle(
                cut_model({0, 0, t.crest + run, 0, t.crest, 10, 0, 10}, mirrored), geo::Mesh{},
                geo::PoreResult{}, {});
            EXPECT_EQ(r.done, !t.held);
            if (t.held)
                EXPECT_EQ(std::string(r.problem.view()),
                          "No slip circle could be analysed: the ground is level.");
            else
                EXPECT_NEAR(r.bishop, 0.468, 0.001);
        }
    }
}

// The circle through (xa, ya) and (xb, yb) that bulges below the chord by
// ratio·chord, as the search draws its trial circles.
geo::LemCircle circle_through(double xa, double ya, double xb, double yb, double ratio)
{
    const double dx = xb - xa, dy = yb - ya;
    const double c = std::sqrt(dx * dx + dy * dy);
    const double h = ratio * c;
    const double r = (h * h + c * c / 4) / (2 * h);
    return geo::LemCircle{(xa + xb) / 2 + (r - h) * (-dy / c), (ya + yb) / 2 + (r - h) * (dx / c),
                          r, xa, xb};
}

// An end at the toe of a face a hair off vertical meets the ground, though the
// face stands more than a hundredth of the radius above it a millionth of the
// radius in; an end at the foot of a vertical face (a step) does not, nor one just
// in front of that foot, wherever the step falls against the points at which the
// face is read (1e-9 and 2e-9 of the radius in).
TEST(TryCircle, AnEndMeetsAFaceButNotAStep)
{
    const geo::SliceGrids grids = geo::build_slice_grids(geo::Mesh{}, geo::PoreResult{});
    const auto valid = [&](const geo::BuiltModel& model, double xb, double yb, double ya) {
        const geo::LemCircle c = circle_through(9.5, ya, xb, yb, 0.1);
        return geo::try_circle(model, geo::Mesh{}, geo::PoreResult{}, grids, c, 40, 0).has_value();
    };
    const double r = circle_through(9.5, 10, 15, 0, 0.1).r;
    struct Case {
        const char* what;
        double run;
        bool valid;
    };
    const Case faces[] = {
        {"a run of 1 m", 1, true},
        {"a run of 1 mm", 0.001, true},
        {"a run of 0.1 mm", 0.0001, true},
        {"a run of a millionth of the width", 1.5e-5, true},
        {"vertical", 0, false},
    };
    for (const Case& t : faces) {
        SCOPED_TRACE(t.what);
        const double toe = 15 + t.run;
        EXPECT_EQ(valid(cut_model({0, 0, toe, 0, 15, 10, 0, 10}, false), toe, 0, 10), t.valid);
    }
    const geo::BuiltModel step = cut_model({0, 0, 30, 0, 30, 5, 15, 5, 15, 15, 0, 15}, false);
    const Case steps[] = {
        {"at the foot of the step", 0, false},
        {"between the two points read", 1.5e-9 * r, false},
        {"beyond both", 5e-9 * r, false},
        {"beyond the look-up a millionth of the radius in", 2e-6 * r, true},
    };
    for (const Case& t : steps) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(valid(step, 15 + t.run, 5, 15), t.valid);
    }
}

// On a column whose face is narrower than a millionth of a circle's radius, the
// ground a millionth of r inside an end drawn up the face lies beyond the face,
// at its toe: a circle through two points of the face, the upper one on the
// circle's upper half, found ground there at the level of the circle's lower
// half. The ground at the end itself stands far above that, so it is refused;
// the column's own circle, from the crest to the face's middle, is valid.
TEST(TryCircle, AnEndUpANarrowFaceOnTheUpperHalfIsRefused)
{
    const double run = 5.6e-6;
    const geo::BuiltModel model = cut_model({0, 0, 1 + run, 0, 1, 10, 0, 10}, false);
    const auto face = [run](double y) { return 1 + run * (1 - y / 10); };
    const geo::SliceGrids grids = geo::build_slice_grids(geo::Mesh{}, geo::PoreResult{});
    const auto valid = [&](const geo::LemCircle& c) {
        return geo::try_circle(model, geo::Mesh{}, geo::PoreResult{}, grids, c, 40, 0).has_value();
    };
    const geo::LemCircle up_the_face = circle_through(face(9.78), 9.78, face(2.44), 2.44, 0.03);
    ASSERT_GT(9.78, up_the_face.yc) << "the upper end lies on the upper half";
    EXPECT_FALSE(valid(up_the_face));
    // The column's own critical circle, from the crest to half-way down the face.
    const geo::LemResult own = geo::find_critical_circle(model, geo::Mesh{}, geo::PoreResult{}, {});
    ASSERT_TRUE(own.done);
    EXPECT_NEAR(own.bishop, 1.154, 0.001);
    EXPECT_GT(own.circle.xb, 1);
    EXPECT_TRUE(valid(own.circle));
}

// Level ground at 10 m, 100 m wide, with a pit 3 m deep from x 49.5 to 50.5; the
// ground left of x 30 weighs more, so that the circles below slide one way. A
// circle centred over the pit, from (10, 10) to (90, 10), cut into 41 slices (the
// only one over the pit centred at x 50), whose lowest point floats `above` over
// the pit's floor.
// Over water standing in the pit it may float only by a millionth of its radius;
// over a dry pit by up to 0.02·r, as make_slices allows. An arc given as the
// user's own is analysed however it floats.
TEST(TryCircle, AnArcFloatsOverStandingWaterOnlyByAHair)
{
    geo::BuiltModel dry;
    dry.soils = {soil(18, 20, 5, 30), soil(24, 24, 5, 30)};
    geo::RegionPolygon ground;
    ground.pts = {30, 0, 100, 0, 100, 10, 50.5, 10, 50.5, 7, 49.5, 7, 49.5, 10, 30, 10};
    dry.regions = {rectangle(0, 0, 30, 10, 1), ground};
    dry.gammaW = 10;
    const auto flooded = [&dry](double level) {
        geo::BuiltModel m = dry;
        m.water = geo::WaterMode::table;
        m.table = {0, level, 100, level};
        return m;
    };
    // Through both ends, lowest at y = 7 + above: with k = 3 − above,
    // (r − k)² + 40² = r².
    const auto floating = [](double above) {
        const double k = 3 - above, r = (k * k + 1600) / (2 * k);
        return geo::LemCircle{50, 7 + above + r, r, 10, 90};
    };
    const double r = floating(0).r;
    struct Case {
        const char* what;
        geo::BuiltModel model;
        double above;  // m
        bool valid;
    };
    const Case cases[] = {
        {"dipping into the floor of a full pit", flooded(10), -1e-6 * r, true},
        {"touching it", flooded(10), 0, true},
        {"0.9 of the tolerance over it", flooded(10), 0.9e-6 * r, true},
        {"1.1 of the tolerance over it", flooded(10), 1.1e-6 * r, false},
        {"a hundredth of r over it", flooded(10), 0.01 * r, false},
        {"1.1 of the tolerance over 1 mm of water", flooded(7.001), 1.1e-6 * r, false},
        {"a hundredth of r over a pit whose water is below its floor", flooded(6), 0.01 * r, true},
        {"a hundredth of r over a dry pit", dry, 0.01 * r, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        geo::PoreResult pore;
        pore.table = t.model.table;
        const geo::SliceGrids grids = geo::build_slice_grids(geo::Mesh{}, pore);
        const geo::LemCircle c = floating(t.above);
        EXPECT_EQ(geo::try_circle(t.model, geo::Mesh{}, pore, grids, c, 41, 0).has_value(),
                  t.valid);
        geo::LemResult given;
        geo::analyse_arc(t.model, geo::Mesh{}, pore, c, 41, "no factor"_s, given);
        EXPECT_TRUE(given.done) << std::string(given.problem.view());
    }
}

// One trial circle: the published circle of the comparison, its ends where it
// meets the crest (x 13.971) and the toe level (x 48.381), and ways it is refused.
TEST(TryCircle, ValidAndRefusedCircles)
{
    const geo::BuiltModel plain = comparison_slope(false).model;
    geo::BuiltModel walled = plain;
    geo::ModelWall wall;
    wall.x1 = 30;
    wall.y1 = 12.432;  // on the face
    wall.x2 = 30;
    wall.y2 = 0;
    walled.walls = {wall};
    const double xa = 13.971, xb = 48.381;
    const double reach = comparison_xc - 0.9996 * comparison_r;
    struct Case {
        const char* what;
        const geo::BuiltModel* model;
        double xa, xb, minDepth;
        bool valid;
    };
    const Case cases[] = {
        {"the published circle", &plain, xa, xb, 0, true},
        {"an end at the circle's side", &plain, reach, xb, 0, false},
        {"ground far above an end", &plain, 20, xb, 0, false},
        {"a wall across the arc", &walled, xa, xb, 0, false},
        {"shallower than the smallest depth", &plain, xa, xb, 20, false},
    };
    const geo::SliceGrids grids = geo::build_slice_grids(geo::Mesh{}, geo::PoreResult{});
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const std::optional<double> f =
            geo::try_circle(*t.model, geo::Mesh{}, geo::PoreResult{}, grids,
                            geo::LemCircle{comparison_xc, comparison_yc, comparison_r, t.xa, t.xb},
                            comparison_slices, t.minDepth);
        ASSERT_EQ(f.has_value(), t.valid);
        if (!f)
            continue;
        EXPECT_NEAR(*f, 2.081, 0.002);
    }
}

}  // namespace
