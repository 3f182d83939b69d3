// app/doc/points.cpp: texts of points to coordinates and back.
#include "app/doc/points.h"

#include "app/doc/numbers.h"

namespace app {

quorin::Array<double> parse_points(const quorin::Array<Point>& points)
{
    quorin::Array<double> coords = quorin::Array<double>::with_capacity(2 * points.size());
    for (const Point& p : points) {
        const ParsedNumber x = parse_number(p.x);
        const ParsedNumber y = parse_number(p.y);
        if (x.ok && y.ok) {
            coords.push(x.value);
            coords.push(y.value);
        }
    }
    return coords;
}

ReadCoords region_coords(const Region& region)
{
    ReadCoords r{true, quorin::Array<double>::with_capacity(2 * region.points.size())};
    for (const Point& p : region.points) {
        const ParsedNumber x = parse_number(p.x);
        if (!x.ok)
            return {};
        const ParsedNumber y = parse_number(p.y);
        if (!y.ok)
            return {};
        r.coords.push(x.value);
        r.coords.push(y.value);
    }
    return r;
}

quorin::Array<Point> coords_to_points(const quorin::Array<double>& coords)
{
    const int64_t m = coords.size() / 2;
    quorin::Array<Point> points = quorin::Array<Point>::with_capacity(m);
    const double* c = coords.data();
    for (int64_t k = 0; k < m; ++k)
        points.push(Point{format_number(c[2 * k], 4), format_number(c[2 * k + 1], 4)});
    return points;
}

}  // namespace app
