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

Str tried_message(int64_t tried)
{
    return Str("Slip circles: " + std::to_string(tried) + " tried");
}

// A stop asked for on the second report, before the second entry point's circles,
// ends the search with the counts reached.
TEST(CriticalCircleSearch, StopsWhenProgressAsks)
{
    const quorin::Box<ProgressLog> log{ProgressLog{}};
    log->stop_at = 2;
    const geo::LemResult r = search(comparison_slope(false).model, 0, logging_progress(log));
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.problem.empty()) << "the run writes the stop's problem";
    ASSERT_EQ(log->messages.size(), 2);
    // Before the first entry point's circles, then before the second's.
    EXPECT_EQ(log->fractions.at(0), 0.0);
    EXPECT_EQ(log->messages.at(0), "Slip circles: 0 tried"_s);
    EXPECT_GT(log->fractions.at(1), 0.0);
    EXPECT_GT(r.tried, 0);
    EXPECT_LE(r.valid, r.tried);
    EXPECT_EQ(log->messages.at(1), tried_message(r.tried));
    EXPECT_TRUE(r.slices.empty());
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
        {"level ground", block_model(), 0,
         "No slip circle could be analysed: the ground may be level, or the smallest depth too "
         "large.",
         false},
        {"smallest depth out of reach", comparison_slope(false).model, 100,
         "No slip circle could be analysed: the ground may be level, or the smallest depth too "
         "large.",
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
// to 10 cm. A toe on the base, with nothing below it, is not flagged: no ground
// beyond it could take a circle deeper. A toe over ground that goes down further
// (the ledge, the face over 5 m of ground) is; so is the back of a 5 m crest,
// which holds the critical circle there.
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
        bool toe_held, back_held;
    };
    const auto cut = [](double crest, double run) {
        return Array<double>{0, 0, crest + run, 0, crest, 10, 0, 10};
    };
    std::vector<Case> cases;
    for (const double k : {1.01e-6, 2e-6, 1e-5, 3e-5})
        cases.push_back({text("a run of %g of the width", k), cut(15, share(k)), false, false});
    for (const double run : {0.0001, 0.0005, 0.00099, 0.001, 0.00101, 0.01, 0.02, 0.03, 0.05, 0.1})
        cases.push_back({text("toe %g m off vertical", run), cut(15, run), false, false});
    cases.push_back({"a run of 0.5 mm behind a crest of 5 m", cut(5, 0.0005), false, true});
    cases.push_back({"a run of 0.5 mm behind a crest of 50 m", cut(50, 0.0005), false, false});
    cases.push_back({"a run of 0.1 mm over 5 m of ground",
                     {0, 0, 15.0001, 0, 15.0001, 5, 15, 15, 0, 15},
                     true,
                     false});
    cases.push_back(
        {"a ledge of 1 cm", {0, 0, 15.01, 0, 15.01, 5, 15, 5, 15, 15, 0, 15}, true, false});
    cases.push_back(
        {"15 m of ground beyond", {0, 0, 30, 0, 30, 5, 15, 5, 15, 15, 0, 15}, false, false});
    for (const Case& t : cases) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(t.what + (mirrored ? ", facing left" : ""));
            const geo::BuiltModel model = cut_model(t.outline, mirrored);
            const geo::LemResult r =
                geo::find_critical_circle(model, geo::Mesh{}, geo::PoreResult{}, {});
            ASSERT_TRUE(r.done) << std::string(r.problem.view());
            EXPECT_GT(r.bishop, 0.46);
            EXPECT_LE(r.bishop, 0.478);
            EXPECT_EQ(r.atLeftEnd, mirrored ? t.toe_held : t.back_held);
            EXPECT_EQ(r.atRightEnd, mirrored ? t.back_held : t.toe_held);
            EXPECT_FALSE(r.topAtLeftEnd || r.topAtRightEnd);
        }
    }
}

