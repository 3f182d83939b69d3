// geo/geometry/polygon.h: polygons of the ground as flat coordinate lists
// [x0, y0, x1, y1, ...], closed implicitly (the last point joins the first, which
// is not repeated). An odd trailing number is ignored everywhere. These functions
// know nothing of soils beyond the index a RegionPolygon carries.
#pragma once
#include <cstdint>
#include <vector>

#include "quorin-runtime/lib/array.h"

namespace geo {

// One region of the ground in numeric form.
struct RegionPolygon {
    quorin::Array<double> pts;  // outline as a coordinate list, m
    int64_t soil = 0;           // index into the soil list of the document or model
    double size = 0.0;          // the region's own element size, m; 0 when it gives none
    friend bool operator==(const RegionPolygon&, const RegionPolygon&) = default;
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

// The polygons' sides sorted into horizontal bands, for asking many points of
// the same polygons: a point's test walks only the sides of its band, and the
// answers are exactly those of point_in_polygon and region_at (the crossing
// test is the same, and only sides whose heights span the point's can flip it).
// A polygon of fewer than two points, with no height, or with a coordinate that
// is not finite is not banded: its points are tested side by side.
struct PolygonBands {
    bool banded = false;
    double ymin = 0, ymax = 0;   // a point outside [ymin, ymax) lies outside
    double height = 0;           // of one band, from ymin
    std::vector<int64_t> start;  // per band, where its sides begin in `side`; one more at the end
    std::vector<int64_t> side;   // side k runs from point k − 1 (the last for k = 0) to point k
};
struct RegionLocator {
    quorin::Array<RegionPolygon> polys;
    std::vector<PolygonBands> bands;  // one per polygon
};

RegionLocator region_locator(const quorin::Array<RegionPolygon>& polys);

// point_in_polygon of the locator's polygon `i` (which must exist) at (x, y).
bool region_holds(const RegionLocator& loc, int64_t i, double x, double y);

// region_at of the locator's polygons at (x, y).
int64_t locate_region(const RegionLocator& loc, double x, double y);

}  // namespace geo
