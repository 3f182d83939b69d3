// The critical-circle search on small models: its ends without a circle, its stop
// and its progress, and the trial circles it refuses.
#include "geo/lem/circle_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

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

// A cut through one soil (c′ 10 kPa, φ′ 20°, γ 20) of the given outline, as x, y
// pairs; `mirrored` turns every x into W − x, so that the face looks left.
geo::BuiltModel cut_model(std::initializer_list<double> outline, bool mirrored)
{
    geo::BuiltModel m;
    m.soils = {soil(20, 20, 10, 20)};
    m.gammaW = 9.81;
    geo::RegionPolygon p;
    p.pts = Array<double>(outline);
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
// the width altogether. The critical circle is flagged at the end it reaches,
// and only there; the cut with ground beyond its toe is flagged at neither.
TEST(CriticalCircleSearch, ReachesAToeAtTheGroundsEnd)
{
    struct Case {
        const char* what;
        std::initializer_list<double> outline;
        bool at_end;
    };
    const Case cases[] = {
        {"toe 1 cm off vertical", {0, 0, 15.01, 0, 15, 10, 0, 10}, true},
        {"toe 2 cm off vertical", {0, 0, 15.02, 0, 15, 10, 0, 10}, true},
        {"toe 3 cm off vertical", {0, 0, 15.03, 0, 15, 10, 0, 10}, true},
        {"toe 5 cm off vertical", {0, 0, 15.05, 0, 15, 10, 0, 10}, true},
        {"toe 10 cm off vertical", {0, 0, 15.1, 0, 15, 10, 0, 10}, true},
        {"a ledge of 1 cm", {0, 0, 15.01, 0, 15.01, 5, 15, 5, 15, 15, 0, 15}, true},
        {"15 m of ground beyond", {0, 0, 30, 0, 30, 5, 15, 5, 15, 15, 0, 15}, false},
    };
    for (const Case& t : cases) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(std::string(t.what) + (mirrored ? ", facing left" : ""));
            const geo::BuiltModel model = cut_model(t.outline, mirrored);
            const geo::LemResult r =
                geo::find_critical_circle(model, geo::Mesh{}, geo::PoreResult{}, {});
            ASSERT_TRUE(r.done) << std::string(r.problem.view());
            EXPECT_GT(r.bishop, 0.46);
            EXPECT_LE(r.bishop, 0.475);
            EXPECT_EQ(r.atLeftEnd, t.at_end && mirrored);
            EXPECT_EQ(r.atRightEnd, t.at_end && !mirrored);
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
