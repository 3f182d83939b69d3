// A coordinate list read as a polyline: interpolation, its ends and vertical steps.
#include <gtest/gtest.h>

#include "geo/geometry/polyline.h"

namespace geo {
namespace {

using quorin::Array;

TEST(PolylineYAt, InterpolatesAndHoldsItsEnds)
{
    const Array<double> line{0, 5, 10, 15};
    const Array<double> step{0, 1, 5, 2, 5, 7};  // a vertical step at x = 5
    struct Case {
        const char* what;
        Array<double> pts;
        double x, y;
    } cases[] = {
        {"left of the first point", line, -3, 5},
        {"at the first point", line, 0, 5},
        {"between the points", line, 5, 10},
        {"right of the last point", line, 12, 15},
        {"on the first side of a step", step, 1, 1.2},
        {"at the step: the first side that reaches x", step, 5, 2},
        {"beyond the step", step, 6, 7},
        {"one point: its y everywhere right of it", Array<double>{3, 4}, 8, 4},
        {"one point: its y left of it", Array<double>{3, 4}, -8, 4},
        {"one number", Array<double>{3}, 1, 0},
        {"empty list", Array<double>{}, 1, 0},
        {"sides narrower than 1e-12 give their far end", Array<double>{0, 0, 1e-13, 9}, 5e-14, 9},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_NEAR(polyline_y_at(t.pts, t.x), t.y, 1e-12);
    }
}

}  // namespace
}  // namespace geo
