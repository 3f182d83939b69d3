// app/viewport/contour_bands.h: a nodal result field painted over the mesh as
// filled bands between the levels of contour_levels, one path per band, from
// the lowest band to the highest.
//
// Each six-node element is cut into four straight sub-triangles, (0, 3, 5),
// (3, 1, 4), (5, 4, 2) and (3, 4, 5), in which the field is taken as linear; a
// sub-triangle goes into a band whole, not at all, or clipped at the band's
// limits. A value equal to a limit belongs to both bands that meet there, and the
// upper band, painted later, shows.
//
// Each band is filled once and then stroked 0.6 px wide in its own colour, which
// hides the antialiasing seam where two bands meet. The usual drawing merges a
// band's pieces into whole outlines first: where two pieces of the band share
// an edge the edge cancels, and what is left, walked into closed loops, is
// filled as one path. Its stroke need only cover the band's limits, where the
// band meets its neighbours: an edge inside a band would be drawn in the band's
// colour over its own fill, and along the mesh's outer edge the results layer
// draws the boundary line over the bands. Two bands share every point of the
// line between them exactly, so the loops are handed to the canvas unthinned.
// The literal drawing, kept for comparison in the tests and the benchmark,
// adds every sub-triangle on its own and strokes every polygon: it paints the
// same picture at many times the cost on a large mesh, and it is also what a
// mesh gets whose mid-side nodes don't each lie on one side only (see the
// source), where pieces can't be matched by their vertices.
//
// The canvas thins a polyline, dropping a point within a quarter pixel of the
// last one kept, and a crossing next to a node just beyond a limit is such a
// point. The literal drawing therefore starts each figure where thinning drops
// the fewest of its points.
#pragma once
#include <cstdint>
#include <span>

#include "app/viewport/contour_levels.h"
#include "quorin-runtime/lib/array.h"

namespace app {

// One step of Sutherland–Hodgman clipping of the closed polygon `polygon`, a
// flat list of (x, y, value) triples, to value ≥ level (`keep_above`) or value ≤
// level. A vertex is inside when its value is on the kept side, equality
// included and a NaN value never; an inside vertex is kept, and where a vertex P
// and the next Q (the first after the last) lie on different sides the crossing
// (xp + t·(xq − xp), yp + t·(yq − yp), level) with t = (level − vp)/(vq − vp)
// follows it. A crossing towards a NaN value has NaN coordinates. A trailing
// partial triple is ignored; fewer than three numbers give an empty list.
quorin::Array<double> clip_polygon_at_level(const quorin::Array<double>& polygon, double level,
                                            bool keep_above);

enum class BandDrawing {
    fast,     // each band's pieces merged into outlines, only its limits stroked
    literal,  // every sub-triangle on its own, every polygon stroked
};

// Paints the bands of `levels` on the canvas being recorded: `values` one per
// node, `x` and `y` each node's canvas position, `tri` six node numbers per
// element (corners 0, 1, 2, then the mid-side nodes of sides 0–1, 1–2, 2–0), of
// which the first `elements` elements are drawn (no more than `tri` holds). A
// band with at least one polygon is filled (non-zero) in
// contour_colour((k + 0.5)/n, levels.diverging) and stroked 0.6 px wide, solid,
// in the same colour; a band records at most one fill and one stroke.
//
// Draws nothing and answers false unless there is a value for every node and at
// least one node (the legend goes with the bands). An element that names a node
// outside the lists is left out. A NaN value lies outside every band: a
// sub-triangle holding one is always clipped, which drops that corner, and the
// crossings towards it, having no position, are left out of its figure.
bool draw_contour_bands(std::span<const double> values, std::span<const double> x,
                        std::span<const double> y, std::span<const int64_t> tri, int64_t elements,
                        const ContourLevels& levels, BandDrawing drawing = BandDrawing::fast);

}  // namespace app
