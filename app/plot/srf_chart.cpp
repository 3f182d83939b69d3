// app/plot/srf_chart.cpp: drawing the strength-reduction chart.
#include "app/plot/srf_chart.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "app/viewport/picture_style.h"
#include "app/viewport/ticks.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Array;
using quorin::entry_colour;
using quorin::FontWeight;
using quorin::Str;
using quorin::ThemeColour;
using quorin::ThemeEntry;

// Theme entries: text, secondary text, tertiary (the box), the grid's surface
// and the background behind the points and the marker's label.
constexpr ThemeColour text_colour = entry_colour(ThemeEntry::text);
constexpr ThemeColour secondary_colour = entry_colour(ThemeEntry::secondary);
constexpr ThemeColour box_colour = entry_colour(ThemeEntry::tertiary);
constexpr ThemeColour grid_colour = entry_colour(ThemeEntry::separator);
constexpr ThemeColour background_colour = entry_colour(ThemeEntry::window_background);
constexpr ThemeColour no_halo = entry_colour(ThemeEntry::clear);
// The runs that came to rest, their curve and points.
constexpr ThemeColour curve_blue = rgb_colour(42, 120, 214);
// The factor of safety's dashed line.
constexpr ThemeColour fos_orange = rgb_colour(235, 104, 52);
// The crosses of the failed runs.
constexpr ThemeColour failed_red = rgb_colour(208, 59, 59);

// The plot box's top-left corner and what the margins leave of the canvas: room
// for the displacement labels and title on the left, the legend above, the
// factor labels and title below.
constexpr double box_left = 58.0;
constexpr double box_top = 30.0;
constexpr double margin_x = 78.0;
constexpr double margin_y = 74.0;
constexpr double least_box_side = 10.0;

// About one grid interval per this many px across and up.
constexpr double px_per_factor_tick = 60.0;
constexpr double px_per_move_tick = 45.0;
// The grid's interval counts are bounded before they become integers: a canvas
// can be any width, and an infinite one would not convert. A million intervals
// is far past any screen; nice_ticks draws at most 50 lines anyway.
constexpr double max_intervals = 1e6;

// Where the chart puts a factor s and a displacement d (mm) on the canvas.
struct PlotGeometry {
    double x0 = 0, x1 = 1;  // the factor range
    double ymax = 1;        // the displacement range, from 0, mm
    double pw = least_box_side, ph = least_box_side;

    double span() const { return x1 - x0; }
    double x_of(double s) const { return box_left + (s - x0) / span() * pw; }
    double y_of(double d) const { return box_top + ph - d / ymax * ph; }
};

// One line of text with weight 0, no turn and no halo.
void plain_text(const Str& text, double x, double y, double size, const ThemeColour& colour,
                Alignment anchor)
{
    quorin::canvas_text(text, x, y, size, colour, FontWeight::regular, anchor, 0.0, no_halo, 0.0);
}

// A tick's label. Ticks are accumulated step by step, so the one at 0 can come
// out a rounding error away from it; that one is written as 0.
Str tick_label(double t, double step, int64_t decimals)
{
    if (std::fabs(t) < step * 1e-6)
        t = 0.0;
    return quorin::format_float(t, decimals);
}

// Grid intervals for a side of `length` px, at least `least`, cut toward zero.
int64_t interval_count(double length, double px_per_interval, double least)
{
    return int64_t(std::trunc(quorin::clamp_float(length / px_per_interval, least, max_intervals)));
}

void draw_grid(const PlotGeometry& g)
{
    const int64_t nx = interval_count(g.pw, px_per_factor_tick, 3.0);
    const int64_t ny = interval_count(g.ph, px_per_move_tick, 2.0);
    const double step_x = nice_step(g.span() / double(nx));
    const double step_y = nice_step(g.ymax / double(ny));
    const int64_t decimals_x = step_decimals(step_x);
    const int64_t decimals_y = step_decimals(step_y);

    const Array<double> xs = nice_ticks(g.x0, g.x1, nx);
    for (int64_t k = 0; k < xs.size(); ++k) {
        const double t = xs.at(k), x = g.x_of(t);
        quorin::canvas_line(x, box_top, x, box_top + g.ph, grid_colour, 1.0);
        plain_text(tick_label(t, step_x, decimals_x), x, box_top + g.ph + 5.0, 11.0,
                   secondary_colour, Alignment::top);
    }
    const Array<double> ys = nice_ticks(0.0, g.ymax, ny);
    for (int64_t k = 0; k < ys.size(); ++k) {
        const double t = ys.at(k), y = g.y_of(t);
        quorin::canvas_line(box_left, y, box_left + g.pw, y, grid_colour, 1.0);
        plain_text(tick_label(t, step_y, decimals_y), box_left - 6.0, y, 11.0, secondary_colour,
                   Alignment::trailing);
    }
}

void draw_titles(const PlotGeometry& g)
{
    quorin::canvas_text("Largest displacement"_s, box_left, box_top - 8.0, 13.0, text_colour,
                        FontWeight::semibold, Alignment::bottom_leading, 0.0, no_halo, 0.0);
    plain_text("Strength reduction factor"_s, box_left + g.pw / 2.0, box_top + g.ph + 22.0, 12.0,
               secondary_colour, Alignment::top);
    // Turned a quarter counter-clockwise, so it reads upwards.
    quorin::canvas_text("mm"_s, 14.0, box_top + g.ph / 2.0, 12.0, secondary_colour,
                        FontWeight::regular, Alignment::centre, -std::numbers::pi / 2.0, no_halo,
                        0.0);
}

