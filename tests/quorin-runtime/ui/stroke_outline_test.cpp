// The area a stroke's outline covers, read back by the non-zero rule at
// points just inside and just outside the exact stroke.
#include "quorin-runtime/ui/stroke_outline.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorin {
namespace {

// The winding number of the outline (straight segments only, as the outline
// is) around p.
int winding(const Path& outline, Point p)
{
    int w = 0;
    Point start, current;
    const auto edge = [&](Point a, Point b) {
        if (a.y <= p.y) {
            if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0)
                ++w;
        } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
            --w;
        }
    };
    for (const PathElement e : path_elements(outline)) {
        switch (e.verb) {
        case PathVerb::move_to:
            start = current = e.p;
            break;
        case PathVerb::line_to:
            edge(current, e.p);
            current = e.p;
            break;
        case PathVerb::close_path:
            edge(current, start);
            current = start;
            break;
        default:
            ADD_FAILURE() << "an outline has straight segments only";
        }
    }
    return w;
}

Path polyline(std::vector<Point> points, bool closed = false)
{
    Path p;
    move_to(p, points.front());
    for (size_t i = 1; i < points.size(); ++i)
        line_to(p, points[i]);
    if (closed)
        close_path(p);
    return p;
}

StrokeStyle style(double width, StrokeCap cap, StrokeJoin join, std::vector<double> dashes = {})
{
    StrokeStyle s;
    s.width = width;
    s.start_cap = s.end_cap = cap;
    s.join = join;
    s.dashes = std::move(dashes);
    return s;
}

