// Reading SVG: path data and arcs, transforms, colours, the document's size and
// view box, shapes as paths, and the cascade of styles into the tree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "quorin-runtime/ui/svg/svg_colour.h"
#include "quorin-runtime/ui/svg/svg_parse.h"
#include "quorin-runtime/ui/svg/svg_path_data.h"
#include "quorin-runtime/ui/svg/svg_transform.h"
#include "tests/quorin-runtime/ui/path_elements.h"
#include "tests/quorin-runtime/ui/svg/hostile_drawings.h"

namespace quorin {
namespace {

std::string point_text(Point p)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g,%g", p.x, p.y);
    return buf;
}

// "M x,y", "L x,y", "Q c p", "C c1 c2 p", "Z", separated by spaces.
std::string path_text(const Path& path)
{
    std::string out;
    for (const PathElement& e : elements(path)) {
        if (!out.empty())
            out += ' ';
        switch (e.verb) {
        case PathVerb::move_to:
            out += "M" + point_text(e.p);
            break;
        case PathVerb::line_to:
            out += "L" + point_text(e.p);
            break;
        case PathVerb::quad_to:
            out += "Q" + point_text(e.c1) + " " + point_text(e.p);
            break;
        case PathVerb::curve_to:
            out += "C" + point_text(e.c1) + " " + point_text(e.c2) + " " + point_text(e.p);
            break;
        case PathVerb::close_path:
            out += "Z";
            break;
        }
    }
    return out;
}

std::string parsed(const char* d)
{
    Path path;
    parse_svg_path_data(d, path);
    return path_text(path);
}

TEST(SvgPathData, CommandsAndTheirShortForms)
{
    struct Case {
        const char* what;
        const char* d;
        const char* path;
    } const cases[] = {
        {"implicit lines after a move, no separators", "M20 6 9 17l-5-5", "M20,6 L9,17 L4,12"},
        {"relative move repeats as relative lines", "m1 1 2 0 0 2", "M1,1 L3,1 L3,3"},
        {"H and V, absolute and relative", "M1 2H5v3h-2V0", "M1,2 L5,2 L5,5 L3,5 L3,0"},
        {"numbers run together", "M.5.5-1-1e1L1E+1-.5", "M0.5,0.5 L-1,-10 L10,-0.5"},
        {"commas and line breaks", "M 1,2\n\tL3 , 4", "M1,2 L3,4"},
        {"S reflects the previous cubic's second control point", "M0 0C1 1 2 1 3 0S5 -1 6 0",
         "M0,0 C1,1 2,1 3,0 C4,-1 5,-1 6,0"},
        {"S after a line takes the current point", "M0 0L1 0s1 1 2 0", "M0,0 L1,0 C1,0 2,1 3,0"},
        {"T reflects the previous quadratic's control point", "M0 0Q1 1 2 0T4 0t2 0",
         "M0,0 Q1,1 2,0 Q3,-1 4,0 Q5,1 6,0"},
        {"a close returns to the start, and a line after it starts there", "M1 1h2v2zl1 0",
         "M1,1 L3,1 L3,3 Z M1,1 L2,1"},
        {"a move after a close", "M0 0h1zm5 5h1", "M0,0 L1,0 Z M5,5 L6,5"},
        {"an error keeps the segments before it", "M0 0L1 1L2", "M0,0 L1,1"},
        {"an unknown command ends the data", "M0 0L1 1X2 2L3 3", "M0,0 L1,1"},
        {"data must begin with a move", "L1 1M2 2", ""},
        {"numbers after a close are an error", "M0 0h1z 5 5", "M0,0 L1,0 Z"},
        {"an arc with a zero radius is a line", "M0 0A0 5 0 0 1 4 4", "M0,0 L4,4"},
        {"an arc to its own start is nothing", "M1 1A5 5 0 0 1 1 1L2 2", "M1,1 L2,2"},
        {"an arc of a radius too large to square is its chord", "M0 0A1e300 1e300 0 0 1 10 0",
         "M0,0 L10,0"},
        {"empty data", "", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(parsed(t.d), t.path);
    }
}

Point cubic_at(Point p0, const PathElement& e, double t)
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return Point{a * p0.x + b * e.c1.x + c * e.c2.x + d * e.p.x,
                 a * p0.y + b * e.c1.y + c * e.c2.y + d * e.p.y};
}

TEST(SvgPathData, ArcsFollowTheEllipse)
{
    struct Case {
        const char* what;
        const char* d;
        Point centre;
        double rx, ry, rotation;  // the ellipse the arc lies on
        size_t cubics;
        Point through;  // a point the arc passes through at a segment's end
    } const cases[] = {
        {"a half circle, sweeping towards negative angles on screen",
         "M0 0A10 10 0 0 1 20 0",
         {10, 0},
         10,
         10,
         0,
         2,
         {10, -10}},
        {"the same without sweep goes the other way",
         "M0 0A10 10 0 0 0 20 0",
         {10, 0},
         10,
         10,
         0,
         2,
         {10, 10}},
        {"radii too small grow to span the chord",
         "M0 0a1 1 0 0 0 20 0",
         {10, 0},
         10,
         10,
         0,
         2,
         {10, 10}},
        {"the large arc of two", "M0 0A10 10 0 1 1 10 10", {10, 0}, 10, 10, 0, 3, {10, -10}},
        {"the small arc of two", "M0 0A10 10 0 0 1 10 10", {0, 10}, 10, 10, 0, 1, {10, 10}},
        {"an ellipse turned by 90 degrees",
         "M0 0A20 10 90 0 1 0 40",
         {0, 20},
         20,
         10,
         90,
         2,
         {10, 20}},
        {"compact flags", "M0 0a10 10 0 1020 0", {10, 0}, 10, 10, 0, 2, {10, 10}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Path path;
        parse_svg_path_data(t.d, path);
        ASSERT_EQ(elements(path).size(), t.cubics + 1);
        const double phi = t.rotation * M_PI / 180.0;
        // The distance from the ellipse, measured as |(x/rx)² + (y/ry)² − 1| in its
        // own axes, scaled back to a length.
        auto off_ellipse = [&](Point p) {
            const double dx = p.x - t.centre.x, dy = p.y - t.centre.y;
            const double u = (std::cos(phi) * dx + std::sin(phi) * dy) / t.rx;
            const double v = (-std::sin(phi) * dx + std::cos(phi) * dy) / t.ry;
            return std::fabs(std::sqrt(u * u + v * v) - 1.0) * std::max(t.rx, t.ry);
        };
        bool passes = false;
        const std::vector<PathElement> els = elements(path);
        Point p0 = els[0].p;
        for (size_t i = 1; i < els.size(); ++i) {
            const PathElement& e = els[i];
            ASSERT_EQ(e.verb, PathVerb::curve_to);
            for (double s = 0.0; s <= 1.0; s += 0.125)
                EXPECT_LT(off_ellipse(cubic_at(p0, e, s)), 0.003 * std::max(t.rx, t.ry));
            passes = passes || (std::fabs(e.p.x - t.through.x) < 1e-9 &&
                                std::fabs(e.p.y - t.through.y) < 1e-9);
            p0 = e.p;
        }
        EXPECT_TRUE(passes) << path_text(path);
    }
    // The end point is exactly the one given.
    const std::string arc = parsed("M0.1 0.2A3 7 33 1 0 5.3 -2.9");
    EXPECT_EQ(arc.substr(arc.rfind(' ')), " 5.3,-2.9");
}

TEST(SvgTransform, Lists)
{
    struct Case {
        const char* what;
        const char* text;
        Point in, out;
    } const cases[] = {
        {"empty is the identity", "", {3, 4}, {3, 4}},
        {"translate with one argument", "translate(10)", {1, 1}, {11, 1}},
        {"scale with one argument", "scale(2)", {1, 3}, {2, 6}},
        {"scale with two", "scale(2, 3)", {1, 1}, {2, 3}},
        {"rotate turns +x towards +y", "rotate(90)", {1, 0}, {0, 1}},
        {"rotate about a centre keeps the centre", "rotate(90 10 10)", {10, 10}, {10, 10}},
        {"rotate about a centre", "rotate(90,10,10)", {20, 10}, {10, 20}},
        {"skewX", "skewX(45)", {0, 2}, {2, 2}},
        {"skewY", "skewY(45)", {2, 0}, {2, 2}},
        {"matrix", "matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
        {"the rightmost applies first", "translate(10,20) scale(2)", {1, 1}, {12, 22}},
        {"commas between functions", "scale(2),translate(10)", {1, 1}, {22, 2}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const std::optional<Affine> a = parse_svg_transform(t.text);
        ASSERT_TRUE(a);
        const Point p = affine_apply(*a, t.in);
        EXPECT_NEAR(p.x, t.out.x, 1e-12);
        EXPECT_NEAR(p.y, t.out.y, 1e-12);
    }
    for (const char* bad : {"translate(10", "spin(3)", "scale()", "rotate(1 2)", "matrix(1 2 3)",
                            "translate(1) x", "(1)"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_svg_transform(bad));
    }
}

TEST(SvgColour, Forms)
{
    struct Case {
        const char* text;
        bool valid;
        SvgColour colour;
    } const cases[] = {
        {"#f00", true, {255, 0, 0}},
        {"#FF8000", true, {255, 128, 0}},
        {" #0a0B0c ", true, {10, 11, 12}},
        {"rgb(255, 0, 10)", true, {255, 0, 10}},
        {"rgb(100%,50%,0%)", true, {255, 128, 0}},
        {"rgb(300 -5 0)", true, {255, 0, 0}},
        {"RED", true, {255, 0, 0}},
        {"LightGoldenrodYellow", true, {250, 250, 210}},
        {"grey", true, {128, 128, 128}},
        {"none", false, {}},
        {"#ff00", false, {}},
        {"#ggg", false, {}},
        {"rgb(1,2)", false, {}},
        {"reddish", false, {}},
        {"", false, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.text);
        const std::optional<SvgColour> c = parse_svg_colour(t.text);
        ASSERT_EQ(c.has_value(), t.valid);
        if (c) {
            EXPECT_EQ(*c, t.colour);
        }
    }
}

// The paths of the document's tree in order, groups entered.
void collect_paths(const SvgGroup& g, std::vector<const SvgPathNode*>& out)
{
    for (const SvgNode& n : g.children) {
        if (const auto* p = std::get_if<SvgPathNode>(&n.value))
            out.push_back(p);
        else
            collect_paths(std::get<SvgGroup>(n.value), out);
    }
}

std::vector<const SvgPathNode*> paths_of(const SvgDocument& doc)
{
    std::vector<const SvgPathNode*> out;
    collect_paths(doc.root, out);
    return out;
}

std::string shape(const std::string& element)
{
    const std::optional<SvgDocument> doc = parse_svg(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 50'>" + element + "</svg>");
    EXPECT_TRUE(doc);
    if (!doc)
        return "no document";
    const auto paths = paths_of(*doc);
    return paths.empty() ? "" : path_text(paths[0]->path);
}

TEST(SvgParse, ShapesAsPaths)
{
    struct Case {
        const char* what;
        const char* element;
        const char* path;
    } const cases[] = {
        {"a rectangle clockwise from its corner", "<rect x='1' y='2' width='3' height='4'/>",
         "M1,2 L4,2 L4,6 L1,6 Z"},
        {"a rectangle without a width", "<rect width='0' height='4'/>", ""},
        {"a line", "<line x1='1' y1='2' x2='3' y2='4'/>", "M1,2 L3,4"},
        {"percentages of the view box", "<line x1='10%' y1='10%' x2='50%' y2='100%'/>",
         "M10,5 L50,50"},
        {"a polyline up to its last whole point", "<polyline points='0,0 1,1 2,0 7'/>",
         "M0,0 L1,1 L2,0"},
        {"a polygon closes", "<polygon points='0 0,1 1 2 0'/>", "M0,0 L1,1 L2,0 Z"},
        {"a polyline of one point", "<polyline points='1 1'/>", ""},
        {"a circle of radius 0", "<circle cx='5' cy='5' r='0'/>", ""},
        {"a path that only moves", "<path d='M1 1'/>", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(shape(t.element), t.path);
    }
}

TEST(SvgParse, RoundedCornersAndEllipses)
{
    // Each starts where its outline says, ends closed, and keeps within its box.
    struct Case {
        const char* what;
        const char* element;
        Point start;
        double left, top, right, bottom;
        double rx, ry;  // the corner radii used (the ellipse's own for ellipses)
    } const cases[] = {
        {"rx alone serves for ry",
         "<rect x='0' y='0' width='20' height='10' rx='3'/>",
         {3, 0},
         0,
         0,
         20,
         10,
         3,
         3},
        {"radii clamp to half the sides",
         "<rect width='20' height='10' rx='30' ry='2'/>",
         {10, 0},
         0,
         0,
         20,
         10,
         10,
         2},
        {"a negative radius is left to its partner",
         "<rect width='20' height='10' rx='-1' ry='4'/>",
         {4, 0},
         0,
         0,
         20,
         10,
         4,
         4},
        {"a circle", "<circle cx='10' cy='20' r='5'/>", {15, 20}, 5, 15, 15, 25, 5, 5},
        {"an ellipse", "<ellipse cx='10' cy='20' rx='6' ry='2'/>", {16, 20}, 4, 18, 16, 22, 6, 2},
        {"an ellipse with one radius",
         "<ellipse cx='0' cy='0' ry='3'/>",
         {3, 0},
         -3,
         -3,
         3,
         3,
         3,
         3},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const std::optional<SvgDocument> doc =
            parse_svg("<svg viewBox='0 0 100 100'>" + std::string(t.element) + "</svg>");
        ASSERT_TRUE(doc);
        const auto paths = paths_of(*doc);
        ASSERT_EQ(paths.size(), 1u);
        const auto& el = elements(paths[0]->path);
        EXPECT_EQ(el.front().p, t.start);
        EXPECT_EQ(el.back().verb, PathVerb::close_path);
        EXPECT_EQ(el[el.size() - 2].p, t.start) << "the outline ends where it began";
        int cubics = 0;
        for (const PathElement& e : el) {
            if (e.verb == PathVerb::close_path)
                continue;
            EXPECT_GE(e.p.x, t.left - 1e-6);
            EXPECT_LE(e.p.x, t.right + 1e-6);
            EXPECT_GE(e.p.y, t.top - 1e-6);
            EXPECT_LE(e.p.y, t.bottom + 1e-6);
            if (e.verb == PathVerb::curve_to) {
                ++cubics;
                // A quarter arc ends rx and ry away from where it began.
                const Point from = (&e)[-1].p;
                EXPECT_NEAR(std::fabs(e.p.x - from.x), t.rx, 1e-5);
                EXPECT_NEAR(std::fabs(e.p.y - from.y), t.ry, 1e-5);
            }
        }
        EXPECT_EQ(cubics, 4);
    }
}

TEST(SvgParse, StylesCascade)
{
    const std::optional<SvgDocument> doc = parse_svg(
        "<svg viewBox='0 0 24 24' fill='none' stroke='red' stroke-width='2'>"
        "<g style='stroke: blue ; stroke-linecap:round' stroke='green' stroke-opacity='0.5'>"
        "<path d='M0 0h1' stroke-width='4' style='fill:#000;stroke-width:3'/>"
        "<path d='M0 0h1' stroke='inherit' stroke-linejoin='round' fill='bogus'/>"
        "</g>"
        "<path d='M0 0h1' stroke-width='-1' stroke-miterlimit='0.5' stroke-dasharray='1 -2'/>"
        "</svg>");
    ASSERT_TRUE(doc);
    const auto paths = paths_of(*doc);
    ASSERT_EQ(paths.size(), 3u);

    // A style declaration beats the attribute beside it, and children inherit.
    const SvgPathNode& a = *paths[0];
    ASSERT_TRUE(a.fill && a.stroke);
    EXPECT_EQ(std::get<SvgColour>(a.fill->paint), (SvgColour{0, 0, 0}));
    EXPECT_EQ(std::get<SvgColour>(a.stroke->paint), (SvgColour{0, 0, 255}));
    EXPECT_EQ(a.stroke->width, 3.0f);
    EXPECT_EQ(a.stroke->opacity, 0.5f);
    EXPECT_EQ(a.stroke->cap, SvgLineCap::round);
    EXPECT_EQ(a.stroke->join, SvgLineJoin::miter);

    // "inherit" and values that do not parse keep what the parent has.
    const SvgPathNode& b = *paths[1];
    EXPECT_FALSE(b.fill);
    ASSERT_TRUE(b.stroke);
    EXPECT_EQ(std::get<SvgColour>(b.stroke->paint), (SvgColour{0, 0, 255}));
    EXPECT_EQ(b.stroke->width, 2.0f);
    EXPECT_EQ(b.stroke->join, SvgLineJoin::round);

    // A negative width, a miter limit below 1 and a negative dash are ignored.
    const SvgPathNode& c = *paths[2];
    ASSERT_TRUE(c.stroke);
    EXPECT_EQ(std::get<SvgColour>(c.stroke->paint), (SvgColour{255, 0, 0}));
    EXPECT_EQ(c.stroke->width, 2.0f);
    EXPECT_EQ(c.stroke->miter_limit, 4.0f);
    EXPECT_EQ(c.stroke->cap, SvgLineCap::butt);
    EXPECT_FALSE(c.stroke->dashes);
}

TEST(SvgParse, DocumentSizeAndViewBox)
{
    struct Case {
        const char* what;
        const char* root;
        double width, height;
        Affine transform;
    } const cases[] = {
        {"the view box's own size", "<svg viewBox='0 0 24 24'>", 24, 24, {}},
        {"a view box scaled to fit, centred vertically",
         "<svg width='24' height='48' viewBox='0 0 12 12'>",
         24,
         48,
         {2, 0, 0, 2, 0, 12}},
        {"a view box scaled to fit, centred horizontally",
         "<svg width='48' height='24' viewBox='-6 0 12 12'>",
         48,
         24,
         {2, 0, 0, 2, 24, 0}},
        {"a view box that is not four positive numbers is ignored",
         "<svg width='10' height='10' viewBox='0 0 0 5'>",
         10,
         10,
         {}},
        {"px units", "<svg width='10px' height=' 20px ' viewBox='0 0 10 20'>", 10, 20, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const std::optional<SvgDocument> doc =
            parse_svg(std::string(t.root) + "<path d='M0 0h1v1z'/></svg>");
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->width, t.width);
        EXPECT_EQ(doc->height, t.height);
        const auto paths = paths_of(*doc);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0]->transform, t.transform);
    }
    for (const char* bad : {"", "not xml", "<svg><g></svg>", "<html/>", "<svg width='0'/>",
                            "<svg height='-1' viewBox='0 0 1 1'/>", "<svg width='1e400'/>"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_svg(bad));
    }
}

TEST(SvgParse, PointsAndTransformsAreSinglePrecision)
{
    const std::optional<SvgDocument> doc =
        parse_svg("<svg viewBox='0 0 1 1'><path transform='translate(0.1)' d='M0.1 0.3h1'/></svg>");
    ASSERT_TRUE(doc);
    const auto paths = paths_of(*doc);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(elements(paths[0]->path)[0].p, (Point{double(0.1f), double(0.3f)}));
    EXPECT_EQ(paths[0]->transform.e, double(0.1f));
}

TEST(SvgParse, DeepNestingIsCutOff)
{
    std::string text = "<svg viewBox='0 0 1 1'>";
    for (int i = 0; i < 5000; ++i)
        text += "<g>";
    text += "<path d='M0 0h1v1z'/>";
    for (int i = 0; i < 5000; ++i)
        text += "</g>";
    text += "</svg>";
    const std::optional<SvgDocument> doc = parse_svg(text);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(paths_of(*doc).empty());
}

TEST(SvgParse, TheWalkStopsAtItsBounds)
{
    const std::string red_square = "<path fill='red' d='M0 0h1v1z'/>";
    // A path of 300 000 points: more than a whole drawing may hold.
    std::string big = "<path d='M0 0";
    for (int i = 0; i < 300000; ++i)
        big += "h1";
    big += "'/>";
    struct Case {
        const char* what;
        std::string text;
        size_t paths;
    } const cases[] = {
        {"ten thousand uses of a group that draws nothing, then a path",
         hostile::use_fan_out(4, 10, red_square), 1},
        {"10¹⁰ of them: the walk stops before the path", hostile::use_fan_out(10, 10, red_square),
         0},
        {"a path past the bound of points is left out, and so is all after it",
         hostile::svg_text(red_square + big + red_square), 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const std::optional<SvgDocument> doc = parse_svg(t.text);
        ASSERT_TRUE(doc) << "a drawing past a bound is drawn as far as it goes";
        EXPECT_EQ(paths_of(*doc).size(), t.paths);
    }
}

}  // namespace
}  // namespace quorin
