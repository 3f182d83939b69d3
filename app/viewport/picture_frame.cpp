// app/viewport/picture_frame.cpp: the grid, the choice of layer and the readout.
#include "app/viewport/picture_frame.h"

#include <cmath>
#include <utility>

#include "app/state/app_state.h"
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
using quorin::Alignment;
using quorin::FontWeight;

namespace {

constexpr quorin::ThemeColour grid_grey = rgba_colour(128, 128, 128, 0.1);
constexpr quorin::ThemeColour theme_separator = quorin::entry_colour(quorin::ThemeEntry::separator);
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
        draw_plain_text(grid_label(t, s, d), x, h - 4, grid_label_size, theme_secondary,
                        FontWeight::regular, Alignment::bottom);
    }

    // From the bottom edge upwards; the top bound has no tolerance.
    const double bottom = view.centreY - (h - h / 2) / view.scale;
    const double top = view.centreY + (h / 2) / view.scale;
    double v = std::ceil(bottom / s - 1e-9) * s;
    for (int64_t rows = 0; v <= top && rows < max_rows; ++rows) {
        const double y = to_canvas(view, 0, v).y;
        quorin::canvas_line(0, y, w, y, grid_grey, 1);
        draw_plain_text(grid_label(v, s, d), 5, y - 2, grid_label_size, theme_secondary,
                        FontWeight::regular, Alignment::bottom_leading);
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
    const double w = quorin::canvas_measure_text(text, 12, FontWeight::medium);
    quorin::canvas_fill_rounded_rect(34, 8, w + 16, 22, theme_background, 6);
    quorin::canvas_stroke_rounded_rect(34, 8, w + 16, 22, theme_separator, 1, 6);
    draw_plain_text(text, 42, 19, 12, theme_text, FontWeight::medium, Alignment::leading);
}

// The results layer is drawn for current results of the Results side that have
// no problem and a mesh with a node; otherwise the model layer.
bool shows_results(uint32_t sideTab, const Results& results, bool resultsCurrent)
{
    return sideTab == SideTab::results && resultsCurrent && results.problem.empty() &&
           geo::node_count(results.mesh) >= 1;
}

// ---- The key of the kept picture ----

// The state with what follows the pointer, and what the picture never draws
// (the snap settings, the drag), set to their first values: two states that
// differ only there draw the same picture under the pointer's aids.
PictureState still_state(const PictureState& p)
{
    PictureState s = p;
    const PictureState first;
    s.drawing = first.drawing;
    s.picked = first.picked;
    s.hoverX = first.hoverX;
    s.hoverY = first.hoverY;
    s.hovering = first.hovering;
    s.pointerX = first.pointerX;
    s.pointerY = first.pointerY;
    s.pointerInside = first.pointerInside;
    s.snapStep = first.snapStep;
    s.snapOn = first.snapOn;
    s.snapKind = first.snapKind;
    s.snapX = first.snapX;
    s.snapY = first.snapY;
    s.drag = first.drag;
    s.selected = first.selected;
    s.dragDistance = first.dragDistance;
    return s;
}

template <class T> bool same_list(const quorin::Array<T>& a, const quorin::Array<T>& b)
{
    return a.data() == b.data() && a.size() == b.size();
}

