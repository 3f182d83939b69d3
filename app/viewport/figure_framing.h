// app/viewport/figure_framing.h: how a picture that stands on its own, a report
// figure or an exported picture, is framed. Nobody can zoom or pan such a
// picture, and it may be a fraction of the canvas's size, so its frame differs
// from the live canvas's (fitting.h, picture_frame.h) in three ways:
//
//   - a fitted figure places the model in the part of the frame that the
//     legend leaves free, left of it or below it, whichever shows the model
//     larger, with room kept for the tick labels at the left and the bottom, for
//     loads above the ground, and for the slip circle's centre and its label;
//   - a tick label is drawn only where its whole box lies inside the frame, a
//     y label also clear of the row of x labels;
//   - the grid's step is the canvas's, made smaller by the same round steps
//     (5, 2, 1, 0.5, …) until each axis has at least four labelled ticks.
//
// The live canvas keeps its own frame: these apply only where a caller asks
// for PictureFraming::figure.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/state/picture_state.h"
#include "app/viewport/contour_legend.h"
#include "app/viewport/view_transform.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace app {

enum class PictureFraming {
    canvas,  // the live canvas
    figure,  // a picture of its own: a report figure, an exported picture
};

// What the figure's fit needs to know of the picture beyond its size.
struct FigureContent {
    quorin::Array<double> extent;     // the box to show, [xmin, ymin, xmax, ymax], m
    std::optional<LegendBox> legend;  // the legend's panel, when one is drawn
    bool loads = false;               // surcharges or line loads stand above the ground
};

// The figure's content: the model's extent, grown by the largest movement the
// results layer draws when it draws the ground deformed and by the slip circle's
// centre when it draws the circle; the legend's panel when it paints a field in
// bands, for a picture `picture.width` px wide. `results_layer` says whether the
// picture shows the results layer.
FigureContent figure_content(const Document& document,
                             const quorin::Array<geo::RegionPolygon>& polygons,
                             const PictureState& picture, const Results& results,
                             bool results_layer);

// The view that fits the content's extent into the largest room the frame
// width × height offers: the whole frame, or with a legend the part left of it
// or the part below it (8 px clear of the panel), each less the room kept for
// the tick labels (the y labels' width as the fitted view draws them, the x
// labels' row), for loads (64 px above) or else the water's marks (16 px above),
// and 12 px at the right; never below 50 px a side. The extent's middle goes to
// the room's middle; a span below 1e-6 m counts as 1e-6 m.
ViewTransform fit_figure(double width, double height, const FigureContent& content);

// A tick label of a figure: where it stands across its axis (the canvas x of
// an x label's centre, the canvas y of a y label's line) and its text.
struct TickLabel {
    double at = 0;  // px
    quorin::Str text;
};

// The grid of a figure: the round step of the canvas rule, made smaller (5 → 2
// → 1 → 0.5, times a power of ten) while an axis has fewer than four labels, as
// long as the lines stay at least 20 px apart; the canvas x of each vertical
// line and y of each horizontal one (at most 50 and 200, as on the canvas); and
// the labels drawn, in the canvas's texts and decimals. A label is drawn only
// where x_label_inside or y_label_inside holds, and an x label only 4 px clear
// of the one before it.
struct FigureTicks {
    double step = 0;  // m
    int64_t decimals = 0;
    std::vector<double> xs, ys;  // px
    std::vector<TickLabel> x_labels, y_labels;
};
FigureTicks figure_ticks(ViewTransform view);

// Draws the grid of figure_ticks: the lines as the canvas draws them (1 px,
// rgba 128, 128, 128, 0.1), then the labels, size 10 in the secondary text
// colour: an x label centred on its line with its bottom 4 px above the frame's
// bottom, a y label with its bottom-left corner at (5, its line's y − 2).
void draw_figure_grid(ViewTransform view);

// Whether a tick label lies wholly inside the frame: an x label centred on `x`
// with its bottom 4 px above the frame's bottom; a y label with its bottom-left
// corner at (5, y − 2), its bottom no lower than the top of the x labels' row.
bool x_label_inside(ViewTransform view, const quorin::Str& text, double x);
bool y_label_inside(ViewTransform view, const quorin::Str& text, double y);

// The grid values of one axis, as nice_ticks counts them for a given step: the
// multiples of `step` from a to b (one within 1e-9·step below a or above b
// counting), each the previous plus the step, at most `limit` of them. Empty
// when b < a or the step is not above 0.
quorin::Array<double> step_values(double a, double b, double step, int64_t limit);

}  // namespace app
