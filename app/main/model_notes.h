// app/main/model_notes.h: two texts the main window works out from the document
// on every rebuild: the model summary of the status bar and the note on the
// element size that the model panel shows. Both read the document as typed and
// never fail: a text that is not a number only changes what they say.
#pragma once
#include "app/doc/document.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// "N region(s) · N soil(s)", then " · " and "water table", "seepage" or "ru" by
// the water mode, " · rapid drawdown" with a drawdown under a water table or
// seepage, and " · N reinforcement" when there are bars. Walls, loads and the
// water table's points are not counted.
quorin::Str model_summary(const Document& doc);

// The note on the element size b: the document's size, or the automatic size of
// `polygons` when it is blank; a size that is not a number counts as 0.
// - b not above 0: "The element size must be a number above zero.";
// - grading off and no region with a size of its own: "Elements B m across: about
//   N of them.", N being ten times the nearest integer (halves away from zero) to
//   A / (0.433 b²) / 10, A the summed absolute area of the polygons; a count too
//   large for a 64-bit integer (or infinite) reads "far too many of them; use
//   larger elements." instead;
// - otherwise "Elements B m across where no other size applies."
// B is b with at most 3 decimals. `polygons` are region_polygons of `doc`.
quorin::Str element_size_note(const Document& doc,
                              const quorin::Array<geo::RegionPolygon>& polygons);

}  // namespace app