// Equal, or both not a number.
bool same_number(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool same_fields(const geo::FieldSet& a, const geo::FieldSet& b)
{
    return same_list(a.move, b.move) && same_list(a.strain, b.strain) && same_list(a.sx, b.sx) &&
           same_list(a.sy, b.sy) && same_list(a.txy, b.txy) && same_list(a.mean, b.mean) &&
           same_list(a.dev, b.dev);
}

bool same_trial(const geo::TrialRun& a, const geo::TrialRun& b)
{
    return same_list(a.u, b.u) && same_list(a.yielding, b.yielding) &&
           same_list(a.wallForce, b.wallForce) && same_number(a.maxMove, b.maxMove);
}

// The results the picture draws from are the same: the lists draw_results
// reads, by identity, and the numbers and flags it reads, by value.
bool same_picture_results(const Results& a, const Results& b)
{
    const geo::Mesh &ma = a.mesh, &mb = b.mesh;
    const geo::LemResult &la = a.lem, &lb = b.lem;
    return a.done == b.done && a.problem == b.problem && a.hasFem == b.hasFem &&
           a.hasLem == b.hasLem && same_list(ma.x, mb.x) && same_list(ma.y, mb.y) &&
           same_list(ma.tri, mb.tri) && same_list(ma.soil, mb.soil) &&
           same_list(ma.edges, mb.edges) && same_list(ma.wallNodes, mb.wallNodes) &&
           same_list(a.built.soils, b.built.soils) && same_list(a.built.regions, b.built.regions) &&
           a.built.drawdown == b.built.drawdown && same_list(a.pore.node, b.pore.node) &&
           same_list(a.pore.head, b.pore.head) && same_list(a.pore.table, b.pore.table) &&
           same_list(a.pore.pond, b.pore.pond) &&
           same_trial(a.stability.working, b.stability.working) &&
           same_trial(a.stability.failure, b.stability.failure) &&
           same_fields(a.working, b.working) && same_fields(a.failure, b.failure) &&
           same_list(a.barWorking, b.barWorking) && same_list(a.barFailure, b.barFailure) &&
           same_list(la.slices, lb.slices) && same_list(la.barForce, lb.barForce) &&
           same_number(la.bishop, lb.bishop) && same_number(la.circle.xc, lb.circle.xc) &&
           same_number(la.circle.yc, lb.circle.yc) && same_number(la.circle.r, lb.circle.r) &&
           same_number(la.circle.xa, lb.circle.xa) && same_number(la.circle.xb, lb.circle.xb);
}

// What the last key was made of.
struct PictureKeyMemo {
    uint64_t count = 0;
    Document document;
    PictureState picture;
    uint32_t sideTab = SideTab::model;
    Results results;
    bool resultsCurrent = false;
};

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
    if (framing == PictureFraming::figure) {
        const bool results_layer = shows_results(sideTab, results, resultsCurrent);
        const ViewTransform view =
            picture.fitRequested
                ? fit_figure(picture.width, picture.height,
                             figure_content(document, polygons, picture, results, results_layer))
                : fit_transform(picture, model_extent(document, polygons));
        draw_figure_grid(view);
        if (results_layer)
            draw_results(view, document, results, picture);
        else
            draw_model(view, document, polygons, picture, sideTab == SideTab::model);
        return;
    }
    draw_picture_under_pointer(document, polygons, picture, sideTab, results, resultsCurrent);
    if (!shows_results(sideTab, results, resultsCurrent))
        draw_pointer_aids(fit_transform(picture, model_extent(document, polygons)), picture,
                          sideTab == SideTab::model);
}

void draw_picture_under_pointer(const Document& document,
                                const quorin::Array<geo::RegionPolygon>& polygons,
                                const PictureState& picture, uint32_t sideTab,
                                const Results& results, bool resultsCurrent)
{
    const ViewTransform view = fit_transform(picture, model_extent(document, polygons));
    draw_grid(view);
    if (shows_results(sideTab, results, resultsCurrent))
        draw_results(view, document, results, picture);
    else
        draw_model_under_pointer(view, document, polygons, picture, sideTab == SideTab::model);
}

void draw_pointer_overlay(const Document& document,
                          const quorin::Array<geo::RegionPolygon>& polygons,
                          const PictureState& picture, uint32_t sideTab, const Results& results,
                          bool resultsCurrent)
{
    if (!shows_results(sideTab, results, resultsCurrent))
        draw_pointer_aids(fit_transform(picture, model_extent(document, polygons)), picture,
                          sideTab == SideTab::model);
    if (picture.pointerInside)
        draw_readout(picture);
}

uint64_t picture_cache_key(const Document& document, const PictureState& picture, uint32_t sideTab,
                           const Results& results, bool resultsCurrent)
{
    thread_local PictureKeyMemo memo;
    const PictureState still = still_state(picture);
    if (memo.count == 0 || memo.sideTab != sideTab || memo.resultsCurrent != resultsCurrent ||
        !(memo.picture == still) || !same_picture_results(memo.results, results) ||
        !(memo.document == document)) {
        ++memo.count;
        memo.document = document;
        memo.picture = still;
        memo.sideTab = sideTab;
        memo.results = results;
        memo.resultsCurrent = resultsCurrent;
    }
    return memo.count;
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

quorin::CanvasDraw picture_under_pointer_draw(PictureCanvasEnv env)
{
    return quorin::make_closure<void(double, double)>([env = std::move(env)](double, double) {
        draw_picture_under_pointer(env.document(), env.polygons, env.picture(), env.sideTab(),
                                   env.results(), env.resultsCurrent);
    });
}

quorin::CanvasDraw pointer_overlay_draw(PictureCanvasEnv env)
{
    return quorin::make_closure<void(double, double)>([env = std::move(env)](double, double) {
        draw_pointer_overlay(env.document(), env.polygons, env.picture(), env.sideTab(),
                             env.results(), env.resultsCurrent);
    });
}

}  // namespace app
