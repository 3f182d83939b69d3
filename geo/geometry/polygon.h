// geo/geometry/polygon.h: polygons of the ground as flat coordinate lists
// [x0, y0, x1, y1, ...], closed implicitly (the last point joins the first, which
// is not repeated). An odd trailing number is ignored everywhere. These functions
// know nothing of soils beyond the index a RegionPolygon carries.
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/array.h"

namespace geo {

// One region of the ground in numeric form.
struct RegionPolygon {
    quorin::Array<double> pts;  // outline as a coordinate list, m
    int64_t soil = 0;           // index into the soil list of the document or model
    double size = 0.0;          // the region's own element size, m; 0 when it gives none
};

// True when (x, y) lies inside the polygon, by the parity of the sides that a ray
// towards +x crosses. Fewer than two points contain nothing; a point exactly on a
// side falls on whichever side the arithmetic gives.
bool point_in_polygon(const quorin::Array<double>& pts, double x, double y);

// The shoelace area, positive when the points run counter-clockwise; 0 for fewer
// than two points.
double signed_area(const quorin::Array<double>& pts);

// [xmin, ymin, xmax, ymax] over every point of every polygon; [0, 0, 1, 1] when
// there is no point at all. The first point met sets the box; after it, minimum
// and maximum skip a NaN operand, so a NaN lasts only until a number replaces it.
quorin::Array<double> bounding_box(const quorin::Array<RegionPolygon>& polys);

// The index of the first polygon, in list order, that contains (x, y); -1 when
// none does. Overlaps are resolved by list order alone.
int64_t region_at(const quorin::Array<RegionPolygon>& polys, double x, double y);

}  // namespace geo
