// app/viewport/figure_framing.cpp: the fit and the grid of a picture of its own.
#include "app/viewport/figure_framing.h"

#include <cmath>

#include "app/viewport/contour_levels.h"
#include "app/viewport/fitting.h"
#include "app/viewport/picture_frame.h"
#include "app/viewport/picture_style.h"
#include "app/viewport/results_layer.h"
#include "app/viewport/ticks.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {
using quorin::Alignment;
using quorin::FontWeight;

namespace {

constexpr quorin::ThemeColour figure_grid_grey = rgba_colour(128, 128, 128, 0.1);

constexpr double tick_label_size = 10;  // the grid labels', as on the canvas
constexpr FontWeight tick_label_weight = FontWeight::regular;
constexpr double y_label_left = 5;    // px from the frame's left edge
constexpr double x_label_bottom = 4;  // px from the frame's bottom edge
constexpr double tick_label_gap = 6;  // px between a label and the model

constexpr double legend_gap = 8;        // px between the legend's panel and the model
constexpr double room_right = 12;       // px right of the model
constexpr double room_top = 16;         // px above it: the water's level marks, the circle's label
constexpr double room_loads = 64;       // px above it for load arrows and their labels
constexpr double first_left = 34;       // px left of it, until the y labels are measured
constexpr double min_figure_room = 50;  // px: the room for the model is never less
constexpr double min_figure_span = 1e-6;    // m: a flat model counts as this thick
constexpr int64_t min_labels = 4;           // labelled ticks on each axis, at the least
constexpr double min_spacing = 20;          // px: no step is made smaller than this
constexpr int max_reductions = 16;          // steps made smaller, at the most
constexpr int64_t max_figure_columns = 50;  // vertical lines, at the most, as nice_ticks gives
constexpr int64_t max_figure_rows = 200;    // horizontal lines, at the most, as on the canvas

// The round step next below `step`: 5 → 2, 2 → 1, 1 → 0.5 (times a power of ten).
double smaller_step(double step)
{
    const double p = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double q = step / p;
    return q > 4 ? 2 * p : q > 1.5 ? p : 0.5 * p;
}

double tick_label_height()
{
    return quorin::canvas_text_box("0"_s, tick_label_size, tick_label_weight).height;
}

// The canvas y of the grid's rows, from the bottom edge upwards, as the canvas
// draws them.
std::vector<double> row_positions(ViewTransform view, double step, std::vector<double>* values)
{
    std::vector<double> ys;
    const double h = view.height;
    const double bottom = view.centreY - (h - h / 2) / view.scale;
    const double top = view.centreY + (h / 2) / view.scale;
    double v = std::ceil(bottom / step - 1e-9) * step;
    for (int64_t rows = 0; v <= top && rows < max_figure_rows; ++rows) {
        ys.push_back(to_canvas(view, 0, v).y);
        if (values)
            values->push_back(v);
        v += step;
    }
    return ys;
}

quorin::Array<double> column_values(ViewTransform view, double step)
{
    const double w = view.width;
    return step_values(view.centreX - (w / 2) / view.scale, view.centreX + (w - w / 2) / view.scale,
                       step, max_figure_columns);
}

// The labels drawn for the step: those inside the frame, and of the x labels
// only those that keep 4 px clear of the one drawn before.
FigureTicks ticks_of_step(ViewTransform view, double step)
{
    FigureTicks t;
    t.step = step;
    t.decimals = step_decimals(step);
    double last_right = -INFINITY;
    for (const double v : column_values(view, step)) {
        const double x = to_canvas(view, v, 0).x;
        t.xs.push_back(x);
        quorin::Str text = grid_label(v, step, t.decimals);
        if (!x_label_inside(view, text, x))
            continue;
        const double half =
            quorin::canvas_measure_text(text, tick_label_size, tick_label_weight) / 2;
        if (x - half < last_right + 4)
            continue;
        last_right = x + half;
        t.x_labels.push_back({x, std::move(text)});
    }
    std::vector<double> values;
    t.ys = row_positions(view, step, &values);
    for (size_t i = 0; i < t.ys.size(); ++i) {
        quorin::Str text = grid_label(values[i], step, t.decimals);
        if (y_label_inside(view, text, t.ys[i]))
            t.y_labels.push_back({t.ys[i], std::move(text)});
    }
    return t;
}

struct Room {
    double left, top, right, bottom;  // px
};

// The scale that fits a span of sx × sy metres into the room; fmax takes the
// bound when the other operand is NaN, fmin the other factor.
double room_scale(const Room& room, double sx, double sy)
{
    const double w = std::fmax(room.right - room.left, min_figure_room);
    const double h = std::fmax(room.bottom - room.top, min_figure_room);
    return std::fmin(w / std::fmax(sx, min_figure_span), h / std::fmax(sy, min_figure_span));
}

ViewTransform fit_with_left_room(double width, double height, const FigureContent& content,
                                 double left)
{
    const quorin::Array<double>& e = content.extent;
    const double xmin = e.at(0), ymin = e.at(1), xmax = e.at(2), ymax = e.at(3);
    const double top = content.loads ? room_loads : room_top;
    const double bottom = height - (x_label_bottom + tick_label_height() + tick_label_gap);
    Room best{left, top, width - room_right, bottom};
    if (content.legend) {
        const LegendBox& l = *content.legend;
        const Room beside{left, top, l.x - legend_gap, bottom};
        const Room below{left, l.y + l.height + legend_gap + top, width - room_right, bottom};
        // Left of the legend unless the model shows larger below it.
        best = room_scale(below, xmax - xmin, ymax - ymin) >
                       room_scale(beside, xmax - xmin, ymax - ymin)
                   ? below
                   : beside;
    }
    const double s = room_scale(best, xmax - xmin, ymax - ymin);
    // The extent's middle at the room's middle: to_canvas(middle) = room middle.
    const double mx = (best.left + best.right) / 2, my = (best.top + best.bottom) / 2;
    return {width, height, s, (xmin + xmax) / 2 - (mx - width / 2) / s,
            (ymin + ymax) / 2 + (my - height / 2) / s};
}

}  // namespace

