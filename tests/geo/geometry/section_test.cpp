// Vertical sections: which soil intervals a vertical line meets, through corners,
// along sides, through stacked, overlapping and hollowed regions.
#include <gtest/gtest.h>

#include <vector>

#include "geo/geometry/section.h"

namespace geo {
namespace {

using quorin::Array;

RegionPolygon poly(std::initializer_list<double> v, int64_t soil)
{
    return RegionPolygon{Array<double>(v), soil, 0.0};
}

struct Interval {
    double top, bottom;
    int64_t soil;
};

void expect_section(const Section& s, const std::vector<Interval>& want)
{
    ASSERT_EQ(s.tops.size(), int64_t(want.size()));
    ASSERT_EQ(s.bottoms.size(), int64_t(want.size()));
    ASSERT_EQ(s.soils.size(), int64_t(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "interval " << i);
        EXPECT_NEAR(s.tops.at(int64_t(i)), want[i].top, 1e-12);
        EXPECT_NEAR(s.bottoms.at(int64_t(i)), want[i].bottom, 1e-12);
        EXPECT_EQ(s.soils.at(int64_t(i)), want[i].soil);
    }
}

TEST(VerticalSection, OneRegionThroughCornersAndSides)
{
    const RegionPolygon square = poly({0, 0, 10, 0, 10, 5, 0, 5}, 3);
    const RegionPolygon triangle = poly({0, 0, 10, 0, 5, 5}, 1);
    const RegionPolygon diamond = poly({0, 5, 5, 0, 10, 5, 5, 10}, 2);
    // Ground that steps down at x = 10 from 10 m to 5 m: its vertical side lies
    // on the line x = 10.
    const RegionPolygon stepped = poly({0, 0, 20, 0, 20, 5, 10, 5, 10, 10, 0, 10}, 4);
    // A C open to the right: the line at x = 5 passes through both of its arms.
    const RegionPolygon c_shape = poly({0, 0, 10, 0, 10, 3, 3, 3, 3, 7, 10, 7, 10, 10, 0, 10}, 5);
    const RegionPolygon sliver = poly({0, 0, 10, 0, 10, 1e-10, 0, 1e-10}, 6);
    const RegionPolygon thin = poly({0, 0, 10, 0, 10, 2e-9, 0, 2e-9}, 6);
    struct Case {
        const char* what;
        RegionPolygon region;
        double x;
        std::vector<Interval> want;
    } cases[] = {
        {"square, inside", square, 3, {{5, 0, 3}}},
        {"square, along its left side", square, 0, {{5, 0, 3}}},
        {"square, along its right side", square, 10, {}},
        {"square, left of it", square, -1, {}},
        {"triangle, through its apex", triangle, 5, {{5, 0, 1}}},
        {"triangle, through a base corner", triangle, 0, {}},
        {"diamond, through its left corner: zero thickness", diamond, 0, {}},
        {"diamond, through its top and bottom corners", diamond, 5, {{10, 0, 2}}},
        {"stepped ground, along the step: the lower ground right of it", stepped, 10, {{5, 0, 4}}},
        {"stepped ground, left of the step", stepped, 9, {{10, 0, 4}}},
        {"C shape, through both arms", c_shape, 5, {{10, 7, 5}, {3, 0, 5}}},
        {"crossings 1e-10 apart", sliver, 5, {}},
        {"crossings 2e-9 apart", thin, 5, {{2e-9, 0, 6}}},
        {"fewer than two numbers", poly({4}, 0), 4, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        expect_section(vertical_section(Array<RegionPolygon>{t.region}, t.x), t.want);
    }
}

TEST(VerticalSection, SeveralRegionsFromTheTopDown)
{
    const RegionPolygon lower = poly({0, 0, 10, 0, 10, 5, 0, 5}, 0);
    const RegionPolygon upper = poly({0, 5, 10, 5, 10, 10, 0, 10}, 1);
    const RegionPolygon copy_of_lower = poly({0, 0, 10, 0, 10, 5, 0, 5}, 2);
    const RegionPolygon shifted = poly({5, -2, 15, -2, 15, 8, 5, 8}, 3);
    struct Case {
        const char* what;
        Array<RegionPolygon> polys;
        double x;
        std::vector<Interval> want;
    } cases[] = {
        {"stacked, listed bottom first", {lower, upper}, 3, {{10, 5, 1}, {5, 0, 0}}},
        {"equal tops keep the order found", {lower, copy_of_lower}, 3, {{5, 0, 0}, {5, 0, 2}}},
        {"overlaps are neither merged nor clipped",
         {lower, shifted, upper},
         7,
         {{10, 5, 1}, {8, -2, 3}, {5, 0, 0}}},
        {"no polygons", {}, 3, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        expect_section(vertical_section(t.polys, t.x), t.want);
    }
}

// The ground on a line, each depth once: where regions overlap, the first in list
// order keeps the depth, as region_at gives it; elsewhere vertical_section's.
TEST(GroundSection, OverlapsResolvedByListOrder)
{
    const RegionPolygon lower = poly({0, 0, 10, 0, 10, 5, 0, 5}, 0);
    const RegionPolygon upper = poly({0, 5, 10, 5, 10, 10, 0, 10}, 1);
    const RegionPolygon whole = poly({0, 0, 10, 0, 10, 10, 0, 10}, 2);
    const RegionPolygon lens = poly({2, 3, 8, 3, 8, 6, 2, 6}, 3);
    const RegionPolygon shifted = poly({5, -2, 15, -2, 15, 8, 5, 8}, 4);
    // Overlaps the lower block by 5e-10 m, as shared sides may by rounding.
    const RegionPolygon touching = poly({0, 5 - 5e-10, 10, 5 - 5e-10, 10, 10, 0, 10}, 5);
    struct Case {
        const char* what;
        Array<RegionPolygon> polys;
        std::vector<Interval> want;
    } cases[] = {
        {"stacked: as vertical_section", {lower, upper}, {{10, 5, 1}, {5, 0, 0}}},
        {"one region listed twice", {whole, whole}, {{10, 0, 2}}},
        {"a lens listed first cuts the ground around it",
         {lens, whole},
         {{10, 6, 2}, {6, 3, 3}, {3, 0, 2}}},
        {"a lens listed last is covered", {whole, lens}, {{10, 0, 2}}},
        {"each region keeps what the earlier ones leave",
         {lower, shifted, upper},
         {{10, 8, 1}, {8, 5, 4}, {5, 0, 0}, {0, -2, 4}}},
        {"an overlap of 1e-9 m or less is no overlap",
         {lower, touching},
         {{10, 5 - 5e-10, 5}, {5, 0, 0}}},
        {"no polygons", {}, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        expect_section(ground_section(t.polys, 7), t.want);
    }
    // Where nothing overlaps, every number is vertical_section's.
    const Array<RegionPolygon> stacked{lower, upper, poly({10, 0, 20, 0, 20, 7, 10, 10}, 6)};
    for (const double x : {0.0, 3.3, 10.0, 14.1}) {
        const Section a = vertical_section(stacked, x), b = ground_section(stacked, x);
        EXPECT_EQ(a.tops, b.tops);
        EXPECT_EQ(a.bottoms, b.bottoms);
        EXPECT_EQ(a.soils, b.soils);
    }
}

}  // namespace
}  // namespace geo
