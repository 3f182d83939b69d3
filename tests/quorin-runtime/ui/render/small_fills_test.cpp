// Fills of many small polygons, painted through a coverage mask, against the
// same fills as cairo draws them. A fill is left to cairo when one of its
// subpaths is curved, so the cairo rendering is the very same fill with a
// curved subpath of no area added outside the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/render/small_fills.h"

namespace quorin {
namespace {

constexpr Rgba32 paper = rgba32(255, 255, 255, 255);
constexpr Rgba32 mark_red = rgba32(208, 59, 59, 255);
constexpr Rgba32 grey = rgba32(40, 40, 40, 255);

// A fixed sequence of numbers in [0, 1), the same on every machine.
struct Numbers {
    uint64_t state = 0x9E3779B97F4A7C15u;
    double next()
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return double(state >> 11) / double(uint64_t(1) << 53);
    }
};

void add_polygon(Path& path, const std::vector<Point>& corners)
{
    move_to(path, corners[0]);
    for (size_t k = 1; k < corners.size(); ++k)
        line_to(path, corners[k]);
    close_path(path);
}

// A yielding mark as the results layer draws it: 12 corners on a circle.
std::vector<Point> mark(double x, double y, double r = 1.6)
{
    std::vector<Point> c;
    for (int k = 0; k < 12; ++k)
        c.push_back({x + r * std::cos(2 * M_PI * k / 12), y + r * std::sin(2 * M_PI * k / 12)});
    return c;
}

// A 1 px stroke with round ends from (x1, y1) to (x2, y2), as an outline.
std::vector<Point> bar(double x1, double y1, double x2, double y2)
{
    std::vector<Point> c;
    const double a = std::atan2(y2 - y1, x2 - x1);
    for (int end = 0; end < 2; ++end) {
        const double cx = end == 0 ? x2 : x1, cy = end == 0 ? y2 : y1;
        for (int k = 0; k <= 6; ++k) {
            const double t = a - M_PI / 2 + end * M_PI + M_PI * k / 6;
            c.push_back({cx + 0.5 * std::cos(t), cy + 0.5 * std::sin(t)});
        }
    }
    return c;
}

// The same fill, which cairo draws: a curved subpath of no area added far
// outside any picture here.
FillPath as_cairos(FillPath f)
{
    move_to(f.path, {-500, -500});
    curve_to(f.path, {-500, -500}, {-499, -500}, {-500, -499});
    return f;
}

struct Comparison {
    int largest = 0;       // of a channel, 0..255
    double mean = 0;       // of a channel over every pixel
    int64_t over_two = 0;  // pixels of which a channel differs by more than 2
};

// Over every pixel but those `skip` names (x, y), in pictures `width` wide.
Comparison compare_pictures(
    const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int64_t width = 1,
    bool (*skip)(int64_t, int64_t) = [](int64_t, int64_t) { return false; })
{
    Comparison c;
    EXPECT_EQ(a.size(), b.size());
    int64_t sum = 0;
    for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
        const int64_t pixel = int64_t(i / 4);
        if (skip(pixel % width, pixel / width))
            continue;
        int worst = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int d = std::abs(int(a[i + k]) - int(b[i + k]));
            worst = std::max(worst, d);
            sum += d;
        }
        c.largest = std::max(c.largest, worst);
        c.over_two += worst > 2;
    }
    c.mean = double(sum) / double(std::max<size_t>(a.size(), 1));
    return c;
}

// Both renderings of the list on paper; the second with every fill cairo's.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> both_ways(const DisplayList& list,
                                                                int64_t width, int64_t height)
{
    DisplayList cairos;
    for (const DrawCommand& c : list.commands) {
        const auto* f = std::get_if<FillPath>(&c);
        push(cairos, f != nullptr ? DrawCommand{as_cairos(*f)} : c);
    }
    return {render_to_bitmap(list, width, height, paper),
            render_to_bitmap(cairos, width, height, paper)};
}

