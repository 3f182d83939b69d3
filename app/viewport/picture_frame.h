// app/viewport/picture_frame.h: the picture as the main window shows it: the
// grid of metre lines with their labels under exactly one of the two layers
// (the model, or the last run's results), and on the live canvas the readout of
// the pointer's coordinates in its top-left corner.
//
// A paint changes no state: while a fit is requested every paint draws the
// fitted view of its own size and model, and only navigation stores a view
// (fitting.h). So a picture export or a report figure drawn from a copy of the
// PictureState with a fit pending is fitted the same way as the canvas.
#pragma once
#include <cstdint>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/state/picture_state.h"
#include "app/viewport/figure_framing.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/canvas/canvas.h"

namespace app {

// The grid's steps across a canvas `width` px wide at `scale` px/m: `count`, about
// one per 90 px truncated, never below 4 (a NaN width gives 4); the round step in
// metres for that many across (NaN when the width or scale gives none); the
// decimals that tell its labels apart, 0 to 6.
struct GridSteps {
    double count = 4;
    double step = 0;  // m
    int64_t decimals = 0;
};
GridSteps grid_steps(double width, double scale);

// The label of grid value `v`: format_float with `decimals`, a residue of
// accumulated steps within step·1e-6 of 0 written as 0.
quorin::Str grid_label(double v, double step, int64_t decimals);

// Draws one whole picture onto the canvas being recorded, on whatever lies under
// it (no background): the view of fit_transform over the model's extent, the grid,
// then the results layer when `sideTab` is the Results side, `resultsCurrent` is
// set, the results carry no problem and their mesh has a node; otherwise the
// model layer, with its editing aids only beside the model panel (`sideTab` 0).
// `polygons` are region_polygons of the document, made once per rebuild.
// A figure (`framing`, figure_framing.h) is fitted and gridded as a picture of
// its own; the canvas as described here.
void draw_picture(const Document& document, const quorin::Array<geo::RegionPolygon>& polygons,
                  const PictureState& picture, uint32_t sideTab, const Results& results,
                  bool resultsCurrent, PictureFraming framing = PictureFraming::canvas);

// The two parts of draw_picture, for the main window, which keeps the first as
// a cached drawing and draws the second over it as the pointer moves: the grid
// and the layer without the aids that follow the pointer, and over them those
// aids (when the model layer is shown) and, while the pointer is inside the
// canvas, the readout of its coordinates (see paint_picture_canvas).
void draw_picture_under_pointer(const Document& document,
                                const quorin::Array<geo::RegionPolygon>& polygons,
                                const PictureState& picture, uint32_t sideTab,
                                const Results& results, bool resultsCurrent);
void draw_pointer_overlay(const Document& document,
                          const quorin::Array<geo::RegionPolygon>& polygons,
                          const PictureState& picture, uint32_t sideTab, const Results& results,
                          bool resultsCurrent);

// The key under which the main window keeps draw_picture_under_pointer's
// drawing: it changes whenever anything that drawing reads may have changed (the
// document, the PictureState but for what follows the pointer, the side tab,
// whether the results are current, the results), and stays while none did; the
// canvas size and the theme the canvas's cache compares itself. It is a count
// kept by the thread, raised when the arguments differ from the last call's:
// documents and picture states by value, results by the identity of the lists
// the picture draws from and the value of its numbers. A run's results replace
// the last ones whole and are never edited in place; the last ones are held
// here, so no later run's list can take the address of one compared.
uint64_t picture_cache_key(const Document& document, const PictureState& picture, uint32_t sideTab,
                           const Results& results, bool resultsCurrent);

// What the picture canvas's draw closure reads. The two values are computed on
// each rebuild; the places answer the caller's fields at paint time, so a paint
// sees the document, view, side tab and results as they are then.
struct PictureCanvasEnv {
    bool resultsCurrent = false;
    quorin::Array<geo::RegionPolygon> polygons;
    quorin::Closure<Document&()> document;
    quorin::Closure<PictureState&()> picture;
    quorin::Closure<uint32_t&()> sideTab;
    quorin::Closure<Results&()> results;
};

// The picture canvas's paint: draw_picture with the environment's values, then,
// while the pointer is inside the canvas, the readout "x X   y Y m" (two
// decimals; three and "  (snapped)" after it when the position snapped; "–" for
// a coordinate that is not finite) on a rounded box at (34, 8). The canvas size
// comes from the PictureState, which the canvas's size handler keeps; the width
// and height the canvas passes are not used.
void paint_picture_canvas(const PictureCanvasEnv& env, double width, double height);

// The draw closure of the picture canvas over `env`.
quorin::CanvasDraw picture_canvas_draw(PictureCanvasEnv env);

// The draw closures of the main window's two canvases over `env`, one over the
// other: the picture without what follows the pointer (cached), and what does.
quorin::CanvasDraw picture_under_pointer_draw(PictureCanvasEnv env);
quorin::CanvasDraw pointer_overlay_draw(PictureCanvasEnv env);

}  // namespace app
