// quorin-runtime/ui/polyline.cpp: mapping, culling, clipping and thinning of
// polylines.
#include "quorin-runtime/ui/polyline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorin {
namespace {

constexpr double band_margin = 1024.0;  // px around the drawing that stay unclipped
constexpr double cull_margin = 256.0;   // a shape wholly further out is dropped
constexpr double clip_threshold = 1e5;  // px out beyond which clipping starts

enum class Axis { x, y };

// One side of the band: the points with sign · (coordinate − value) ≥ 0 lie inside.
struct Side {
    Axis axis;
    double value;
    double sign;
};

bool inside(const Side& s, Point p)
{
    const double v = s.axis == Axis::x ? p.x : p.y;
    return s.sign * (v - s.value) >= 0.0;
}

// Where the edge from a to b meets the side's line; the crossing lies on the line
// exactly.
Point crossing(const Side& s, Point a, Point b)
{
    if (s.axis == Axis::x)
        return Point{s.value, a.y + (s.value - a.x) * (b.y - a.y) / (b.x - a.x)};
    return Point{a.x + (s.value - a.y) * (b.x - a.x) / (b.y - a.y), s.value};
}

// One Sutherland–Hodgman pass: the edges from the last point to the first, then
// from point to point.
void clip_to_side(const std::vector<Point>& in, const Side& s, std::vector<Point>& out)
{
    out.clear();
    if (in.empty())
        return;
    Point prev = in.back();
    bool prev_in = inside(s, prev);
    for (const Point cur : in) {
        const bool cur_in = inside(s, cur);
        if (prev_in && cur_in) {
            out.push_back(cur);
        } else if (prev_in) {
            out.push_back(crossing(s, prev, cur));
        } else if (cur_in) {
            out.push_back(crossing(s, prev, cur));
            out.push_back(cur);
        }
        prev = cur;
        prev_in = cur_in;
    }
}

// The parameter range [t_in, t_out] of the segment p + t·(q − p) inside the band,
// narrowed side by side, with the side that set each end.
struct SegmentClip {
    double t_in = 0.0, t_out = 1.0;
    const Side* in_side = nullptr;
    const Side* out_side = nullptr;
};

// Narrows the range by one side: the segment is inside where num + t·den ≥ 0.
// False when nothing of the segment is left.
bool narrow(SegmentClip& c, const Side& s, double num, double den)
{
    if (den == 0.0)
        return num >= 0.0;  // parallel to the side: wholly on one side of it
    const double t = -num / den;
    if (den > 0.0) {
        if (t > c.t_in) {
            c.t_in = t;
            c.in_side = &s;
        }
    } else if (t < c.t_out) {
        c.t_out = t;
        c.out_side = &s;
    }
    return c.t_in <= c.t_out;
}

// The point at parameter t: the ends themselves at 0 and 1, and a point on the
// side's line exactly where a side cut the segment.
Point point_at(Point p, Point q, double t, const Side* side)
{
    if (t == 0.0)
        return p;
    if (t == 1.0)
        return q;
    Point r{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    if (side != nullptr)
        (side->axis == Axis::x ? r.x : r.y) = side->value;
    return r;
}

void end_run(Path& path, std::vector<Point>& run, double step)
{
    if (run.size() >= 2)
        add_thinned_points(path, run, false, step);
    run.clear();
}

}  // namespace

Band guard_band(double width, double height)
{
    return Band{-band_margin, -band_margin, width + band_margin, height + band_margin};
}

PolylineRoute append_polyline(Path& path, std::span<const double> xy, bool closed,
                              const Affine& transform, double width, double height,
                              PolylineScratch& scratch, double step)
{
    std::vector<Point>& mapped = scratch.mapped;
    mapped.clear();
    mapped.reserve(xy.size() / 2);  // one allocation at most, and no copying as it grows
    double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        const Point p = affine_apply(transform, Point{xy[i], xy[i + 1]});
        // A dropped point joins its neighbours directly.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        mapped.push_back(p);
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    if (mapped.empty() || max_x < -cull_margin || max_y < -cull_margin ||
        min_x > width + cull_margin || min_y > height + cull_margin)
        return PolylineRoute::culled;

    if (max_x <= width + clip_threshold && max_y <= height + clip_threshold &&
        min_x >= -clip_threshold && min_y >= -clip_threshold) {
        add_thinned_points(path, mapped, closed, step);
        return PolylineRoute::direct;
    }

    const Band band = guard_band(width, height);
    if (closed) {
        // A pass seldom gives more points than it takes; the two buffers trade
        // places between the passes.
        scratch.clipped.reserve(mapped.size());
        clip_polygon_to_band(mapped, band, scratch.clipped);
        if (!scratch.clipped.empty())
            add_thinned_points(path, scratch.clipped, true, step);
    } else {
        clip_polyline_to_band(path, mapped, band, scratch.clipped, step);
    }
    return PolylineRoute::clipped;
}

void add_thinned_points(Path& path, std::span<const Point> points, bool closed, double step)
{
    if (points.empty())
        return;
    // Room for every point at once, so that a long polyline is not copied as the
    // path grows; doubling at least keeps many short ones linear.
    const size_t verbs = path.verbs.size() + points.size() + 1;
    if (path.verbs.capacity() < verbs)
        path.verbs.reserve(std::max(verbs, 2 * path.verbs.capacity()));
    const size_t room = path.points.size() + points.size();
    if (path.points.capacity() < room)
        path.points.reserve(std::max(room, 2 * path.points.capacity()));
    Point last = points.front();
    move_to(path, last);
    const size_t n = points.size();
    for (size_t k = 1; k + 1 < n; ++k) {
        const Point p = points[k];
        if (std::fabs(p.x - last.x) < step && std::fabs(p.y - last.y) < step)
            continue;
        line_to(path, p);
        last = p;
    }
    // The final point always comes, so that a line ends where it was asked to.
    if (n >= 2)
        line_to(path, points[n - 1]);
    if (closed)
        close_path(path);
}

void clip_polygon_to_band(std::vector<Point>& points, const Band& band, std::vector<Point>& out)
{
    const Side left{Axis::x, band.left, 1.0}, right{Axis::x, band.right, -1.0};
    const Side top{Axis::y, band.top, 1.0}, bottom{Axis::y, band.bottom, -1.0};
    // The passes alternate between the two buffers; the fourth ends in `points`.
    clip_to_side(points, left, out);
    clip_to_side(out, right, points);
    clip_to_side(points, top, out);
    clip_to_side(out, bottom, points);
    std::swap(points, out);
}

void clip_polyline_to_band(Path& path, std::span<const Point> points, const Band& band,
                           std::vector<Point>& run, double step)
{
    const Side left{Axis::x, band.left, 1.0}, right{Axis::x, band.right, -1.0};
    const Side top{Axis::y, band.top, 1.0}, bottom{Axis::y, band.bottom, -1.0};
    run.clear();
    for (size_t i = 1; i < points.size(); ++i) {
        const Point p = points[i - 1], q = points[i];
        const double dx = q.x - p.x, dy = q.y - p.y;
        SegmentClip c;
        const bool visible =
            narrow(c, left, p.x - band.left, dx) && narrow(c, right, band.right - p.x, -dx) &&
            narrow(c, top, p.y - band.top, dy) && narrow(c, bottom, band.bottom - p.y, -dy);
        if (!visible) {
            end_run(path, run, step);
            continue;
        }
        const Point a = point_at(p, q, c.t_in, c.in_side);
        const Point b = point_at(p, q, c.t_out, c.out_side);
        if (!run.empty() && run.back() == a) {
            run.push_back(b);
        } else {
            end_run(path, run, step);
            run.push_back(a);
            run.push_back(b);
        }
    }
    end_run(path, run, step);
}

}  // namespace quorin
