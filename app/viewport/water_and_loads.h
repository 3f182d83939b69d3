// app/viewport/water_and_loads.h: the drawers of water lines, of the loads that
// stand on the ground, and of one arrow, which the model layer and the results
// layer share. They draw on the canvas being recorded, in canvas pixels after
// the view transform; marks, arrows and label offsets are pixel sizes that do not
// change with the zoom. They keep no state and report nothing: an item whose
// texts are not numbers, or that has no ground under it, is left out.
#pragma once

#include "app/doc/document.h"
#include "app/viewport/view_transform.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/ui/theme.h"

namespace app {

// A water line through the world points of `points` (x and y alternating; an odd
// last number is ignored); nothing for fewer than two points. Plain form: solid
// water blue, 2 px, with a downward mark 12 px wide over the middle of the
// segments ending at points ⌊K/4⌋ and ⌊3K/4⌋ of the K points (each only when it
// ends a segment), so a line of two or three points gets one mark. With `before`
// the faint form of the water before a rapid drawdown: 60 % opaque, 1.5 px,
// dashed 7 on 4 off, no marks.
void draw_water_line(ViewTransform view, const quorin::Array<double>& points, bool before);

// The document's surcharges, then its line loads, each in list order, standing on
// the ground surface (the top of the highest ground at their x, found in
// `polygons`, the document's region polygons).
//
// A surcharge (x1 below x2) gets downward arrows 28 px long about 22 px apart,
// at least three and at most 1002 positions however wide it is on the canvas, an
// arrow only where there is ground; the tails of two or more are joined by a line
// with the pressure's label over it, "q1 kPa" or "q1 to q2 kPa" as typed (a
// blank q2 is q1's text; the texts are compared, not the numbers).
//
// A line load (down and right in kN/m, a text that is no number counting as 0)
// gets an arrow 44 px long along its direction whose tip stands 2 px short of
// the ground, and its magnitude to one decimal and " kN/m" beyond the tail.
void draw_loads(ViewTransform view, const Document& document,
                const quorin::Array<geo::RegionPolygon>& polygons);

// An arrow from the tail (x1, y1) to the tip (x2, y2), canvas pixels: the shaft
// of the given width, and a filled head 0.6 of the length long but no longer than
// `head_limit` (a NaN limit sets none), its half-width 0.45 of its length.
// Nothing for an arrow shorter than 0.5 px, or of no defined length.
void arrow_shape(double x1, double y1, double x2, double y2, const quorin::ThemeColour& colour,
                 double width, double head_limit);

// The head of arrow_shape's arrow: its tip, then the two ends of its base;
// nothing (`drawn` false) where arrow_shape draws nothing. For a drawer of many
// arrows of one colour, which strokes their shafts and fills their heads in one
// path each.
struct ArrowHead {
    bool drawn = false;
    double points[6] = {};
};
ArrowHead arrow_head(double x1, double y1, double x2, double y2, double head_limit);

}  // namespace app
