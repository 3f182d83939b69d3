// The incremental Delaunay triangulation: its start, the circle test, and whole
// triangulations checked for counts, orientation, neighbours and the empty-circle
// property, the last in long double so that the check is finer than the method.
// Then the fixed nodes and segments that mesh generation collects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geo/mesh/delaunay.h"

namespace geo {
namespace {

// A bare coordinate pair that the helpers below build point sets from; triangulate inserts them in
// the order they are listed.
struct Point {
    double x, y;
};

using Long = long double;

// Twice the signed area of a, b, c, in long double: positive when the turn is counter-clockwise.
// For (0,0), (4,0), (0,4) it is 4·4 − 0·0 = 16.
Long orientation(const Triangulation& t, int64_t a, int64_t b, int64_t c)
{
    const Long ax = t.x.at(a), ay = t.y.at(a);
    return (Long(t.x.at(b)) - ax) * (Long(t.y.at(c)) - ay) -
           (Long(t.y.at(b)) - ay) * (Long(t.x.at(c)) - ax);
}

// Checks that the triangles are counter-clockwise, that neighbours name each
// other along a shared side run in opposite directions, and that only the three
// sides of the enclosing triangle are open. Returns the first fault, or "".
std::string fault_of_layout(const Triangulation& t)
{
    // tri holds three corner indices per triangle, nbr one neighbour per side, and mark one entry
    // per triangle, so all three lengths must agree with count.
    const int64_t count = t.tri.size() / 3;
    if (t.nbr.size() != 3 * count || t.mark.size() != count)
        return "list lengths";
    // The c % 3 wraps corner 3 back to corner 0, so side 2 runs from corner 2 to corner 0 and
    // closes the triangle.
    const auto corner = [&](int64_t tr, int64_t c) { return t.tri.at(3 * tr + c % 3); };
    int64_t outer_sides = 0;
    for (int64_t tr = 0; tr < count; ++tr) {
        const std::string at = "triangle " + std::to_string(tr);
        // Written as !(… > 0) so that a zero area and a NaN orientation are both reported, not
        // only a negative one.
        if (!(orientation(t, corner(tr, 0), corner(tr, 1), corner(tr, 2)) > 0))
            return at + " is not counter-clockwise";
        // Side s runs from corner s to corner s + 1, and nbr[3·tr + s] is the triangle across it,
        // or −1.
        for (int64_t side = 0; side < 3; ++side) {
            const int64_t a = corner(tr, side), b = corner(tr, side + 1);
            const int64_t u = t.nbr.at(3 * tr + side);
            if (u == -1) {
                // Only the enclosing triangle's own sides have nothing beyond them.
                if (a > 2 || b > 2)
                    return at + " has an open inner side";
                ++outer_sides;
                continue;
            }
            // The neighbour must hold the same side reversed (b then a) and must name tr across
            // that side, so each link is checked from both ends.
            bool back = false;
            for (int64_t s = 0; s < 3; ++s)
                if (corner(u, s) == b && corner(u, s + 1) == a && t.nbr.at(3 * u + s) == tr)
                    back = true;
            if (!back)
                return at + " and its neighbour " + std::to_string(u) + " disagree";
        }
    }
    // Each of the enclosing triangle's three sides belongs to exactly one triangle, so any other
    // count means a side is missing or repeated.
    if (outer_sides != 3)
        return "open sides: " + std::to_string(outer_sides);
    return "";
}

// Checks everything a finished triangulation of `points` promises; returns a
// description of the first fault, or "" when there is none.
std::string fault_of(const Triangulation& t, const std::vector<Point>& points)
{
    const int64_t k = int64_t(points.size());
    // Every insertion turns one triangle into three, for a net gain of two, starting from the
    // enclosing one: 5 points give 1 + 2·5 = 11 triangles.
    const int64_t count = 1 + 2 * k;
    if (t.x.size() != k + 3 || t.y.size() != k + 3)
        return "node count";
    if (t.tri.size() != 3 * count)
        return "triangle count " + std::to_string(t.tri.size() / 3);
    // Nodes 0 to 2 are the enclosing triangle, and point i must be stored unchanged, compared
    // exactly, as node i + 3.
    for (int64_t i = 0; i < k; ++i)
        if (t.x.at(i + 3) != points[size_t(i)].x || t.y.at(i + 3) != points[size_t(i)].y)
            return "node " + std::to_string(i + 3) + " is not the point inserted";
    const std::string layout = fault_of_layout(t);
    if (!layout.empty())
        return layout;

    const auto corner = [&](int64_t tr, int64_t c) { return t.tri.at(3 * tr + c % 3); };
    // No node strictly inside any circumcircle, beyond a tolerance relative to
    // the size of the determinant's terms (the method decides in double).
    const int64_t nodes = k + 3;
    std::vector<Long> x(static_cast<size_t>(nodes)), y(static_cast<size_t>(nodes));
    for (int64_t i = 0; i < nodes; ++i)
        x[size_t(i)] = t.x.at(i), y[size_t(i)] = t.y.at(i);
    for (int64_t tr = 0; tr < count; ++tr) {
        const int64_t a = corner(tr, 0), b = corner(tr, 1), c = corner(tr, 2);
        // Nodes well outside the circle need no determinant; the margin is far
        // wider than any rounding, and a NaN (a degenerate circle) skips nothing.
        const Long bx = x[size_t(b)] - x[size_t(a)], by = y[size_t(b)] - y[size_t(a)];
        const Long cx = x[size_t(c)] - x[size_t(a)], cy = y[size_t(c)] - y[size_t(a)];
        const Long den = 2 * (bx * cy - by * cx);
        // The circumcentre relative to a. For (0,0), (4,0), (0,4): den = 2·16 = 32, ux = (4·16 −
        // 0)/32 = 2 and uy = 2, which gives r² = 8.
        const Long ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / den;
        const Long uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / den;
        // Widening r² by 0.1% sends nodes on or near the circle on to the exact determinant, so
        // only the clearly distant ones are skipped.
        const Long r2 = (ux * ux + uy * uy) * 1.001L;
        const Long ox = x[size_t(a)] + ux, oy = y[size_t(a)] + uy;
        for (int64_t p = 0; p < nodes; ++p) {
            if (p == a || p == b || p == c)
                continue;
            const Long dx = x[size_t(p)] - ox, dy = y[size_t(p)] - oy;
            if (dx * dx + dy * dy > r2)
                continue;
            // The in-circle determinant with p moved to the origin. Its sum is positive when p
            // lies strictly inside the circle of a counter-clockwise a, b, c, which
            // fault_of_layout has already ensured.
            const Long adx = x[size_t(a)] - x[size_t(p)], ady = y[size_t(a)] - y[size_t(p)];
            const Long bdx = x[size_t(b)] - x[size_t(p)], bdy = y[size_t(b)] - y[size_t(p)];
            const Long cdx = x[size_t(c)] - x[size_t(p)], cdy = y[size_t(c)] - y[size_t(p)];
            const Long alift = adx * adx + ady * ady;
            const Long blift = bdx * bdx + bdy * bdy;
            const Long clift = cdx * cdx + cdy * cdy;
            const Long ta = alift * (bdx * cdy - bdy * cdx);
            const Long tb = blift * (cdx * ady - cdy * adx);
            const Long tc = clift * (adx * bdy - bdx * ady);
            // The sum of the magnitudes of the six products that make up ta + tb + tc. The
            // tolerance therefore grows with the coordinates, as it must for the case a million
            // units from the origin.
            const Long scale = std::fabs(alift * bdx * cdy) + std::fabs(alift * bdy * cdx) +
                               std::fabs(blift * cdx * ady) + std::fabs(blift * cdy * adx) +
                               std::fabs(clift * adx * bdy) + std::fabs(clift * bdx * ady);
            // Co-circular nodes, such as the corners of each grid square, give a sum near zero and
            // pass; only a clear excess is reported.
            if (ta + tb + tc > 1e-10L * scale)
                return "node " + std::to_string(p) + " lies inside the circle of triangle " +
                       std::to_string(tr);
        }
    }
    return "";
}

Triangulation triangulate(const std::vector<Point>& points)
{
    // The box that bounds all the points; reading points[0] means the list must not be empty.
    double xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
    for (const Point& p : points) {
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
    // The enclosing triangle is sized from the box, and then the points are inserted one at a time
    // in list order, so the order shapes the walks taken.
    Triangulation t = new_triangulation(xmin, ymin, xmax, ymax);
    for (const Point& p : points)
        delaunay_insert(t, p.x, p.y);
    return t;
}

std::vector<Point> random_points(int n, double x0, double y0, double w, double h, uint64_t seed)
{
    // A fixed seed, so each case sees the same points on every run.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<Point> p;
    for (int i = 0; i < n; ++i)
        p.push_back({x0 + w * u(rng), y0 + h * u(rng)});
    return p;
}

// Unit spacing, row by row with x varying fastest, so the points are inserted in sorted order.
std::vector<Point> grid(int nx, int ny)
{
    std::vector<Point> p;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            p.push_back({double(i), double(j)});
    return p;
}

// Takes the list by value and returns the shuffled copy; the same seed always gives the same
// order.
std::vector<Point> shuffled(std::vector<Point> p, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::shuffle(p.begin(), p.end(), rng);
    return p;
}

// Points on one circle (rounded, so only nearly co-circular), then its centre.
std::vector<Point> circle_and_centre(int n)
{
    std::vector<Point> p;
    for (int i = 0; i < n; ++i) {
        // Step i lies i/n of a turn round a circle of radius 10 centred on (5, 5); the centre
        // itself is pushed last.
        const double a = 2.0 * std::numbers::pi * i / n;
        p.push_back({5.0 + 10.0 * std::cos(a), 5.0 + 10.0 * std::sin(a)});
    }
    p.push_back({5.0, 5.0});
    return p;
}

// Points on the line through (0, 0) and (600, 800), collinear but for rounding,
// then a few points off it. The slivers this makes can send the walk round in a
// circle (with these seeds it does), which the scan of circumcircles ends.
std::vector<Point> line_then_off(uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<Point> p;
    for (int i = 0; i < 300; ++i) {
        // With t in [0, 1000), each point (0.6t, 0.8t) lies on the segment from (0, 0) to (600,
        // 800). The 20 later points fall anywhere in the box [0, 600) × [0, 800).
        const double t = 1000.0 * u(rng);
        p.push_back({0.6 * t, 0.8 * t});
    }
    for (int i = 0; i < 20; ++i) {
        const double x = 600.0 * u(rng);
        p.push_back({x, 800.0 * u(rng)});
    }
    return p;
}

TEST(Triangulation, WholeTriangulationsAreDelaunay)
{
    struct Case {
        const char* what;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"seeded random points", random_points(3000, 0.0, 0.0, 100.0, 50.0, 1)},
        {"an integer grid row by row: co-circular quadruples, points on sides", grid(41, 31)},
        {"the same grid in random order", shuffled(grid(41, 31), 2)},
        {"far from the origin", random_points(1000, 1e6, -2e6, 3.0, 1.0, 3)},
        {"nearly co-circular points and the centre", circle_and_centre(64)},
        {"points along a line, then a few off it", line_then_off(1)},
        {"the same with other points", line_then_off(24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Triangulation t = triangulate(c.points);
        EXPECT_EQ(fault_of(t, c.points), "");
        // stamp rises by one for each insertion, so it ends equal to the number of points.
        EXPECT_EQ(t.stamp, int64_t(c.points.size()));
    }
}

TEST(Triangulation, PointOnASharedSideSplitsIt)
{
    // The square's corners are co-circular; the centre lies on its diagonal,
    // whichever diagonal the square was given.
    const std::vector<Point> points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}};
    // The points become nodes 3 to 7, with the centre as node 7.
    const Triangulation t = triangulate(points);
    ASSERT_EQ(fault_of(t, points), "");
    int64_t around_centre = 0;
    for (int64_t tr = 0; tr < t.tri.size() / 3; ++tr) {
        const int64_t a = t.tri.at(3 * tr), b = t.tri.at(3 * tr + 1), c = t.tri.at(3 * tr + 2);
        // A zero orientation would be a flat triangle made when the centre splits the diagonal.
        EXPECT_NE(orientation(t, a, b, c), 0.0L);
        const bool has_centre = a == 7 || b == 7 || c == 7;
        around_centre += has_centre;
        // No triangle keeps a diagonal of the square: corners 3 and 5, or 4 and 6.
        const auto has = [&](int64_t n) { return a == n || b == n || c == n; };
        EXPECT_FALSE((has(3) && has(5)) || (has(4) && has(6))) << "triangle " << tr;
    }
    // The centre lies inside the square, so it is ringed by four triangles, one on each side of
    // the square.
    EXPECT_EQ(around_centre, 4);
}

TEST(Triangulation, Start)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double xmin, ymin, xmax, ymax;
        double x[3], y[3];
    };
    // Every expected corner follows from the box centre (cx, cy) and D = 40 × the larger of width
    // and height: (cx − 1.9D, cy − D), (cx + 1.9D, cy − D), (cx, cy + 2.1D). In the first case D =
    // 320 and the centre is (2, 2), giving −606, 610, −318 and 674.
    const Case cases[] = {
        {"a wide box: D = 40 x 8",
         -2.0,
         1.0,
         6.0,
         3.0,
         {-606.0, 610.0, 2.0},
         {-318.0, -318.0, 674.0}},
        {"a tall box: D = 40 x 2", 0.0, 0.0, 1.0, 2.0, {-151.5, 152.5, 0.5}, {-79.0, -79.0, 169.0}},
        {"a NaN height is ignored", 0.0, 0.0, 8.0, nan, {-604.0, 612.0, 4.0}, {nan, nan, nan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Triangulation t = new_triangulation(c.xmin, c.ymin, c.xmax, c.ymax);
        ASSERT_EQ(t.x.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(t.x.at(i), c.x[i]);
            if (std::isnan(c.y[i]))
                EXPECT_TRUE(std::isnan(t.y.at(i)));
            else
                EXPECT_DOUBLE_EQ(t.y.at(i), c.y[i]);
        }
        // The start holds a single triangle with no neighbours across any side; the remaining
        // lists and counters begin at zero.
        EXPECT_EQ(t.tri, (quorin::Array<int64_t>{0, 1, 2}));
        EXPECT_EQ(t.nbr, (quorin::Array<int64_t>{-1, -1, -1}));
        EXPECT_EQ(t.mark, (quorin::Array<int64_t>{0}));
        EXPECT_EQ(t.startsAt, (quorin::Array<int64_t>{0, 0, 0}));
        EXPECT_EQ(t.endsAt, (quorin::Array<int64_t>{0, 0, 0}));
        EXPECT_EQ(t.last, 0);
        EXPECT_EQ(t.stamp, 0);
    }
}

TEST(Triangulation, InCircumcircle)
{
    // The right triangle (0,0), (4,0), (0,4): its circle has centre (2,2) and r² = 8.
    Triangulation t;
    t.x = {0.0, 4.0, 0.0};
    t.y = {0.0, 0.0, 4.0};
    t.tri = {0, 1, 2};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        double px, py;
        bool inside;
    } cases[] = {
        {"the centre", 2.0, 2.0, true},
        {"beyond the hypotenuse, inside the circle", 3.0, 3.0, true},
        {"on the circle", 4.0, 4.0, false},
        {"a corner", 0.0, 4.0, false},
        {"outside", 5.0, 5.0, false},
        {"NaN", nan, 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(in_circumcircle(t, 0, c.px, c.py), c.inside);
    }
}

TEST(ConstraintSet, FindOrAddNode)
{
    ConstraintSet cs;
    cs.tol = 0.5;
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Step {
        const char* what;
        double x, y;
        int64_t index;
    };
    // A node is reused when it lies within tol in both x and y, bounds included. So (10.5, 0.5)
    // matches (10, 0) even though it is 0.707 away.
    const Step steps[] = {
        {"the first node", 0.0, 0.0, 0},
        {"far away", 10.0, 0.0, 1},
        {"exactly tol away in x and in y is the same node", 0.5, -0.5, 0},
        {"just beyond tol in x", 0.5000001, 0.0, 2},
        {"within tol of nodes 0 and 2: the lower index", 0.25, 0.0, 0},
        {"a NaN is a new node", nan, 0.0, 3},
        {"a NaN never matches, not even a NaN node", nan, 0.0, 4},
        {"the window is square, not round", 10.5, 0.5, 1},
        {"beyond the grid's last cell", 1e13, 0.0, 5},
        {"found there again", 1e13, 0.5, 5},
        {"near a node that was pushed onto the list itself", 20.4, 0.0, 6},
        {"beyond the grid's first cell", -1e13, 0.0, 7},
        {"found there again", -1e13 + 0.5, 0.5, 7},
        {"an infinite x is a new node", inf, 0.0, 8},
        {"an infinity never matches, not even itself", inf, 0.0, 9},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Node 6 is pushed onto cs.x and cs.y directly, without find_or_add_node. The next step
        // must still find it, so the lookup has to cover nodes it did not add itself.
        if (s.index == 6) {
            cs.x.push(20.0);
            cs.y.push(0.0);
        }
        EXPECT_EQ(find_or_add_node(cs, s.x, s.y), s.index);
    }
    // Ten nodes: nine added by find_or_add_node and the one pushed directly.
    ASSERT_EQ(cs.x.size(), 10);
    ASSERT_EQ(cs.y.size(), 10);
    // A new node keeps the coordinates it was asked for, not those of a nearby node or cell.
    EXPECT_EQ(cs.x.at(2), 0.5000001) << "a new node lies where it was asked for";
    EXPECT_EQ(cs.y.at(2), 0.0);
}

TEST(ConstraintSet, AddSegment)
{
    ConstraintSet cs;
    const struct {
        int64_t a, b;
    } added[] = {{0, 1}, {1, 0}, {0, 1}, {2, 2}, {2, 1}, {1, 2}, {3, 0}};
    for (const auto& s : added)
        add_segment(cs, s.a, s.b);
    EXPECT_EQ(std::vector<int64_t>(cs.segA.begin(), cs.segA.end()),
              (std::vector<int64_t>{0, 2, 3}));
    EXPECT_EQ(std::vector<int64_t>(cs.segB.begin(), cs.segB.end()),
              (std::vector<int64_t>{1, 1, 0}));
    // Lists replaced by the caller are read anew.
    cs.segA = {5};
    cs.segB = {6};
    add_segment(cs, 0, 1);
    // (6,5) is the reverse of the caller's (5,6), so only (0,1) is added to the replaced lists.
    add_segment(cs, 6, 5);
    EXPECT_EQ(std::vector<int64_t>(cs.segA.begin(), cs.segA.end()), (std::vector<int64_t>{5, 0}));
}

TEST(TriangulationDeathTest, IndexMessages)
{
    const Triangulation t = new_triangulation(0.0, 0.0, 1.0, 1.0);
    // Triangle 1 does not exist in the single-triangle start. The process exits with code 101,
    // printing the index, the list length and a location in this file.
    EXPECT_EXIT(in_circumcircle(t, 1, 0.5, 0.5), testing::ExitedWithCode(101),
                "^error: index 1 is out of range for a list of 1 item\n --> "
                ".*delaunay_test.cpp:[0-9]+:[0-9]+\n$");
    // A default Triangulation has empty lists, so even the first insertion reads index 0 of an
    // empty list; note "items" here against "item" above.
    Triangulation never_started;
    EXPECT_EXIT(delaunay_insert(never_started, 0.5, 0.5), testing::ExitedWithCode(101),
                "^error: index 0 is out of range for a list of 0 items\n");
}

}  // namespace
}  // namespace geo
