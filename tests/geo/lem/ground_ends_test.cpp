// The ends of the ground as the slip circles see them: where circles stop, and
// the ground carried on beyond each end from the sides held there.
#include "geo/lem/ground_ends.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/geo/lem/lem_models.h"

namespace {

using geo::lem_testing::rectangle;
using quorin::Array;

geo::RegionPolygon region(Array<double> pts, int64_t soil = 0)
{
    geo::RegionPolygon r;
    r.pts = pts;
    r.soil = soil;
    return r;
}

// The corners of the regions carried on, as [x, y, ...] each.
std::vector<Array<double>> corners(const Array<geo::RegionPolygon>& regions)
{
    std::vector<Array<double>> out;
    for (const geo::RegionPolygon& r : regions)
        out.push_back(r.pts);
    return out;
}

// A slope of two layers whose left side is vertical, its toe on the base at the
// right end: the left side's two edges are carried on, each with its soil and
// between its own heights, counter-clockwise; the toe, which meets the end's
// line in a point, carries nothing. The same drawn clockwise reads the same.
TEST(GroundEnds, CarriesOnTheRegionsAlongASide)
{
    const Array<geo::RegionPolygon> regions = {
        region({0, 4, 12, 4, 4, 10, 0, 10}, 0),  // the upper layer, to the crest
        region({0, 0, 20, 0, 12, 4, 0, 4}, 1),   // the lower, down to the toe
    };
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "drawn clockwise" : "drawn counter-clockwise");
        Array<geo::RegionPolygon> drawn;
        for (const geo::RegionPolygon& r : regions) {
            Array<double> pts;
            for (int64_t k = r.pts.size() / 2 - 1; clockwise && k >= 0; --k) {
                pts.push(r.pts.at(2 * k));
                pts.push(r.pts.at(2 * k + 1));
            }
            drawn.push(region(clockwise ? pts : r.pts, r.soil));
        }
        const geo::GroundEnds ends = geo::ground_ends(drawn, 30);
        EXPECT_EQ(ends.left.stop, 0.0);
        EXPECT_EQ(ends.right.stop, 20.0);
        EXPECT_TRUE(ends.right.beyond.empty());
        ASSERT_EQ(ends.left.beyond.size(), 2);
        EXPECT_EQ(corners(ends.left.beyond),
                  (std::vector<Array<double>>{{-30, 4, 0, 4, 0, 10, -30, 10},
                                              {-30, 0, 0, 0, 0, 4, -30, 4}}));
        EXPECT_EQ(ends.left.beyond.at(0).soil, 0);
        EXPECT_EQ(ends.left.beyond.at(1).soil, 1);
    }
}

