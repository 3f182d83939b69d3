// app/viewport/water_and_loads.cpp: water lines, surcharges, line loads and
// arrows on the canvas.
#include "app/viewport/water_and_loads.h"

#include <algorithm>
#include <cmath>

#include "app/doc/numbers.h"
#include "app/viewport/picture_style.h"
#include "geo/geometry/section.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/ui/canvas/canvas.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Array;
using quorin::FontWeight;
using quorin::Str;

// A surcharge's arrows stand about this far apart on the canvas, px.
constexpr double surcharge_spacing = 22.0;
// At most this many intervals, so at most one more arrow. Without a bound a
// surcharge typed 1e9 m long asks for about 10⁹ positions at every paint, and a
// count beyond 2⁶³ would not even convert to an integer. The bound only spreads
// the arrows of a surcharge wider than 22 000 px on the canvas.
constexpr double max_surcharge_intervals = 1000.0;

// The top of the highest ground at x; none where no region stands.
bool ground_surface(const Array<geo::RegionPolygon>& polygons, double x, double& top)
{
    const geo::Section section = geo::vertical_section(polygons, x);
    if (section.tops.empty())
        return false;
    top = section.tops.at(0);
    return true;
}

// The label of a surcharge's pressure, from the texts as typed.
Str surcharge_label(const Surcharge& s)
{
    const Str& q2 = quorin::str_trim(s.q2).empty() ? s.q1 : s.q2;
    Str label = s.q1;
    if (!(q2 == s.q1)) {
        label += " to ";
        label += q2;
    }
    label += " kPa";
    return label;
}

void draw_surcharge(ViewTransform view, const Surcharge& s,
                    const Array<geo::RegionPolygon>& polygons)
{
    const ParsedNumber x1 = parse_number(s.x1), x2 = parse_number(s.x2);
    if (!x1.ok || !x2.ok || !(x1.value < x2.value))
        return;
    const double span = x2.value - x1.value;
    // Counted in floating point, bounded before it becomes an integer: fmin and
    // fmax also turn a NaN scale into a count.
    const double t =
        std::trunc(std::fmin(view.scale * span / surcharge_spacing, max_surcharge_intervals));
    const int64_t n = int64_t(std::fmax(2.0, t + 1.0));

    Array<double> tails;
    for (int64_t k = 0; k <= n; ++k) {
        // The outer two stand 0.1 % of the width inside the ends.
        const double x = x1.value + span * (0.001 + 0.998 * double(k) / double(n));
        double g = 0.0;
        if (!ground_surface(polygons, x, g))
            continue;
        const CanvasPoint p = to_canvas(view, x, g);
        arrow_shape(p.x, p.y - 30.0, p.x, p.y - 2.0, marker_red, 1.5, 6.0);
        tails.push(p.x);
        tails.push(p.y - 30.0);
    }
    if (tails.size() < 4)
        return;
    quorin::canvas_begin_path();
    quorin::canvas_polyline(tails, false);
    stroke_solid(marker_red, 1.5);
    const double first_x = tails.at(0), first_y = tails.at(1);
    const double last_x = tails.at(tails.size() - 2), last_y = tails.back();
    draw_label(surcharge_label(s), (first_x + last_x) / 2, std::min(first_y, last_y) - 4.0, 11.0,
               marker_red, FontWeight::medium, Alignment::bottom);
}

void draw_line_load(ViewTransform view, const LineLoad& load,
                    const Array<geo::RegionPolygon>& polygons)
{
    const ParsedNumber x = parse_number(load.x);
    double g = 0.0;
    if (!x.ok || !ground_surface(polygons, x.value, g))
        return;
    // A text that is no number reads 0 here.
    const double d = parse_number(load.down).value, r = parse_number(load.right).value;
    const double m2 = r * r + d * d;
    if (!(m2 > 0.0))
        return;
    const double m = std::sqrt(m2);
    // Canvas y grows downwards, so a load acting down points down the canvas.
    const double ux = r / m, uy = d / m;
    const CanvasPoint p = to_canvas(view, x.value, g);
    arrow_shape(p.x - 46.0 * ux, p.y - 46.0 * uy, p.x - 2.0 * ux, p.y - 2.0 * uy, marker_red, 2.5,
                9.0);
    Str label = format_number(m, 1);
    label += " kN/m";
    draw_label(label, p.x - 50.0 * ux, p.y - 50.0 * uy - 2.0, 11.0, marker_red, FontWeight::medium,
               Alignment::bottom);
}

}  // namespace

void draw_water_line(ViewTransform view, const Array<double>& points, bool before)
{
    const int64_t count = points.size() / 2;  // K
    if (count < 2)
        return;
    Array<double> mapped = Array<double>::with_capacity(2 * count);
    for (int64_t i = 0; i < count; ++i) {
        const CanvasPoint p = to_canvas(view, points.at(2 * i), points.at(2 * i + 1));
        mapped.push(p.x);
        mapped.push(p.y);
    }
    quorin::canvas_begin_path();
    quorin::canvas_polyline(mapped, false);
    if (before) {
        quorin::canvas_stroke_path(rgba_colour(42, 120, 214, 0.6), 1.5, Array<double>{7.0, 4.0});
        return;
    }
    stroke_solid(water_blue, 2.0);
    // The marks stand over the segments ending at points ⌊K/4⌋ and ⌊3K/4⌋.
    for (const int64_t j : {count / 4, 3 * count / 4}) {
        if (j < 1 || j >= count)
            continue;
        const double mx = (mapped.at(2 * j - 2) + mapped.at(2 * j)) / 2;
        const double my = (mapped.at(2 * j - 1) + mapped.at(2 * j + 1)) / 2;
        // Pointing down, 12 px wide, its tip 2 px above the line.
        quorin::canvas_begin_path();
        quorin::canvas_polyline(
            Array<double>{mx - 6.0, my - 11.0, mx + 6.0, my - 11.0, mx, my - 2.0}, true);
        stroke_solid(water_blue, 1.5);
    }
}

void draw_loads(ViewTransform view, const Document& document,
                const Array<geo::RegionPolygon>& polygons)
{
    for (const Surcharge& s : document.surcharges)
        draw_surcharge(view, s, polygons);
    for (const LineLoad& load : document.lineLoads)
        draw_line_load(view, load, polygons);
}

ArrowHead arrow_head(double x1, double y1, double x2, double y2, double head_limit)
{
    ArrowHead head;
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length >= 0.5))  // also a NaN length
        return head;
    // fmin ignores a NaN limit.
    const double h = std::fmin(0.6 * length, head_limit);
    const double ux = dx / length, uy = dy / length;
    const double bx = x2 - h * ux, by = y2 - h * uy;  // the middle of the head's base
    const double w = 0.45 * h;                        // across, along (−uy, ux)
    head.drawn = true;
    const double points[6] = {x2, y2, bx - w * uy, by + w * ux, bx + w * uy, by - w * ux};
    std::copy(points, points + 6, head.points);
    return head;
}

void arrow_shape(double x1, double y1, double x2, double y2, const quorin::ThemeColour& colour,
                 double width, double head_limit)
{
    const ArrowHead head = arrow_head(x1, y1, x2, y2, head_limit);
    if (!head.drawn)
        return;
    quorin::canvas_line(x1, y1, x2, y2, colour, width);
    quorin::canvas_begin_path();
    quorin::canvas_polyline(std::span<const double>(head.points), true);
    quorin::canvas_fill_path(colour, false);
}

}  // namespace app