// Adds a zigzag at the left edge with a corner in every pixel row of the
// picture (drawn alike both ways): cairo takes a row that no corner of the
// fill enters by its area at once, and with the zigzag it takes every row
// along its 15 lines, as the mask does.
void add_corner_in_every_row(FillPath& f, int64_t height, double step = 1.0)
{
    move_to(f.path, {0, 0});
    int k = 0;
    for (double y = step / 2; y < double(height); y += step)
        line_to(f.path, {k++ % 2 == 0 ? 0.75 : 0.25, y});
    line_to(f.path, {0, double(height)});
    close_path(f.path);
}

// Where every row holds a corner the two agree but for rounding; otherwise
// they differ by a few levels along long edges, in the rows cairo takes at once.
void expect_as_cairo(const DisplayList& list, int64_t width, int64_t height, bool corner_everywhere)
{
    const auto [masked, cairos] = both_ways(list, width, height);
    const Comparison c = compare_pictures(masked, cairos);
    if (corner_everywhere) {
        EXPECT_LE(c.largest, 2);
        EXPECT_EQ(c.over_two, 0);
    } else {
        EXPECT_LE(c.largest, 16);
        EXPECT_LE(c.mean, 0.2);
    }
    EXPECT_NE(masked, render_to_bitmap(DisplayList{}, width, height, paper)) << "nothing drawn";
}

TEST(SmallFills, ShapesAsCairoFillsThem)
{
    struct Case {
        const char* what;
        std::vector<std::vector<Point>> shapes;
        Rgba32 colour;
    };
    std::vector<Case> cases;
    Numbers n;
    {
        Case c{"marks apart, at any fraction of a pixel", {}, mark_red};
        for (int k = 0; k < 60; ++k)
            c.shapes.push_back(mark(8 + 8 * (k % 10) + n.next(), 8 + 8 * (k / 10) + n.next()));
        cases.push_back(std::move(c));
    }
    {
        Case c{"marks overlapping, and partly off the picture", {}, mark_red};
        for (int k = 0; k < 80; ++k)
            c.shapes.push_back(mark(-2 + 84 * n.next(), -2 + 64 * n.next()));
        cases.push_back(std::move(c));
    }
    {
        Case c{"arrows: bars with their heads over them, crossing", {}, grey};
        for (int k = 0; k < 24; ++k) {
            const double x = 5 + 70 * n.next(), y = 5 + 50 * n.next();
            const double dx = 30 * (n.next() - 0.5), dy = 30 * (n.next() - 0.5);
            c.shapes.push_back(bar(x, y, x + dx, y + dy));
            const double len = std::hypot(dx, dy), ux = dx / len, uy = dy / len;
            c.shapes.push_back({{x + dx + 2 * ux, y + dy + 2 * uy},
                                {x + dx - 3 * ux - 2 * uy, y + dy - 3 * uy + 2 * ux},
                                {x + dx - 3 * ux + 2 * uy, y + dy - 3 * uy - 2 * ux}});
        }
        cases.push_back(std::move(c));
    }
    {
        Case c{"shapes that are not convex, one turning back on itself", {}, grey};
        for (int k = 0; k < 12; ++k) {
            const double x = 4 + 13 * (k % 6) + n.next(), y = 6 + 25 * (k / 6) + n.next();
            c.shapes.push_back({{x, y}, {x + 10, y + 1}, {x + 3, y + 4}, {x + 9, y + 12}});
            c.shapes.push_back({{x, y + 14}, {x + 10, y + 24}, {x + 10, y + 14}, {x, y + 24}});
        }
        cases.push_back(std::move(c));
    }
    {
        Case c{"a translucent colour", {}, rgba32(30, 90, 200, 110)};
        for (int k = 0; k < 40; ++k)
            c.shapes.push_back(mark(80 * n.next(), 60 * n.next(), 2.5));
        cases.push_back(std::move(c));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool corner_everywhere : {true, false}) {
            FillPath fill{Path{}, Affine{}, c.colour, false};
            for (const std::vector<Point>& s : c.shapes)
                add_polygon(fill.path, s);
            if (corner_everywhere)
                add_corner_in_every_row(fill, 60);
            DisplayList list;
            push(list, fill);
            expect_as_cairo(list, 80, 60, corner_everywhere);
        }
    }
}

