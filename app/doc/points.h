// app/doc/points.h: the document's lists of points as flat coordinate lists
// [x0, y0, x1, y1, ...] and back.
#pragma once
#include "app/doc/document.h"
#include "quorin-runtime/lib/array.h"

namespace app {

// A coordinate list read from texts; `coords` means nothing when not ok.
struct ReadCoords {
    bool ok = false;
    quorin::Array<double> coords;
};

// The coordinates of the points whose x and y both read as numbers, in order; a
// point with either text not a number is left out and the next follows it.
quorin::Array<double> parse_points(const quorin::Array<Point>& points);

// All the region's corners as coordinates, in order; not ok as soon as one
// corner's x or y is not a number. A region without corners gives an ok, empty list.
ReadCoords region_coords(const Region& region);

// One Point per pair of values, each written to 4 decimals by format_number; an
// odd last value is ignored.
quorin::Array<Point> coords_to_points(const quorin::Array<double>& coords);

}  // namespace app