// A face at the right end that leans by less than the side's tolerance (a
// millionth of the width) is held as the side: circles stop at its top, and the
// ground beyond is carried on from the face itself, so none is left between. A
// face that leans by more is free, and meets the end's line only at its toe on
// the base. A side that leans out at its top meets it only there, and a side
// that is vertical below a face that leans is carried on up to the face's toe,
// where the circles don't stop.
TEST(GroundEnds, HeldFacesAndFreeOnes)
{
    const double tol = 15e-6;  // of ground about 15 m wide
    struct Case {
        const char* what;
        Array<double> outline;
        double stop;
        std::vector<Array<double>> beyond;
    };
    const double held = 15 + 0.5 * tol;
    const Case cases[] = {
        {"a face held as the side",
         {0, 0, held, 0, 15, 10, 0, 10},
         15,
         {{held, 0, 20 + held, 0, 20 + held, 10, 15, 10}}},
        {"a face that leans by twice the tolerance",
         {0, 0, 15 + 2 * tol, 0, 15, 10, 0, 10},
         15 + 2 * tol,
         {}},
        {"a side leaning out 1 mm at its top", {0, 0, 15, 0, 15.001, 10, 0, 10}, 15.001, {}},
        {"a vertical side below a face that leans 0.1 mm",
         {0, 0, 15.0001, 0, 15.0001, 5, 15, 15, 0, 15},
         15.0001,
         {{15.0001, 0, 35.0001, 0, 35.0001, 5, 15.0001, 5}}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const geo::GroundEnds ends = geo::ground_ends({region(t.outline)}, 20);
        EXPECT_EQ(ends.right.stop, t.stop);
        EXPECT_EQ(corners(ends.right.beyond), t.beyond);
        // The left side is vertical in every case, carried on whole.
        EXPECT_EQ(ends.left.stop, 0.0);
        EXPECT_EQ(ends.left.beyond.size(), 1);
        EXPECT_FALSE(ends.left.leans_out);
    }
}

// A side leans out over its foot where a steep edge that isn't held reaches the
// end's line at its top, its foot further in than the side's tolerance; a face
// whose toe is at the end (a slope's, however steep), a side held though it
// leans out by less than the tolerance, and an overhang too flat to be a side
// do not.
TEST(GroundEnds, ASideThatLeansOutOverItsFoot)
{
    const double tol = 15e-6;  // of ground about 15 m wide
    struct Case {
        const char* what;
        Array<double> outline;
        bool left, right;
    };
    const Case cases[] = {
        {"the right side leaning out 5 cm at its top",
         {0, 0, 15, 0, 15.05, 10, 0, 10},
         false,
         true},
        {"the right side leaning out 1 mm", {0, 0, 15, 0, 15.001, 10, 0, 10}, false, true},
        {"the right side leaning out twice the tolerance",
         {0, 0, 15, 0, 15 + 2 * tol, 10, 0, 10},
         false,
         true},
        {"the right side leaning out half the tolerance, held",
         {0, 0, 15, 0, 15 + 0.5 * tol, 10, 0, 10},
         false,
         false},
        {"both sides leaning out 5 cm", {0.05, 0, 15.05, 0, 15.1, 10, 0, 10}, true, true},
        {"a face leaning in, its toe at the end", {0, 0, 15.05, 0, 15, 10, 0, 10}, false, false},
        {"an overhang of 45°, too flat to be a side", {0, 0, 15, 0, 25, 10, 0, 10}, false, false},
        {"the left side leaning out 1 mm", {0.001, 0, 15, 0, 15, 10, 0, 10}, true, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const geo::GroundEnds ends = geo::ground_ends({region(t.outline)}, 20);
        EXPECT_EQ(ends.left.leans_out, t.left);
        EXPECT_EQ(ends.right.leans_out, t.right);
    }
}

// Ground 10 m high and W wide, its right side a face from its toe at the right end
// (W, 0) to its top (W − lean·1e-6·W, 10), the crest running back from there:
// the face leans by `lean` times the side's tolerance and is drawn as `edges`
// edges of equal height. `turn` bows it into the ground: each corner between two
// edges is moved so that the edges turn by a sine of `turn` at every one (by
// turn·l·k(n − k)/2 for corner k of n edges of length l, as on a circle's arc).
geo::RegionPolygon face_of_edges(double crest, double lean, int edges, double turn = 0)
{
    const double toe = crest / (1 - lean * 1e-6);
    const double length = std::hypot(toe - crest, 10.0), l = length / edges;
    Array<double> pts = {0, 0, toe, 0};
    for (int k = 1; k < edges; ++k) {
        const double t = double(k) / edges;
        pts.push(toe + t * (crest - toe) - turn * l * k * (edges - k) / 2);
        pts.push(10 * t);
    }
    for (const double v : {crest, 10.0, 0.0, 10.0})
        pts.push(v);
    return region(pts);
}

// A face at an end is judged as the whole straight run that its edges draw, not
// edge by edge: a face leaning by more than the tolerance is free all along,
// though its lower edges alone lie within the tolerance of the end, and one
// leaning by less is held all along, the circles stopping at its top.
TEST(GroundEnds, AFaceDrawnAsSeveralEdgesIsJudgedWhole)
{
    struct Case {
        const char* what;
        geo::RegionPolygon ground;
        int64_t held;  // edges of the face carried on beyond the right end
        bool stops_at_top;
    };
    const Case cases[] = {
        {"crest 15, leaning 1.01·tol in 2 edges: the lower alone within tol",
         face_of_edges(15, 1.01, 2), 0, false},
        {"crest 15, leaning 1.01·tol in 5 edges: the lower 4 alone within tol",
         face_of_edges(15, 1.01, 5), 0, false},
        {"crest 15, leaning 3·tol in 10 edges: the lower 3 alone within tol",
         face_of_edges(15, 3, 10), 0, false},
        {"crest 15, leaning 0.99·tol in 2 edges", face_of_edges(15, 0.99, 2), 2, true},
        {"crest 15, leaning 0.99·tol in 5 edges", face_of_edges(15, 0.99, 5), 5, true},
        // On narrow ground too, edges that turn by a sine of 1e-9 draw one straight
        // run, and a turn of 1e-7 is a corner.
        {"crest 1, leaning 1.01·tol in 2 edges that turn by a sine of 1e-9",
         face_of_edges(1, 1.01, 2, 1e-9), 0, false},
        {"crest 1, leaning 1.01·tol in 10 edges that turn by a sine of 1e-9",
         face_of_edges(1, 1.01, 10, 1e-9), 0, false},
        {"crest 1, leaning 3·tol in 10 edges that turn by a sine of 1e-9",
         face_of_edges(1, 3, 10, 1e-9), 0, false},
        {"crest 1, leaning 1.01·tol in 2 edges that turn by a sine of 1e-7: the lower held",
         face_of_edges(1, 1.01, 2, 1e-7), 1, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const geo::GroundEnds ends = geo::ground_ends({t.ground}, 20);
        const Array<double> box = geo::bounding_box({t.ground});
        EXPECT_EQ(ends.right.beyond.size(), t.held);
        EXPECT_EQ(ends.right.stop, t.stops_at_top ? 15.0 : box.at(2));
        EXPECT_EQ(ends.left.beyond.size(), 1) << "the left side is vertical";
    }
}

// Ground of no width, or none at all, stops where it lies and carries nothing.
TEST(GroundEnds, NoWidth)
{
    const geo::GroundEnds line = geo::ground_ends({region({5, 0, 5, 10, 5, 5})}, 20);
    EXPECT_EQ(line.left.stop, 5.0);
    EXPECT_EQ(line.right.stop, 5.0);
    EXPECT_TRUE(line.left.beyond.empty());
    EXPECT_TRUE(line.right.beyond.empty());
    const geo::GroundEnds none = geo::ground_ends({}, 20);
    EXPECT_TRUE(none.left.beyond.empty());
    EXPECT_TRUE(none.right.beyond.empty());
    const geo::GroundEnds block = geo::ground_ends({rectangle(0, 0, 10, 5)}, 20);
    EXPECT_EQ(corners(block.right.beyond),
              (std::vector<Array<double>>{{10, 0, 30, 0, 30, 5, 10, 5}}));
}

}  // namespace