// The mask's coverage against cairo's own: the fill in opaque black on a
// transparent picture, whose alpha is cairo's coverage. With a corner in every
// row cairo samples each row along its lines, and the two agree but for
// rounding. A mask over part of the shapes holds that part of the coverage.
TEST(SmallFills, CoverageIsCairosAlongItsLines)
{
    Numbers n;
    FillPath fill{Path{}, Affine{}, rgba32(0, 0, 0, 255), false};
    for (int k = 0; k < 40; ++k)
        add_polygon(fill.path, mark(80 * n.next(), 60 * n.next(), 1 + 2 * n.next()));
    for (int k = 0; k < 10; ++k) {
        const double x = 70 * n.next(), y = 50 * n.next();
        add_polygon(fill.path, bar(x, y, x + 20 * (n.next() - 0.5), y + 20 * (n.next() - 0.5)));
        add_polygon(fill.path, {{x, y}, {x + 9, y + 2}, {x + 2, y + 4}, {x + 8, y + 9}});
    }
    add_corner_in_every_row(fill, 60);
    DisplayList list;
    push(list, as_cairos(fill));
    const std::vector<uint8_t> cairos = render_to_bitmap(list, 80, 60, std::nullopt);
    ASSERT_EQ(cairos.size(), size_t(80 * 60 * 4));

    SmallShapes run;
    ASSERT_TRUE(add_small_shapes(run, fill.path, Affine{}));
    CoverageMask whole = coverage_mask(0, 0, 80, 60);
    add_coverage(whole, run, 255);
    int largest = 0;
    int64_t covered = 0;
    for (int64_t y = 0; y < 60; ++y)
        for (int64_t x = 0; x < 80; ++x) {
            const int a = whole.alpha[size_t(y * whole.stride + x)];
            largest = std::max(largest, std::abs(a - int(cairos[size_t((y * 80 + x) * 4 + 3)])));
            covered += a > 0;
        }
    EXPECT_LE(largest, 1);
    EXPECT_GT(covered, 1000);

    CoverageMask part = coverage_mask(13, 9, 41, 37);
    add_coverage(part, run, 255);
    for (int64_t y = 0; y < part.height; ++y)
        for (int64_t x = 0; x < part.width; ++x)
            ASSERT_EQ(part.alpha[size_t(y * part.stride + x)],
                      whole.alpha[size_t((y + 9) * whole.stride + x + 13)])
                << "at (" << x + 13 << ", " << y + 9 << ")";
}

// Fills of one colour one after the other, each over the ones before: as
// painted in turn, overlaps darken where the fills' edges meet.
TEST(SmallFills, ARunPaintsTheFillsInTurn)
{
    Numbers n;
    DisplayList list;
    for (int f = 0; f < 6; ++f) {
        FillPath fill{Path{}, Affine{}, f % 3 == 2 ? rgba32(200, 30, 30, 150) : mark_red, false};
        for (int k = 0; k < 10; ++k)
            add_polygon(fill.path, mark(60 * n.next(), 40 * n.next(), 2.2));
        add_corner_in_every_row(fill, 40);
        push(list, fill);
    }
    expect_as_cairo(list, 60, 40, true);
}

