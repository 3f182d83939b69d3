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

#include "quorin-runtime/ui/path.h"
#include "quorin-runtime/ui/stroke_style.h"

namespace quorin {

// The stroke's area, to be filled with the non-zero rule, in the path's own
// units. Curves, round joins and round caps are flattened within `tolerance`
// of the exact curve. Dashes are applied when has_usable_dashes says the
// pattern is one; otherwise the stroke is solid. A width that is not above 0,
// or a path that doesn't begin with a move, gives an empty path; points that
// are not finite end the outline where they occur. A zero-length subpath is
// a dot with round caps, an axis-aligned square with square caps and nothing
// with butt caps.
//
// The outline is bounded: once it holds `max_stroke_pieces` pieces (a dash
// pattern far finer than its path), the rest of the path is left out.
Path stroke_outline(const Path& path, const StrokeStyle& style, double tolerance);

constexpr long max_stroke_pieces = 1'000'000;

}  // namespace quorin