// A cut of an 85° face 10 m high on 10 m of ground, with 15 m of ground beyond
// its toe, by the width of the crest behind it, which is where the ground drawn
// ends. A crest of 0.1 to 3 m holds the critical circle at that end, within the
// 0.05 % of the width that the search keeps short of a level end, at a factor
// well above that of the 15 m crest, whose circle starts 10 m from the end.
TEST(CriticalCircleSearch, FlagsACircleHeldByTheEndOfTheGroundDrawn)
{
    struct Case {
        double crest, bishop;  // the factor to the slicing's third decimal
        bool held;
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
            ASSERT_TRUE(r.done) << std::string(r.problem.view());
            EXPECT_NEAR(r.bishop, t.bishop, 0.0005);
            EXPECT_EQ(r.atLeftEnd, t.held && !mirrored);
            EXPECT_EQ(r.atRightEnd, t.held && mirrored);
            const double from_end = mirrored ? w - r.circle.xb : r.circle.xa;
            if (t.held)
                EXPECT_LT(from_end, 0.0006 * w);
            else
                EXPECT_GT(from_end, 10);
        }
    }
}

// Where the ground drawn ends at the top of a slope or face, with no level ground
// behind that top, or overhangs at its end, no circle can pass behind that end:
// the search says so of that end (the run warns of it), and where it finds no
// circle at all its problem names that end rather than level ground. An 85° face
// with no crest gives a circle of a factor above 1 600 near its toe; the same
// face behind 1 cm of crest, narrower than the 0.1 % of the width next to the end
// that the search looks at closely, is a top with level ground behind it, left
// to the flag of a circle held by the end.
TEST(CriticalCircleSearch, NamesAnEndWhereTheGroundEndsAtATop)
{
    const std::string no_circle = "No slip circle could be analysed: ";
    const std::string level = no_circle + "the ground may be level, or the smallest depth too "
                                          "large.";
    const auto top_at = [&](const char* end) {
        return no_circle + "the ground drawn ends at the top of a slope or face at its " + end +
               " end, so no circle can pass behind it: draw more ground beyond that end.";
    };
    struct Case {
        const char* what;
        Array<double> outline;
        double c, phi;
        bool top;  // at the left end, facing right as drawn
        bool done;
    };
    const Case cases[] = {
        {"an 85° face with no crest",
         {0, 0, 15.875, 0, 15.875, 10, 0.875, 10, 0, 20},
         20,
         25,
         true,
         true},
        {"a 19° slope with no crest", {0, 0, 45, 0, 45, 5, 29.04, 5, 0, 15}, 10, 20, true, true},
        {"an 85° face behind 1 cm of crest",
         {0, 0, 15.885, 0, 15.885, 10, 0.885, 10, 0.01, 20, 0, 20},
         20,
         25,
         false,
         true},
        {"a 1:1 slope on a firm base", {0, 0, 20, 0, 15, 5, 0, 5}, 10, 20, false, true},
        {"a wedge: an 83° face with no crest, no ground beyond and none below",
         {0, 0, 1.2278, 0, 0, 10},
         10,
         20,
         true,
         false},
    };
    for (const Case& t : cases) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(std::string(t.what) + (mirrored ? ", facing left" : ""));
            const geo::LemResult r = geo::find_critical_circle(
                cut_model(t.outline, mirrored, t.c, t.phi), geo::Mesh{}, geo::PoreResult{}, {});
            EXPECT_EQ(r.topAtLeftEnd, t.top && !mirrored);
            EXPECT_EQ(r.topAtRightEnd, t.top && mirrored);
            ASSERT_EQ(r.done, t.done) << std::string(r.problem.view());
            if (!t.done) {
                EXPECT_EQ(std::string(r.problem.view()), top_at(mirrored ? "right" : "left"));
            }
        }
    }

    // A side that leans out 5 cm at its top over level ground: the surface is level
    // to the end, but the ground overhangs there.
    const geo::LemResult overhang = geo::find_critical_circle(
        cut_model({0, 0, 15, 0, 15.05, 10, 0, 10}, false), geo::Mesh{}, geo::PoreResult{}, {});
    EXPECT_FALSE(overhang.done);
    EXPECT_TRUE(overhang.topAtRightEnd);
    EXPECT_EQ(std::string(overhang.problem.view()), top_at("right"));
    // Ground level at both ends says what it said before.
    const geo::LemResult block =
        geo::find_critical_circle(block_model(), geo::Mesh{}, geo::PoreResult{}, {});
    EXPECT_EQ(std::string(block.problem.view()), level);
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
