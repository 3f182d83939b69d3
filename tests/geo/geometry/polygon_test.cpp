// Polygons as coordinate lists: the point test, the area, the extent and the
// lookup of the region under a point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "geo/geometry/polygon.h"

namespace geo {
namespace {

using quorin::Array;

Array<double> coords(std::initializer_list<double> v)
{
    return Array<double>(v);
}

RegionPolygon poly(std::initializer_list<double> v, int64_t soil = 0)
{
    return RegionPolygon{coords(v), soil, 0.0};
}

TEST(PointInPolygon, InsideOutsideAndDegenerate)
{
    const Array<double> square = coords({0, 0, 1, 0, 1, 1, 0, 1});
    const Array<double> square_cw = coords({0, 0, 0, 1, 1, 1, 1, 0});
    // An L: the unit square's upper right quarter cut away.
    const Array<double> ell = coords({0, 0, 1, 0, 1, 0.5, 0.5, 0.5, 0.5, 1, 0, 1});
    struct Case {
        const char* what;
        Array<double> pts;
        double x, y;
        bool inside;
    } cases[] = {
        {"empty list", coords({}), 0, 0, false},
        {"one number", coords({0.5}), 0.5, 0.5, false},
        {"one point, at that point", coords({2, 3}), 2, 3, false},
        {"unit square, centre", square, 0.5, 0.5, true},
        {"unit square, right of it", square, 1.5, 0.5, false},
        {"unit square, above it", square, 0.5, 1.5, false},
        {"clockwise square, centre", square_cw, 0.5, 0.5, true},
        {"odd trailing number ignored", coords({0, 0, 1, 0, 1, 1, 0, 1, 7}), 0.5, 0.5, true},
        {"L, in its foot", ell, 0.75, 0.25, true},
        {"L, in the cut-away corner", ell, 0.75, 0.75, false},
        {"L, in its stem", ell, 0.25, 0.75, true},
        {"NaN point", square, std::nan(""), 0.5, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(point_in_polygon(t.pts, t.x, t.y), t.inside);
    }
}

TEST(SignedArea, OrientationAndDegenerateLists)
{
    struct Case {
        const char* what;
        Array<double> pts;
        double area;
    } cases[] = {
        {"unit square counter-clockwise", coords({0, 0, 1, 0, 1, 1, 0, 1}), 1.0},
        {"unit square clockwise", coords({0, 0, 0, 1, 1, 1, 1, 0}), -1.0},
        {"3-4-5 triangle away from the origin", coords({10, 20, 14, 20, 10, 23}), 6.0},
        {"empty list", coords({}), 0.0},
        {"one number", coords({4}), 0.0},
        {"one point", coords({4, 5}), 0.0},
        {"two points enclose nothing", coords({0, 0, 3, 4}), 0.0},
        {"odd trailing number ignored", coords({0, 0, 2, 0, 2, 2, 0, 2, 9}), 4.0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(signed_area(t.pts), t.area);
    }
}

TEST(BoundingBox, ExtentOfAllPoints)
{
    const double nan = std::nan("");
    struct Case {
        const char* what;
        Array<RegionPolygon> polys;
        std::vector<double> box;
    } cases[] = {
        {"no polygon", {}, {0, 0, 1, 1}},
        {"polygons without points", {poly({}), poly({5})}, {0, 0, 1, 1}},
        {"one point", {poly({2, 3})}, {2, 3, 2, 3}},
        {"two polygons, negative coordinates",
         {poly({-5, 2, 0, 2, 0, 4}), poly({1, -3, 8, -1, 3, 0})},
         {-5, -3, 8, 4}},
        {"NaN after the first point is skipped", {poly({2, 3, nan, nan, 4, 1})}, {2, 1, 4, 3}},
        {"a leading NaN gives way to the next point", {poly({nan, nan, 4, 1, 6, 2})}, {4, 1, 6, 2}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Array<double> box = bounding_box(t.polys);
        ASSERT_EQ(box.size(), 4);
        for (int64_t i = 0; i < 4; ++i)
            EXPECT_EQ(box.at(i), t.box[size_t(i)]) << "component " << i;
    }
}

TEST(RegionAt, FirstContainingPolygonInListOrder)
{
    const Array<RegionPolygon> polys{
        poly({0, 0, 10, 0, 10, 5, 0, 5}),    // 0: lower block
        poly({0, 5, 10, 5, 10, 10, 0, 10}),  // 1: upper block
        poly({4, 4, 20, 4, 20, 20, 4, 20}),  // 2: overlaps the upper block
    };
    struct Case {
        const char* what;
        double x, y;
        int64_t index;
    } cases[] = {
        {"lower block only", 2, 2, 0},
        {"covered by the second and third", 6, 7, 1},
        {"third only", 15, 15, 2},
        {"outside all", -1, 3, -1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(region_at(polys, t.x, t.y), t.index);
    }
    EXPECT_EQ(region_at({}, 0, 0), -1) << "no polygons";
}

// The banded lookup answers exactly as region_at, point by point: on sides and
// corners, on a grid that hits every corner's height, for a ragged outline of
// many corners, for degenerate polygons and for points that are not numbers.
TEST(RegionLocator, AnswersAsRegionAt)
{
    // A surveyed profile: 2 000 corners along a ragged top, over a flat base.
    RegionPolygon ragged;
    ragged.pts = {0, -5, 200, -5};
    for (int k = 2000; k >= 0; --k) {
        ragged.pts.push(0.1 * k);
        ragged.pts.push(10 + std::sin(0.37 * k) * 3);
    }
    const double inf = std::numeric_limits<double>::infinity();
    const Array<RegionPolygon> polys{
        poly({0, 0, 10, 0, 10, 5, 0, 5}),
        poly({0, 0, 10, 0, 10, 0, 0, 0}),        // flat
        poly({3}),                               // less than a point
        poly({0, 5, 5, 10, 10, 5, 5, 0, 5, 5}),  // a bow tie through (5, 5)
        ragged,
        poly({0, 0, inf, 0, 5, 5}),  // a corner that is not finite
        poly({4, 4, 20, 4, 20, 20, 4, 20}),
    };
    const RegionLocator loc = region_locator(polys);
    const double nan = std::nan("");
    std::vector<std::pair<double, double>> points{{nan, 3}, {3, nan}, {-inf, 2}, {inf, 2}};
    for (int i = -20; i <= 420; ++i) {
        for (int j = -20; j <= 60; ++j)
            points.emplace_back(0.5 * i, 0.25 * j);
    }
    for (int64_t k = 0; k < ragged.pts.size(); k += 2) {
        const double x = ragged.pts.at(k), y = ragged.pts.at(k + 1);
        for (const double dx : {-0.05, 0.0, 0.05})
            points.emplace_back(x + dx, y);
    }
    int64_t inside = 0;
    for (const auto& [x, y] : points) {
        SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
        const int64_t want = region_at(polys, x, y);
        ASSERT_EQ(locate_region(loc, x, y), want);
        for (int64_t i = 0; i < polys.size(); ++i)
            ASSERT_EQ(region_holds(loc, i, x, y), point_in_polygon(polys.at(i).pts, x, y));
        inside += want >= 0;
    }
    EXPECT_GT(inside, 1000) << "the points meet the ground";
    EXPECT_EQ(locate_region(region_locator({}), 0, 0), -1) << "no polygons";
}

}  // namespace
}  // namespace geo
