// app/doc/shapes.cpp: document items turned into geometry.
#include "app/doc/shapes.h"

#include <cmath>

#include "app/doc/numbers.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {

quorin::Array<geo::RegionPolygon> region_polygons(const Document& doc)
{
    quorin::Array<geo::RegionPolygon> polys;
    for (const Region& region : doc.regions) {
        ReadCoords read = region_coords(region);
        if (!read.ok || read.coords.size() < 6)
            continue;
        int64_t soil = 0;
        for (int64_t i = 0; i < doc.soils.size(); ++i) {
            if (doc.soils.data()[i].id == region.soil) {
                soil = i;
                break;
            }
        }
        polys.push(geo::RegionPolygon{std::move(read.coords), soil, 0.0});
    }
    return polys;
}

ReadCoords wall_line(const Wall& wall)
{
    const ParsedNumber x = parse_number(wall.x);
    if (!x.ok)
        return {};
    const ParsedNumber top = parse_number(wall.top);
    if (!top.ok)
        return {};
    const ParsedNumber toe = parse_number(wall.toe);
    if (!toe.ok)
        return {};
    if (quorin::trim_white_space(wall.toeX.view()).empty())
        return {true, {x.value, top.value, x.value, toe.value}};
    const ParsedNumber toe_x = parse_number(wall.toeX);
    if (!toe_x.ok)
        return {};
    return {true, {x.value, top.value, toe_x.value, toe.value}};
}

ReadCoords bar_line(const Bar& bar, const quorin::Array<geo::RegionPolygon>& polys)
{
    const ParsedNumber px = parse_number(bar.x);
    if (!px.ok)
        return {};
    const ParsedNumber py = parse_number(bar.y);
    if (!py.ok)
        return {};
    const ParsedNumber angle = parse_number(bar.angle);
    if (!angle.ok)
        return {};
    const ParsedNumber len = parse_number(bar.length);
    if (!len.ok || len.value <= 0.0)
        return {};
    const double x = px.value, y = py.value, length = len.value;
    const double theta = angle.value * 3.141592653589793 / 180.0;
    const double cos_t = std::cos(theta), sin_t = std::sin(theta);

    double s = 1.0;
    switch (bar.side) {
    case BarSide::right:
        s = 1.0;
        break;
    case BarSide::left:
        s = -1.0;
        break;
    case BarSide::automatic: {
        // Probe a short way along both directions: at most a quarter metre, so the
        // probes stay near the head even for a long bar.
        const double t = std::fmin(0.05 * length, 0.25);
        const bool right_in = geo::region_at(polys, x + t * cos_t, y - t * sin_t) >= 0;
        const bool left_in = geo::region_at(polys, x - t * cos_t, y - t * sin_t) >= 0;
        if (!left_in) {
            s = 1.0;
        } else if (!right_in) {
            s = -1.0;
        } else {
            const quorin::Array<double> box = geo::bounding_box(polys);
            const double* b = box.data();
            s = b[2] - x > x - b[0] ? 1.0 : -1.0;
        }
        break;
    }
    }
    return {true, {x, y, cos_t * s * length + x, y - sin_t * length}};
}

double auto_element_size(const quorin::Array<geo::RegionPolygon>& polys)
{
    double area = 0.0;
    for (const geo::RegionPolygon& poly : polys)
        area += std::fabs(geo::signed_area(poly.pts));
    // No area, and also an area that is NaN or infinite (coordinates beyond any
    // real ground), gives the default: neither has a size to round.
    if (!(area > 0.0) || !std::isfinite(area))
        return 1.0;
    const double c = std::sqrt(area / 433.0);
    const double d = std::pow(10.0, std::floor(std::log10(c)) - 1.0);
    return std::round(c / d) * d;  // std::round takes halves away from zero
}

BoundaryPoint nearest_boundary_point(const quorin::Array<geo::RegionPolygon>& polys, double x,
                                     double y)
{
    BoundaryPoint best{x, y, 1e30};
    for (const geo::RegionPolygon& poly : polys) {
        const int64_t m = poly.pts.size() / 2;
        const double* p = poly.pts.data();
        for (int64_t i = 0; i < m; ++i) {
            const int64_t j = i + 1 < m ? i + 1 : 0;
            const double ax = p[2 * i], ay = p[2 * i + 1];
            const double dx = p[2 * j] - ax, dy = p[2 * j + 1] - ay;
            const double l2 = dx * dx + dy * dy;
            const double u =
                l2 > 0.0 ? quorin::clamp_float(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0)
                         : 0.0;
            const double px = ax + u * dx, py = ay + u * dy;
            const double dist = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (dist < best.distance)
                best = BoundaryPoint{px, py, dist};
        }
    }
    return best;
}

}  // namespace app
