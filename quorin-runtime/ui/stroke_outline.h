// quorin-runtime/ui/stroke_outline.h: a stroke turned into the area it covers,
// for a writer that can fill an area with a paint but can't stroke with it (the
// PDF export's gradient strokes: a shading is painted inside a clip, and PDF
// can't clip to a stroke).
//
// The outline is a union of small pieces: one quadrilateral per straight
// segment of the flattened path, one piece per join and per cap. Every piece
// turns the same way, so the union is the non-zero fill of the whole, without
// computing where pieces overlap. It is not the minimal outline a
// typesetter's stroker gives, but it covers exactly the stroke's area within
// the tolerance.
#pragma once

#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/path.h"
#include "quorin-runtime/ui/stroke_style.h"

namespace quorin {

constexpr long max_stroke_pieces = 1'000'000;
constexpr long max_stroke_points = 250'000;

// The stroke's area, to be filled with the non-zero rule, in the path's own
// units. Curves, round joins and round caps are flattened within `tolerance`
// of the exact curve. Dashes are applied when has_usable_dashes says the
// pattern is one; otherwise the stroke is solid. A width that is not above 0,
// or a path that doesn't begin with a move, gives an empty path; points that
// are not finite end the outline where they occur. A zero-length subpath is
// a dot with round caps, an axis-aligned square with square caps and nothing
// with butt caps.
//
// The outline is bounded, whatever the path and the pattern: once it holds
// `max_stroke_pieces` pieces or `max_points` points, once the dashes number
// max_stroke_pieces (a pattern far finer than its path), or once the flattened
// path holds `max_points` points, the rest of the path is left out. A piece is
// added whole or not at all, so the outline never holds more than `max_points`
// points; with max_points at or below 0 it is empty.
Path stroke_outline(const Path& path, const StrokeStyle& style, double tolerance,
                    long max_points = max_stroke_points);

// The tolerance in a path's own units that keeps its outline within
// `device_tolerance` of the exact curve once the path is mapped by t: the
// device tolerance over the most that t stretches a length (its linear part's
// larger singular value). The device tolerance itself when that stretch is not
// finite and above 0.
double tolerance_under(const Affine& t, double device_tolerance);

}  // namespace quorin