// The dashed line at the factor of safety, its label on whichever side of it
// has more of the box.
void draw_fos_marker(const PlotGeometry& g, double fos)
{
    const double xf = g.x_of(fos);
    quorin::canvas_begin_path();
    quorin::canvas_move_to(xf, box_top);
    quorin::canvas_line_to(xf, box_top + g.ph);
    quorin::canvas_stroke_path(fos_orange, 1.5, Array<double>{5.0, 4.0});

    Str label = "FoS "_s;
    label += quorin::is_finite(fos) ? quorin::format_float(fos, 2) : "\u2013"_s;
    const bool right_half = xf > box_left + g.pw / 2.0;
    quorin::canvas_text(label, right_half ? xf - 5.0 : xf + 5.0, box_top + 22.0, 11.0, text_colour,
                        FontWeight::semibold,
                        right_half ? Alignment::top_trailing : Alignment::top_leading, 0.0,
                        background_colour, 2.0);
}

}  // namespace

bool compare_trial_factors(const Array<double>& tried, int64_t i, int64_t j,
                           std::source_location where)
{
    return tried.at(j, where) > tried.at(i, where);
}

void paint_srf_plot(const Results& results, double w, double h)
{
    const geo::StabilityResult& s = results.stability;
    const Array<double>& tried = s.tried;
    if (tried.empty()) {
        plain_text("No runs"_s, w / 2.0, h / 2.0, 13.0, secondary_colour, Alignment::centre);
        return;
    }

    // Ascending factors, equal ones in the order run.
    Array<int64_t> indices;
    for (int64_t i = 0; i < tried.size(); ++i)
        indices.push(i);
    const Array<int64_t> order = indices.sort_by(
        [&tried](int64_t i, int64_t j) { return compare_trial_factors(tried, i, j); });

    // The runs that came to rest, as (factor, displacement in mm) in run order.
    Array<double> points;
    double top = 0.0;
    for (int64_t k = 0; k < order.size(); ++k) {
        const int64_t i = order.at(k);
        if (!s.settled.at(i))
            continue;
        const double d = s.moves.at(i) * 1000.0;
        points.push(tried.at(i));
        points.push(d);
        if (d > top)  // a NaN never raises it
            top = d;
    }
    // No run came to rest, or none moved: the axis is scaled to every run.
    if (!(top > 0.0)) {
        if (s.moves.empty()) {
            top = 1000.0;
        } else {
            top = -INFINITY;
            for (int64_t i = 0; i < s.moves.size(); ++i)
                top = std::fmax(top, s.moves.at(i) * 1000.0);
        }
    }

    double x_lo = INFINITY, x_hi = -INFINITY;
    for (int64_t i = 0; i < tried.size(); ++i) {
        x_lo = std::fmin(x_lo, tried.at(i));
        x_hi = std::fmax(x_hi, tried.at(i));
    }
    PlotGeometry g;
    const double pad = std::fmax(0.06 * (x_hi - x_lo), 0.01);
    g.x0 = x_lo - pad;
    g.x1 = x_hi + pad;
    if (!(g.x0 < g.x1))
        g.x1 = g.x0 + 1.0;
    g.pw = std::fmax(w - margin_x, least_box_side);
    g.ph = std::fmax(h - margin_y, least_box_side);
    g.ymax = 1.6 * top > 0.0 ? 1.6 * top : 1.0;

    draw_grid(g);
    quorin::canvas_stroke_rounded_rect(box_left, box_top, g.pw, g.ph, box_colour, 1.0, 0.0);
    draw_titles(g);
    if (!s.below && !s.above)
        draw_fos_marker(g, s.fos);

    if (points.size() >= 4) {
        Array<double> curve;
        for (int64_t k = 0; k + 1 < points.size(); k += 2) {
            curve.push(g.x_of(points.at(k)));
            curve.push(g.y_of(points.at(k + 1)));
        }
        quorin::canvas_save();
        quorin::canvas_clip_rect(box_left, box_top, g.pw, g.ph);
        quorin::canvas_begin_path();
        quorin::canvas_polyline(curve, false);
        quorin::canvas_stroke_path(curve_blue, 2.0, Array<double>{});
        quorin::canvas_restore();
    }

    for (int64_t k = 0; k + 1 < points.size(); k += 2) {
        const double f = points.at(k), d = points.at(k + 1);
        if (!(g.x0 <= f && f <= g.x1 && 0.0 <= d && d <= g.ymax))
            continue;
        quorin::canvas_fill_circle(g.x_of(f), g.y_of(d), 5.5, background_colour);
        quorin::canvas_fill_circle(g.x_of(f), g.y_of(d), 4.0, curve_blue);
    }

    // The failed runs stand in a row under the top of the box, whatever their
    // displacement: a run that did not come to rest has no settled one.
    for (int64_t k = 0; k < order.size(); ++k) {
        const int64_t i = order.at(k);
        if (s.settled.at(i))
            continue;
        const double xi = g.x_of(tried.at(i));
        quorin::canvas_line(xi - 4.0, box_top + 5.0, xi + 4.0, box_top + 13.0, failed_red, 2.0);
        quorin::canvas_line(xi - 4.0, box_top + 13.0, xi + 4.0, box_top + 5.0, failed_red, 2.0);
    }

    plain_text("\u25cf came to rest   \u00d7 failed"_s, box_left + g.pw, box_top - 8.0, 10.0,
               secondary_colour, Alignment::bottom_trailing);
}

quorin::CanvasDraw srf_plot_draw(const Results& results)
{
    return quorin::make_closure<void(double, double)>(
        [results](double w, double h) { paint_srf_plot(results, w, h); });
}

}  // namespace app