// Inside a clip of its own at a fraction of a pixel, in a layer of half
// opacity, and in a nested list scaled by 1.25 and moved by a fraction.
TEST(SmallFills, UnderLayersAndScales)
{
    Numbers n;
    DisplayList inner;
    FillPath fill{Path{}, Affine{}, mark_red, false};
    for (int k = 0; k < 50; ++k)
        add_polygon(fill.path, mark(64 * n.next(), 48 * n.next()));
    add_corner_in_every_row(fill, 48, 0.5);  // 0.625 px apart on the picture
    push(inner, fill);
    Path clip;
    add_rect(clip, 10.3, 7.6, 50.5, 40.2);
    DisplayList list;
    push(list, PushLayer{Box<Path>{clip}, Affine{}, 0.5f});
    push(list, DrawList{Box<DisplayList>(std::move(inner)), Affine{1.25, 0, 0, 1.25, 0.37, 0.81}});
    push(list, PopLayer{});
    // The nested fill is made cairo's through its own list: both_ways sees only
    // the top list, so the comparison is made by hand. In the pixels that the
    // clip's edge crosses, cairo cuts the shapes by the clip before it takes
    // their coverage; the mask's coverage is cut by the clip's: they differ by
    // a few levels there.
    DisplayList inner_cairos;
    push(inner_cairos, as_cairos(fill));
    DisplayList cairos;
    push(cairos, PushLayer{Box<Path>{clip}, Affine{}, 0.5f});
    push(cairos,
         DrawList{Box<DisplayList>(std::move(inner_cairos)), Affine{1.25, 0, 0, 1.25, 0.37, 0.81}});
    push(cairos, PopLayer{});
    const Comparison c = compare_pictures(
        render_to_bitmap(list, 80, 60, paper), render_to_bitmap(cairos, 80, 60, paper), 80,
        [](int64_t x, int64_t y) { return x == 10 || x == 60 || y == 7 || y == 47; });
    EXPECT_LE(c.largest, 2);
    EXPECT_EQ(c.over_two, 0);
}

// What is not a fill of small polygons is left to cairo: the run refuses it
// and stays as it was.
TEST(SmallFills, WhatIsNotSmallPolygonsIsRefused)
{
    const auto square = [](double x, double y, double side) {
        Path p;
        add_polygon(p, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
        return p;
    };
    Path curved = square(0, 0, 4);
    move_to(curved, {10, 10});
    quad_to(curved, {12, 10}, {12, 12});
    Path after_close = square(0, 0, 4);
    line_to(after_close, {9, 9});
    Path no_move;
    line_to(no_move, {1, 1});
    line_to(no_move, {2, 0});
    Path nan_corner = square(0, 0, 4);
    line_to(nan_corner, {std::nan(""), 3});
    Path far = square(2e6, 0, 4);
    Path many;
    for (int k = 0; k <= max_small_fill_shapes; ++k)
        add_polygon(many, {{double(k), 0}, {k + 0.5, 1}, {double(k), 1}});
    struct Case {
        const char* what;
        Path path;
        Affine m;
        bool taken;
    } const cases[] = {
        {"squares of 4 px", square(3.5, 2.25, 4), Affine{}, true},
        {"an empty path", Path{}, Affine{}, true},
        {"a square of 64 whole pixels", square(0, 0, 63.5), Affine{}, true},
        {"a square of 65 whole pixels", square(0.5, 0, 64), Affine{}, false},
        {"a small square scaled up past the limit", square(0, 0, 4), Affine{20, 0, 0, 20, 0, 0},
         false},
        {"a curve", curved, Affine{}, false},
        {"a segment after a ClosePath", after_close, Affine{}, false},
        {"a path that does not start with MoveTo", no_move, Affine{}, false},
        {"a corner that is not a number", nan_corner, Affine{}, false},
        {"a corner two million pixels out", far, Affine{}, false},
        {"more shapes than a fill takes", many, Affine{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallShapes run;
        ASSERT_TRUE(add_small_shapes(run, square(1, 1, 2), Affine{}));
        EXPECT_EQ(add_small_shapes(run, c.path, c.m), c.taken);
        const size_t fills = c.taken ? 2 : 1;
        EXPECT_EQ(run.fills.size(), fills);
        if (!c.taken) {
            EXPECT_EQ(shape_count(run), 1);
            EXPECT_EQ(run.x.size(), 4u);
            EXPECT_EQ(run.left.size(), 1u);
        }
    }
}

}  // namespace
}  // namespace quorin