TEST(StrokeOutline, CoversTheStrokeAndNoMore)
{
    const Path line = polyline({{0, 0}, {10, 0}});
    const Path corner = polyline({{0, 0}, {10, 0}, {10, 10}});
    const Path square = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    struct Case {
        const char* what;
        Path path;
        StrokeStyle style;
        std::vector<Point> inside, outside;
    } const cases[] = {
        {"butt caps end at the ends",
         line,
         style(2, StrokeCap::butt, StrokeJoin::miter),
         {{5, 0.9}, {5, -0.9}, {0.1, 0}, {9.9, 0.5}},
         {{5, 1.1}, {-0.1, 0}, {10.1, 0}}},
        {"square caps reach half the width beyond",
         line,
         style(2, StrokeCap::square, StrokeJoin::miter),
         {{-0.9, 0.9}, {10.9, -0.9}},
         {{-1.1, 0}, {11.1, 0}}},
        {"round caps are half discs",
         line,
         style(2, StrokeCap::round, StrokeJoin::miter),
         {{-0.95, 0}, {10.6, 0.6}},
         {{-0.8, 0.8}, {-1.05, 0}}},
        {"a miter join fills the corner",
         corner,
         style(2, StrokeCap::butt, StrokeJoin::miter),
         {{10.9, -0.9}},
         {{11.1, -1.1}}},
        {"a bevel join cuts it",
         corner,
         style(2, StrokeCap::butt, StrokeJoin::bevel),
         {{10.4, -0.4}},
         {{10.9, -0.9}}},
        {"a round join rounds it",
         corner,
         style(2, StrokeCap::butt, StrokeJoin::round),
         {{10.6, -0.6}},
         {{10.9, -0.9}}},
        {"a miter past its limit is a bevel",
         corner,
         [] {
             StrokeStyle s = style(2, StrokeCap::butt, StrokeJoin::miter);
             s.miter_limit = 1.2;  // a right angle needs 1.414
             return s;
         }(),
         {{10.4, -0.4}},
         {{10.9, -0.9}}},
        {"a closed subpath joins at its start too, with no caps",
         square,
         style(2, StrokeCap::square, StrokeJoin::miter),
         {{-0.9, -0.9}, {5, 0.9}, {5, 10.9}},
         {{5, 5}, {-1.1, 5}}},
        {"dashes in the path's units, a pattern of odd length repeated",
         line,
         style(2, StrokeCap::butt, StrokeJoin::miter, {2}),
         {{1, 0}, {5, 0}, {9, 0}},
         {{3, 0}, {7, 0}}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Path outline = stroke_outline(t.path, t.style, 0.05);
        for (const Point p : t.inside)
            EXPECT_NE(winding(outline, p), 0) << p.x << ", " << p.y << " is outside";
        for (const Point p : t.outside)
            EXPECT_EQ(winding(outline, p), 0) << p.x << ", " << p.y << " is inside";
    }
}

TEST(StrokeOutline, CurvesFollowTheirLineWithinTheTolerance)
{
    // A quarter circle of radius 10 about the origin, stroked 2 wide: the
    // points 0.95 off the arc on either side are covered, those 1.05 off not.
    Path arc;
    move_to(arc, {10, 0});
    const double k = 10 * 0.5522847498;
    curve_to(arc, {10, k}, {k, 10}, {0, 10});
    const Path outline = stroke_outline(arc, style(2, StrokeCap::butt, StrokeJoin::miter), 0.05);
    for (const double r : {9.05, 10.95})
        EXPECT_NE(winding(outline, {r * 0.7071, r * 0.7071}), 0) << r;
    for (const double r : {8.9, 11.1})
        EXPECT_EQ(winding(outline, {r * 0.7071, r * 0.7071}), 0) << r;
}

TEST(StrokeOutline, NothingToStroke)
{
    Path starts_with_line;
    line_to(starts_with_line, {10, 0});
    const Path line = polyline({{0, 0}, {10, 0}});
    EXPECT_TRUE(
        stroke_outline(line, style(0, StrokeCap::round, StrokeJoin::round), 0.05).verbs.empty());
    EXPECT_TRUE(
        stroke_outline(line, style(-1, StrokeCap::round, StrokeJoin::round), 0.05).verbs.empty());
    EXPECT_TRUE(
        stroke_outline(starts_with_line, style(2, StrokeCap::round, StrokeJoin::round), 0.05)
            .verbs.empty());
    // A subpath of no length: a dot with round caps, nothing with butt caps.
    const Path dot = polyline({{5, 5}, {5, 5}});
    EXPECT_NE(
        winding(stroke_outline(dot, style(2, StrokeCap::round, StrokeJoin::round), 0.05), {5.5, 5}),
        0);
    EXPECT_TRUE(
        stroke_outline(dot, style(2, StrokeCap::butt, StrokeJoin::round), 0.05).verbs.empty());
    // A pattern far finer than its path stops at the bound.
    const Path long_line = polyline({{0, 0}, {1e9, 0}});
    const Path dashed =
        stroke_outline(long_line, style(1, StrokeCap::butt, StrokeJoin::miter, {1e-3, 1e-3}), 0.05);
    EXPECT_LE(long(dashed.verbs.size()), 5 * max_stroke_pieces);
    EXPECT_LE(long(dashed.points.size()), max_stroke_points);
}

// The corners of each piece of an outline; every piece is closed, so none was
// cut short by a bound.
std::vector<long> piece_corners(const Path& outline)
{
    std::vector<long> corners;
    bool open = false;
    for (const PathVerb v : outline.verbs) {
        if (v == PathVerb::move_to) {
            EXPECT_FALSE(open) << "a piece left open";
            corners.push_back(1);
            open = true;
        } else if (v == PathVerb::close_path) {
            open = false;
        } else if (!corners.empty()) {
            ++corners.back();
        }
    }
    EXPECT_FALSE(open) << "a piece left open";
    return corners;
}

TEST(StrokeOutline, BoundedInPointsWhateverThePathAndThePattern)
{
    // A line 10⁹ long, round-capped dashes of 1 on it 10⁵ wide: drawn at a
    // ten-thousandth of its size, at the page's tolerance each cap is a disc of
    // radius 5 within 0.05, 23 corners (2π over 2·acos(0.99)); at the same
    // tolerance in the stroke's own units, 1 024.
    const Path long_line = polyline({{0, 500000}, {1e9, 500000}});
    const StrokeStyle round_dashes = style(1e5, StrokeCap::round, StrokeJoin::round, {1, 1});
    // Ten thousand cubics bent far from their chords, each 4 096 straight
    // pieces at a tolerance far below their size.
    Path curves;
    move_to(curves, {0, 0});
    for (int i = 0; i < 10000; ++i)
        curve_to(curves, {i + 0.3, 1e6}, {i + 0.6, -1e6}, {i + 1.0, 0});
    struct Case {
        const char* what;
        Path path;
        StrokeStyle style;
        double tolerance;
        long max_points;
        long most_corners;  // of any one piece
    } const cases[] = {
        {"round-capped dashes at the page's tolerance under a small scale", long_line, round_dashes,
         tolerance_under(affine_scale(1e-4, 1e-4), 0.05), max_stroke_points, 23},
        {"the same at the tolerance in the stroke's own units", long_line, round_dashes, 0.05,
         max_stroke_points, 1024},
        {"dashes of no length with butt caps: a million dashes that add nothing", long_line,
         style(1, StrokeCap::butt, StrokeJoin::miter, {0, 1e-3}), 0.05, max_stroke_points, 0},
        {"curves flattened past the bound", curves, style(2, StrokeCap::butt, StrokeJoin::bevel),
         1e-9, max_stroke_points, 4},
        {"a smaller bound of the caller's", long_line, round_dashes, 0.05, 3000, 1024},
        {"no points at all", long_line, round_dashes, 0.05, 0, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Path outline = stroke_outline(t.path, t.style, t.tolerance, t.max_points);
        EXPECT_LE(long(outline.points.size()), t.max_points);
        const std::vector<long> corners = piece_corners(outline);
        const long most = corners.empty() ? 0 : *std::max_element(corners.begin(), corners.end());
        EXPECT_EQ(most, t.most_corners);
        if (t.most_corners > 0) {
            // Filled close to the bound: what was left out is what didn't fit.
            EXPECT_GT(long(outline.points.size()), t.max_points - 2 * t.most_corners - 4);
        }
    }
}

TEST(StrokeOutline, ToleranceUnderATransformIsThePagesOverTheMostItStretches)
{
    const double k = std::sqrt(0.75);  // cos 30°
    struct Case {
        const char* what;
        Affine t;
        double tolerance;
    } const cases[] = {
        {"identity", {}, 0.05},
        {"a ten-thousandth", affine_scale(1e-4, 1e-4), 500},
        {"three times, moved", {3, 0, 0, 3, 40, -7}, 0.05 / 3},
        {"stretched along one axis only", affine_scale(0.5, 4), 0.05 / 4},
        {"turned by 30° and doubled", {2 * k, 1, -1, 2 * k, 0, 0}, 0.025},
        {"sheared: [1 1; 0 1] stretches by the golden ratio",
         {1, 0, 1, 1, 0, 0},
         0.05 / ((1 + std::sqrt(5.0)) / 2)},
        {"flattened to nothing", affine_scale(0, 0), 0.05},
        {"not finite", {NAN, 0, 0, 1, 0, 0}, 0.05},
        {"overflowing", affine_scale(1e300, 1e300), 0.05},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_NEAR(tolerance_under(t.t, 0.05), t.tolerance, t.tolerance * 1e-12);
    }
}

}  // namespace
}  // namespace quorin
