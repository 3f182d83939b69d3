// app/doc/shapes.h: the document's items as geometry: the regions as polygons, a
// wall or a bar as a line, the automatic element size, and the nearest point of
// the ground's outline. These serve drawing, hit tests and lookups; the validation
// builds its own polygons with its own checks and sizes.
#pragma once
#include "app/doc/document.h"
#include "app/doc/points.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/array.h"

namespace app {

// The drawable regions in document order: a region with a corner that is not a
// number, or with fewer than three corners, is left out. `soil` is the index of the
// first soil whose id is the region's soil id, 0 when none has it; `size` is 0.
quorin::Array<geo::RegionPolygon> region_polygons(const Document& doc);

// [x, top, toeX, toe] of a wall; a blank toeX (white space only) makes it vertical.
// Not ok when x, top, toe or a non-blank toeX is not a number.
ReadCoords wall_line(const Wall& wall);

// [x1, y1, x2, y2] of a bar: from its head, `length` metres at `angle` degrees below
// the horizontal. Side right runs to +x, left to −x; automatic probes the ground a
// little way along both directions and runs into it; when both probes are in the
// ground it runs towards the farther side of the ground's bounding box (a tie goes
// left). Not ok when x, y, angle or length is not a number, or length ≤ 0.
ReadCoords bar_line(const Bar& bar, const quorin::Array<geo::RegionPolygon>& polys);

// The side h for which 1000 equilateral triangles (0.433 h² each) cover the
// regions' total area, to two significant digits; 1 when there is no area.
double auto_element_size(const quorin::Array<geo::RegionPolygon>& polys);

struct BoundaryPoint {
    double x = 0.0, y = 0.0;
    double distance = 0.0;
};

// The nearest point to (x, y) on any side of any polygon, the first side found
// among equals; (x, y) at distance 1e30 when there is no side. A polygon of one
// point has one side of zero length.
BoundaryPoint nearest_boundary_point(const quorin::Array<geo::RegionPolygon>& polys, double x,
                                     double y);

}  // namespace app
