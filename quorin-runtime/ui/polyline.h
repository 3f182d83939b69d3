// quorin-runtime/ui/polyline.h: how a long point list (contour lines, mesh
// edges, region outlines, chart lines) becomes path elements on its way into a
// canvas recording: mapped, cleaned of non-finite points, culled when it lies
// wholly well outside the drawing, clipped to a guard band around the drawing
// when some coordinate is extremely far out, and thinned so that points closer
// than a quarter pixel to the last one kept are skipped.
//
// Clipping only guards the renderer against huge coordinates: a shape within
// 100 000 px of the drawing is passed on whole and the renderer clips it.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/path.h"
#include "quorin-runtime/ui/point.h"

namespace quorin {

// An axis-aligned rectangle by its sides; a point on a side is inside.
struct Band {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

// Points closer than this to the last point kept, on both axes, are skipped.
constexpr double polyline_thinning_step = 0.25;  // px

// The guard band of a drawing: 1024 px around it on every side.
Band guard_band(double width, double height);

// The two point buffers that the canvas keeps between the polylines of one
// recording, so that adding points allocates nothing once they have grown.
struct PolylineScratch {
    std::vector<Point> mapped;
    std::vector<Point> clipped;
};

// What became of a polyline.
enum class PolylineRoute {
    culled,   // nothing appended: no finite point, or the shape lies wholly out
    direct,   // appended whole, thinned
    clipped,  // clipped to the guard band first, then thinned
};

// Appends the polyline whose points are the pairs (x0, y0), (x1, y1), ... of
// `xy`, mapped by `transform`, to the path of a drawing of the given size. An odd
// last number is ignored and fewer than two numbers append nothing. A closed
// polyline ends in ClosePath and stays one figure; an open one that leaves the
// guard band and comes back becomes one subpath per visible run. Points are
// thinned by `step` (0 keeps every point).
PolylineRoute append_polyline(Path& path, std::span<const double> xy, bool closed,
                              const Affine& transform, double width, double height,
                              PolylineScratch& scratch, double step = polyline_thinning_step);

// MoveTo the first point, then LineTo every later point except those within
// `step` on both axes of the point added last; the final point is always
// added. ClosePath follows when closed. No points append nothing; one point a
// MoveTo.
void add_thinned_points(Path& path, std::span<const Point> points, bool closed,
                        double step = polyline_thinning_step);

// The polygon clipped to the band (Sutherland–Hodgman), side by side: left,
// right, top, bottom. The result goes to `out`; `points` holds the input and
// serves as the work buffer between the passes, so it comes back changed.
void clip_polygon_to_band(std::vector<Point>& points, const Band& band, std::vector<Point>& out);

// Clips each segment of the open polyline to the band by its parameter and
// appends the visible runs, thinned. A piece that starts exactly where the run
// before ended extends it; any other piece starts a new run. `run` is a work
// buffer.
void clip_polyline_to_band(Path& path, std::span<const Point> points, const Band& band,
                           std::vector<Point>& run, double step = polyline_thinning_step);

}  // namespace quorin
