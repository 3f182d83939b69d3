// Outlines that cross themselves, and outlines that only touch themselves or
// are plain.
#include "geo/geometry/outline_crossing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

using quorin::Array;

TEST(OutlineCrossesItself, CrossingsOverlapsAndTouches)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Array<double> pts;
        bool crosses;
    };
    const Case cases[] = {
        {"a square", {0, 0, 10, 0, 10, 10, 0, 10}, false},
        {"the same, clockwise", {0, 0, 0, 10, 10, 10, 10, 0}, false},
        {"a slope with a bench", {0, 0, 40, 0, 40, 5, 25, 5, 20, 8, 15, 8, 10, 12, 0, 12}, false},
        {"a bow-tie", {0, 0, 10, 10, 10, 0, 0, 10}, true},
        // The homogeneous slope with its crest corner dragged below the toe.
        {"the slope's crest dragged past its toe", {0, 0, 32, 0, 34, -4, 0, 10}, true},
        {"a side that doubles back over the one before", {0, 0, 10, 0, 10, 6, 10, 3, 0, 5}, true},
        {"a side that runs back along a side further on",
         {0, 0, 10, 0, 10, 2, 8, 2, 8, 0, 2, 0, 2, 3, 0, 3},
         true},
        {"a corner on another side, the outline going through",
         {0, 0, 10, 0, 10, 5, 5, 0, 5, -5, 0, -5},
         true},
        {"a corner on another side, only touching it", {0, 0, 10, 0, 10, 10, 5, 0, 0, 10}, false},
        {"two corners in one place, crossing there",
         {0, 0, 5, 5, 10, 10, 10, 0, 5, 5, 0, 10},
         true},
        {"two corners in one place, touching there",
         {0, 0, 5, 5, 10, 0, 10, 10, 5, 5, 0, 10},
         false},
        {"a bow-tie a millionth of the size", {0, 0, 1e-5, 1e-5, 1e-5, 0, 0, 1e-5}, true},
        {"two corners", {0, 0, 10, 0}, false},
        {"a bow-tie with a corner not finite", {0, 0, 10, 10, 10, 0, 0, inf}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(geo::outline_crosses_itself(c.pts), c.crosses);
    }
}

// A surveyed surface of 40 000 corners over a block does not cross itself, and
// one corner dipped below the base makes it cross.
TEST(OutlineCrossesItself, LongSurveyedOutline)
{
    Array<double> pts = {0, 0, 1000, 0};
    const int64_t n = 40000;
    for (int64_t i = n - 1; i >= 0; --i) {
        const double x = 1000.0 * double(i) / double(n - 1);
        pts.push(x);
        pts.push(20.0 + 3.0 * std::sin(0.013 * x) + 0.4 * std::sin(0.71 * x));
    }
    EXPECT_FALSE(geo::outline_crosses_itself(pts));
    pts.set(2 * 20000 + 1, -5.0);
    EXPECT_TRUE(geo::outline_crosses_itself(pts));
}

}  // namespace
