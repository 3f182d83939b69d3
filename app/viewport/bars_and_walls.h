// app/viewport/bars_and_walls.h: the drawers of the reinforcement and the sheet
// pile walls, which the model layer and the results layer share. They draw on
// the canvas being recorded, in canvas pixels after the view transform; they keep
// no state and report nothing: a bar or wall whose geometry is not numbers is
// left out.
#pragma once
#include <cstdint>

#include "app/doc/document.h"
#include "app/viewport/view_transform.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/array.h"

namespace app {

// Every bar in list order, along bar_line (which points it into the ground of
// `polygons`, the document's region polygons). A nail or a geogrid is one solid
// line; an anchor's free length (its `free`, 0 when no number, held to its
// length) is dashed from the head and the bonded rest solid. The bar whose id is
// `selected` is drawn thicker; 0 selects none. A plate, of any kind of bar, is a
// 10 px line square to the bar across its head. The bar at position i gets the
// label of tensions[i] in kN/m over its middle when the list reaches it and the
// tension is above 0 ("–" for an infinite one); NaN gets none.
void draw_reinforcement(ViewTransform view, const Document& document,
                        const quorin::Array<geo::RegionPolygon>& polygons, int64_t selected,
                        const quorin::Array<double>& tensions);

// Every sheet pile wall in list order, from its top to its toe (wall_line: a
// blank toeX makes it vertical). The wall whose id is `selected` is drawn
// thicker with a light core; 0 selects none.
void draw_walls(ViewTransform view, const Document& document, int64_t selected);

}  // namespace app
