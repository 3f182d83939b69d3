#include "geo/lem/given_circle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/geo/lem/lem_models.h"

namespace {

using namespace geo::lem_testing;
using quorin::Array;

geo::LemResult analyse(const geo::BuiltModel& model, const geo::PoreResult& pore, double xc,
                       double yc, double r, int64_t slices)
{
    return geo::analyse_given_circle(model, geo::Mesh{}, pore,
                                     geo::LemCircle{.xc = xc, .yc = yc, .r = r}, slices);
}

// The published comparison of methods on one circle through a 2:1 slope, dry and
// with a piezometric line, to the third decimal given.
TEST(GivenCircle, ComparisonOfMethods)
{
    struct Case {
        const char* what;
        bool water;
        double ordinary, bishop, spencer;
    };
    const Case cases[] = {
        {"dry", false, 1.927, 2.081, 2.075},
        {"with water", true, 1.693, 1.836, 1.831},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Slope s = comparison_slope(t.water);
        const geo::LemResult r =
            analyse(s.model, s.pore, comparison_xc, comparison_yc, comparison_r, comparison_slices);
        ASSERT_TRUE(r.done) << std::string(r.problem.view());
        EXPECT_TRUE(r.problem.empty());
        EXPECT_NEAR(r.ordinary, t.ordinary, 0.002);
        EXPECT_NEAR(r.bishop, t.bishop, 0.002);
        EXPECT_NEAR(r.spencer, t.spencer, 0.002);
        EXPECT_TRUE(r.spencerOk);
        EXPECT_GT(r.lambda, 0);
        EXPECT_EQ(r.direction, -1);  // the slope faces +x
        EXPECT_EQ(r.slices.size(), comparison_slices);
        EXPECT_EQ(r.tried, 1);
        EXPECT_EQ(r.valid, 1);
        EXPECT_FALSE(r.cutsWall);
        EXPECT_TRUE(r.barForce.empty());
        EXPECT_EQ(r.circle.xc, comparison_xc);
        EXPECT_EQ(r.circle.r, comparison_r);
        // The ends lie where the arc meets the crest and the level ground at the
        // toe, to within the scan's spacing of 54.864 / 2001 m.
        EXPECT_NEAR(r.circle.xa,
                    comparison_xc - std::sqrt(comparison_r * comparison_r - 9.144 * 9.144), 0.03);
        EXPECT_NEAR(r.circle.xb,
                    comparison_xc + std::sqrt(comparison_r * comparison_r - 21.336 * 21.336), 0.03);
    }
}

// A wall in the way does not stop the analysis: it is flagged, and the factors are
// those without it, since nothing is counted for the wall's own strength.
TEST(GivenCircle, CircleThroughAWall)
{
    const Slope plain = comparison_slope(false);
    Slope walled = plain;
    geo::ModelWall wall;
    wall.x1 = 30;
    wall.y1 = 12.432;  // on the face
    wall.x2 = 30;
    wall.y2 = 0;
    walled.model.walls = {wall};
    const geo::LemResult a =
        analyse(plain.model, plain.pore, comparison_xc, comparison_yc, comparison_r, 60);
    const geo::LemResult b =
        analyse(walled.model, walled.pore, comparison_xc, comparison_yc, comparison_r, 60);
    ASSERT_TRUE(b.done);
    EXPECT_TRUE(b.cutsWall);
    EXPECT_EQ(b.bishop, a.bishop);
    EXPECT_EQ(b.ordinary, a.ordinary);
    EXPECT_EQ(b.spencer, a.spencer);
}

// Regions that overlap count each depth once, with the soil of the first in list
// order, as the finite elements take it. The published circle through the 2:1
// slope, and a weak lens 16 m by 3 m inside the slope that the arc passes
// through: drawn over the slope and listed first, the lens gives what the same
// lens gives when the slope is drawn as pieces around it (to the rounding of the
// crossings on the cut sides); listed after the slope, it is covered. The slope
// listed twice is the slope.
TEST(GivenCircle, OverlappingRegionsCountOnce)
{
    const Slope plain = comparison_slope(false);
    geo::BuiltModel base = plain.model;
    base.soils.push(soil(17, 19, 5, 10));
    const geo::RegionPolygon slope = base.regions.at(0);
    const geo::RegionPolygon lens = rectangle(14, 7, 30, 10, 1);
    const auto with = [&](Array<geo::RegionPolygon> regions) {
        geo::BuiltModel m = base;
        m.regions = regions;
        const geo::LemResult r =
            analyse(m, plain.pore, comparison_xc, comparison_yc, comparison_r, comparison_slices);
        EXPECT_TRUE(r.done) << std::string(r.problem.view());
        return r;
    };
    // The slope cut at y = 7 and y = 10, where its face is at x = 40.864 and 34.864.
    geo::RegionPolygon below, above;
    below.pts = {0, 0, 54.864, 0, 54.864, 6.096, 42.672, 6.096, 40.864, 7, 0, 7};
    above.pts = {0, 10, 34.864, 10, 18.288, 18.288, 0, 18.288};
    geo::RegionPolygon right;
    right.pts = {30, 7, 40.864, 7, 34.864, 10, 30, 10};
    const geo::LemResult pieces = with({below, rectangle(0, 7, 14, 10), lens, right, above});
    const geo::LemResult alone = with({slope});

    const geo::LemResult twice = with({slope, slope});
    EXPECT_NEAR(twice.bishop, alone.bishop, 1e-9);
    EXPECT_NEAR(twice.spencer, alone.spencer, 1e-9);
    const geo::LemResult lens_first = with({lens, slope});
    EXPECT_NEAR(lens_first.bishop, pieces.bishop, 1e-9);
    EXPECT_NEAR(lens_first.ordinary, pieces.ordinary, 1e-9);
    EXPECT_LT(lens_first.bishop, alone.bishop - 0.02) << "the weak lens counts";
    const geo::LemResult lens_last = with({slope, lens});
    EXPECT_NEAR(lens_last.bishop, alone.bishop, 1e-9);
}

// The stretches of ground under the arc: two islands, [0, 4] and [6, 14], both from
// y = 0 to 5, under the circle about (7, 12) of radius 10, which runs below y = 5
// from x = -0.14 to 14.14. The longer stretch is analysed; it begins at the first
// sample on the island and ends at the last sample, the scan's end.
TEST(GivenCircle, LongestStretchUnderTheGround)
{
    geo::BuiltModel model = block_model();
    model.regions = {rectangle(0, 0, 4, 5), rectangle(6, 0, 14, 5)};
    const geo::LemResult r = analyse(model, geo::PoreResult{}, 7, 12, 10, 20);
    ASSERT_TRUE(r.done) << std::string(r.problem.view());
    const double spacing = 14.0 / 2001;
    EXPECT_GE(r.circle.xa, 6);
    EXPECT_LT(r.circle.xa, 6 + spacing);
    EXPECT_DOUBLE_EQ(r.circle.xb, 2000.5 * spacing);
    EXPECT_EQ(r.slices.size(), 20);
}

// Circles that give no factor, with what the result keeps.
TEST(GivenCircle, CirclesWithoutAFactor)
{
    const auto no_factor =
        "The circle has no factor of safety: nothing drives the ground above it.";
    geo::BuiltModel layered = block_model(0, 0, 10, 10);
    layered.regions = {rectangle(0, 6, 10, 10), rectangle(0, 0, 10, 4)};
    layered.bars = {geo::ModelBar{1, 9, 9, 9, 100, 10, 0, 0, true}};
    struct Case {
        const char* what;
        geo::BuiltModel model;
        double xc, yc, r;
        const char* problem;
        bool has_circle;
        Array<double> barForce;
    };
    const Case cases[] = {
        {"above the ground",
         block_model(0, 0, 10, 10),
         5,
         30,
         15,
         "The circle doesn't cut the ground.",
         false,
         {}},
        {"beside the ground",
         block_model(0, 0, 10, 10),
         30,
         5,
         10,
         "The circle doesn't cut the ground.",
         false,
         {}},
        {"through a gap between regions", layered, 5, 15, 10, no_factor, true, {0}},
        {"level ground, nothing drives", block_model(0, 0, 10, 10), 5, 13, 6, no_factor, true, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const geo::LemResult r = analyse(t.model, geo::PoreResult{}, t.xc, t.yc, t.r, 10);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(std::string(r.problem.view()), t.problem);
        EXPECT_EQ(r.circle.r, t.has_circle ? t.r : 0);
        EXPECT_EQ(r.barForce, t.barForce);
        EXPECT_EQ(r.direction, 1);
        EXPECT_TRUE(r.slices.empty());
        EXPECT_EQ(r.bishop, 0);
        EXPECT_EQ(r.tried, 0);
    }
}

}  // namespace
