// Outlines of circles and rounded rectangles, and quadratic segments as cubics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "quorin-runtime/ui/curves.h"
#include "tests/quorin-runtime/ui/path_elements.h"

namespace quorin {
namespace {

Point cubic_at(Point p0, const PathElement& e, double t)
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return Point{a * p0.x + b * e.c1.x + c * e.c2.x + d * e.p.x,
                 a * p0.y + b * e.c1.y + c * e.c2.y + d * e.p.y};
}

// The largest |distance to the exact outline| over points sampled along every
// segment of one closed subpath; also checks that the subpath closes where it began.
double largest_error(const Path& path, const std::function<double(Point)>& distance)
{
    const auto& el = elements(path);
    EXPECT_GE(el.size(), 3u);
    EXPECT_EQ(el.front().verb, PathVerb::move_to);
    EXPECT_EQ(el.back().verb, PathVerb::close_path);
    EXPECT_EQ(el[el.size() - 2].p, el.front().p) << "the last segment ends at the start";
    double worst = 0.0;
    Point from = el.front().p;
    for (size_t i = 1; i + 1 < el.size(); ++i) {
        for (int k = 0; k <= 64; ++k) {
            const double t = k / 64.0;
            const Point p =
                el[i].verb == PathVerb::curve_to
                    ? cubic_at(from, el[i], t)
                    : Point{from.x + t * (el[i].p.x - from.x), from.y + t * (el[i].p.y - from.y)};
            worst = std::max(worst, std::fabs(distance(p)));
        }
        from = el[i].p;
    }
    return worst;
}

TEST(Curves, CirclesStayWithinTheTolerance)
{
    for (const double r : {1.0, 100.0, 370.0, 10000.0, 1e7}) {
        SCOPED_TRACE(r);
        Path path;
        const Point c{30.0, -20.0};
        add_circle(path, c, r);
        EXPECT_EQ(elements(path).front().p, (Point{c.x + r, c.y}));
        const double err =
            largest_error(path, [&](Point p) { return std::hypot(p.x - c.x, p.y - c.y) - r; });
        EXPECT_LE(err, curve_tolerance);
    }
    Path small;
    add_circle(small, Point{0.0, 0.0}, 1.0);
    ASSERT_EQ(elements(small).size(), 6u) << "four quarter arcs";
    EXPECT_NEAR(elements(small)[1].c1.y, 0.5522847498, 1e-10);
    EXPECT_EQ(elements(small)[1].p, (Point{0.0, 1.0})) << "the first arc turns towards +y";
}

TEST(Curves, ACircleWithoutRadiusSitsAtItsCentre)
{
    for (const double r : {0.0, -5.0, double(NAN)}) {
        Path path;
        add_circle(path, Point{4.0, 5.0}, r);
        for (const PathElement& e : elements(path)) {
            if (e.verb != PathVerb::close_path) {
                EXPECT_EQ(e.p, (Point{4.0, 5.0}));
            }
        }
    }
}

// The signed distance to the boundary of the rounded rectangle with corners
// (x0, y0), (x1, y1) and radius r.
double rounded_rect_distance(Point p, double x0, double y0, double x1, double y1, double r)
{
    const double qx = std::fabs(p.x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r);
    const double qy = std::fabs(p.y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

TEST(Curves, RoundedRectanglesStayWithinTheTolerance)
{
    struct Case {
        const char* what;
        double x, y, w, h, radius;
        double used_radius;
    } const cases[] = {
        {"small corners", 10.0, 20.0, 300.0, 120.0, 8.0, 8.0},
        {"large corners", 0.0, 0.0, 5000.0, 4000.0, 1500.0, 1500.0},
        {"radius limited to half the shorter side", 0.0, 0.0, 40.0, 10.0, 50.0, 5.0},
        {"negative size spans the same area", 40.0, 10.0, -40.0, -10.0, 3.0, 3.0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Path path;
        add_rounded_rect(path, t.x, t.y, t.w, t.h, t.radius);
        const double x0 = std::min(t.x, t.x + t.w), x1 = std::max(t.x, t.x + t.w);
        const double y0 = std::min(t.y, t.y + t.h), y1 = std::max(t.y, t.y + t.h);
        EXPECT_EQ(elements(path).front().p, (Point{x0 + t.used_radius, y0}));
        EXPECT_LE(largest_error(path,
                                [&](Point p) {
                                    return rounded_rect_distance(p, x0, y0, x1, y1, t.used_radius);
                                }),
                  curve_tolerance);
    }
}

TEST(Curves, SquareCornersAreAPlainRectangle)
{
    Path expected;
    move_to(expected, Point{0.0, 0.0});
    line_to(expected, Point{40.0, 0.0});
    line_to(expected, Point{40.0, 10.0});
    line_to(expected, Point{0.0, 10.0});
    close_path(expected);
    for (const double radius : {0.0, -3.0, double(NAN)}) {
        Path path;
        add_rounded_rect(path, 40.0, 0.0, -40.0, 10.0, radius);
        EXPECT_EQ(path, expected) << radius;
    }
}

TEST(Curves, QuadraticAsCubic)
{
    const CubicControls c = quad_to_cubic(Point{0.0, 0.0}, Point{3.0, 3.0}, Point{6.0, 0.0});
    EXPECT_EQ(c.c1, (Point{2.0, 2.0}));
    EXPECT_EQ(c.c2, (Point{4.0, 2.0}));
}

}  // namespace
}  // namespace quorin