FigureContent figure_content(const Document& document,
                             const quorin::Array<geo::RegionPolygon>& polygons,
                             const PictureState& picture, const Results& results,
                             bool results_layer)
{
    FigureContent c;
    c.extent = model_extent(document, polygons);
    c.loads = !document.surcharges.empty() || !document.lineLoads.empty();
    if (!results_layer)
        return c;
    double* e = c.extent.mutable_data();

    // The results layer moves a node by at most share · L · moveScale times its
    // largest displacement component over maxMove, so by at most √2 of that.
    const geo::TrialRun& run =
        picture.atFailure ? results.stability.failure : results.stability.working;
    if (picture.deformed && results.hasFem && run.maxMove > 0) {
        const quorin::Array<double> box = geo::bounding_box(results.built.regions);
        const double size = std::fmax(box.at(2) - box.at(0), box.at(3) - box.at(1));
        const double pad = std::sqrt(2.0) * deformation_share * size * std::fabs(picture.moveScale);
        if (std::isfinite(pad)) {
            e[0] -= pad;
            e[1] -= pad;
            e[2] += pad;
            e[3] += pad;
        }
    }
    const geo::LemCircle& k = results.lem.circle;
    if (results.hasLem && picture.slipCircle && k.r > 0 && std::isfinite(k.xc) &&
        std::isfinite(k.yc)) {
        e[0] = std::fmin(e[0], k.xc);
        e[1] = std::fmin(e[1], k.yc);
        e[2] = std::fmax(e[2], k.xc);
        e[3] = std::fmax(e[3], k.yc);
    }

    // The bands, and so the legend, are drawn when there is a value for every
    // node (draw_results).
    const std::span<const double> values =
        result_field_values(results, picture.field, picture.atFailure);
    const int64_t nodes = std::min(results.mesh.x.size(), results.mesh.y.size());
    if (nodes > 0 && int64_t(values.size()) == nodes)
        c.legend = legend_box(contour_levels(values, picture.field),
                              result_field_title(picture.field), picture.width);
    return c;
}

ViewTransform fit_figure(double width, double height, const FigureContent& content)
{
    // The y labels' width depends on the scale: fit once, measure the labels the
    // grid of that view draws, and fit again when they need more room.
    ViewTransform view = fit_with_left_room(width, height, content, first_left);
    double widest = 0;
    for (const TickLabel& label : figure_ticks(view).y_labels)
        widest = std::fmax(
            widest, quorin::canvas_measure_text(label.text, tick_label_size, tick_label_weight));
    const double left = y_label_left + widest + tick_label_gap;
    if (left > first_left)
        view = fit_with_left_room(width, height, content, left);
    return view;
}

bool x_label_inside(ViewTransform view, const quorin::Str& text, double x)
{
    const double half = quorin::canvas_measure_text(text, tick_label_size, tick_label_weight) / 2;
    return x - half >= 0 && x + half <= view.width;
}

bool y_label_inside(ViewTransform view, const quorin::Str& text, double y)
{
    const quorin::Size box = quorin::canvas_text_box(text, tick_label_size, tick_label_weight);
    const double x_row_top = view.height - x_label_bottom - tick_label_height();
    return y - 2 - box.height >= 0 && y - 2 <= x_row_top && y_label_left + box.width <= view.width;
}

FigureTicks figure_ticks(ViewTransform view)
{
    double step = grid_steps(view.width, view.scale).step;
    FigureTicks t = ticks_of_step(view, step);
    for (int i = 0; i < max_reductions; ++i) {
        if (int64_t(std::min(t.x_labels.size(), t.y_labels.size())) >= min_labels)
            break;
        const double next = smaller_step(step);
        if (!(next * view.scale >= min_spacing))  // also a NaN step or scale
            break;
        step = next;
        t = ticks_of_step(view, step);
    }
    return t;
}

void draw_figure_grid(ViewTransform view)
{
    const FigureTicks t = figure_ticks(view);
    for (const double x : t.xs)
        quorin::canvas_line(x, 0, x, view.height, figure_grid_grey, 1);
    for (const double y : t.ys)
        quorin::canvas_line(0, y, view.width, y, figure_grid_grey, 1);
    for (const TickLabel& label : t.x_labels)
        draw_plain_text(label.text, label.at, view.height - x_label_bottom, tick_label_size,
                        theme_secondary, tick_label_weight, Alignment::bottom);
    for (const TickLabel& label : t.y_labels)
        draw_plain_text(label.text, y_label_left, label.at - 2, tick_label_size, theme_secondary,
                        tick_label_weight, Alignment::bottom_leading);
}

quorin::Array<double> step_values(double a, double b, double step, int64_t limit)
{
    quorin::Array<double> values;
    if (!(b >= a) || !(step > 0))
        return values;
    double v = std::ceil(a / step - 1e-9) * step;
    while (v <= b + 1e-9 * step && values.size() < limit) {
        values.push(v);
        v += step;
    }
    return values;
}

}  // namespace app
