// app/viewport/picture_frame.cpp: the grid, the choice of layer and the readout.
#include "app/viewport/picture_frame.h"

#include <cmath>
#include <utility>

#include "app/viewport/fitting.h"
#include "app/viewport/model_layer.h"
#include "app/viewport/picture_style.h"
#include "app/viewport/results_layer.h"
#include "app/viewport/ticks.h"
#include "app/viewport/view_transform.h"
#include "geo/mesh/mesh.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {

namespace {

constexpr quorin::ThemeColour grid_grey = rgba_colour(128, 128, 128, 0.1);
constexpr quorin::ThemeColour theme_separator{16, std::nullopt};
constexpr double grid_spacing = 90;  // px of canvas width per grid step, about
constexpr double min_steps = 4;      // steps across, at the least
constexpr int64_t max_rows = 200;    // horizontal lines, at the most
constexpr double grid_label_size = 10;
// Far beyond any canvas, and exact in a double and in an int64_t.
constexpr double max_steps = 1e15;

void draw_grid(ViewTransform view)
{
    const double w = view.width, h = view.height;
    const GridSteps grid = grid_steps(w, view.scale);
    const double s = grid.step;
    const int64_t d = grid.decimals;

    const quorin::Array<double> xs =
        nice_ticks(view.centreX - (w / 2) / view.scale, view.centreX + (w - w / 2) / view.scale,
                   int64_t(grid.count));
    for (const double t : xs) {
        const double x = to_canvas(view, t, 0).x;
        quorin::canvas_line(x, 0, x, h, grid_grey, 1);
        draw_plain_text(grid_label(t, s, d), x, h - 4, grid_label_size, theme_secondary, 0, 4);
    }

    // From the bottom edge upwards; the top bound has no tolerance.
    const double bottom = view.centreY - (h - h / 2) / view.scale;
    const double top = view.centreY + (h / 2) / view.scale;
    double v = std::ceil(bottom / s - 1e-9) * s;
    for (int64_t rows = 0; v <= top && rows < max_rows; ++rows) {
        const double y = to_canvas(view, 0, v).y;
        quorin::canvas_line(0, y, w, y, grid_grey, 1);
        draw_plain_text(grid_label(v, s, d), 5, y - 2, grid_label_size, theme_secondary, 0, 7);
        v += s;
    }
}

// "–" for a coordinate that is not finite.
quorin::Str coordinate_text(double v, int64_t decimals)
{
    return quorin::is_finite(v) ? quorin::format_float(v, decimals) : quorin::Str("\u2013");
}

void draw_readout(const PictureState& picture)
{
    const bool snapped = picture.snapKind > 0;
    const int64_t decimals = snapped ? 3 : 2;
    const quorin::Str text = quorin::str_interpolate({
        quorin::interp_str("x "_s),
        quorin::interp_str(coordinate_text(picture.pointerX, decimals)),
        quorin::interp_str("   y "_s),
        quorin::interp_str(coordinate_text(picture.pointerY, decimals)),
        quorin::interp_str(snapped ? " m  (snapped)"_s : " m"_s),
    });
    const double w = quorin::canvas_measure_text(text, 12, 1);
    quorin::canvas_fill_rounded_rect(34, 8, w + 16, 22, theme_background, 6);
    quorin::canvas_stroke_rounded_rect(34, 8, w + 16, 22, theme_separator, 1, 6);
    draw_plain_text(text, 42, 19, 12, theme_text, 1, 0);
}

}  // namespace

GridSteps grid_steps(double width, double scale)
{
    // !(n >= 4) also raises a NaN width; the bound keeps an absurd width from
    // overflowing the count that nice_ticks takes as an integer.
    double n = width / grid_spacing;
    if (!(n >= min_steps))
        n = min_steps;
    n = std::trunc(std::fmin(n, max_steps));
    const double s = nice_step((width / scale) / std::fmax(n, 1.0));
    // Held within 0 … 6 in floating point, so that a NaN or an infinite step
    // (a caller's copy can hold any scale) never reaches an integer conversion.
    return {n, s, step_decimals(s)};
}

quorin::Str grid_label(double v, double step, int64_t decimals)
{
    return quorin::format_float(std::fabs(v) < step * 1e-6 ? 0.0 : v, decimals);
}

void draw_picture(const Document& document, const quorin::Array<geo::RegionPolygon>& polygons,
                  const PictureState& picture, uint32_t sideTab, const Results& results,
                  bool resultsCurrent, PictureFraming framing)
{
    const bool results_layer = sideTab == 1 && resultsCurrent && results.problem.empty() &&
                               geo::node_count(results.mesh) >= 1;
    if (framing == PictureFraming::figure) {
        const ViewTransform view =
            picture.fitRequested
                ? fit_figure(picture.width, picture.height,
                             figure_content(document, polygons, picture, results, results_layer))
                : fit_transform(picture, model_extent(document, polygons));
        draw_figure_grid(view);
        if (results_layer)
            draw_results(view, document, results, picture);
        else
            draw_model(view, document, polygons, picture, sideTab == 0);
        return;
    }
    const ViewTransform view = fit_transform(picture, model_extent(document, polygons));
    draw_grid(view);
    if (results_layer)
        draw_results(view, document, results, picture);
    else
        draw_model(view, document, polygons, picture, sideTab == 0);
}

void paint_picture_canvas(const PictureCanvasEnv& env, double, double)
{
    const PictureState& picture = env.picture();
    draw_picture(env.document(), env.polygons, picture, env.sideTab(), env.results(),
                 env.resultsCurrent);
    if (picture.pointerInside)
        draw_readout(picture);
}

quorin::CanvasDraw picture_canvas_draw(PictureCanvasEnv env)
{
    return quorin::make_closure<void(double, double)>(
        [env = std::move(env)](double width, double height) {
            paint_picture_canvas(env, width, height);
        });
}

}  // namespace app
