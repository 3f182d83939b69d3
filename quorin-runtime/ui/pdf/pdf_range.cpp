// quorin-runtime/ui/pdf/pdf_range.cpp: curves split where they reach outside
// the box, areas cut by the box's four sides in turn, lines cut segment by
// segment.
#include "quorin-runtime/ui/pdf/pdf_range.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/pdf/pdf_objects.h"

namespace quorin {

namespace {

// The box the cut paths keep to, a little inside the range so that the
// points of a cut land in it after rounding to floats.
constexpr double box = max_content_real - 1.0;
// How closely a cut curve's straight pieces follow it, in page units.
constexpr double cut_tolerance = 0.05;
constexpr int max_split_depth = 48;

bool in_box(Point p)
{
    return std::fabs(p.x) <= box && std::fabs(p.y) <= box;
}

// One segment of a subpath, from the end of the one before: a line, or a
// cubic with its two control points.
struct Segment {
    Point to;
    bool is_curve = false;
    Point c1, c2;
};

struct Subpath {
    Point start;
    std::vector<Segment> segments;
    bool closed = false;
};

std::vector<Subpath> subpaths_of(const Path& path)
{
    std::vector<Subpath> out;
    Point current;
    for (const PathElement e : path_elements(path)) {
        switch (e.verb) {
        case PathVerb::move_to:
            out.push_back(Subpath{e.p, {}, false});
            current = e.p;
            break;
        case PathVerb::line_to:
        case PathVerb::quad_to:
        case PathVerb::curve_to: {
            if (out.empty() || out.back().closed)
                out.push_back(Subpath{out.empty() ? current : out.back().start, {}, false});
            Segment s{e.p, e.verb != PathVerb::line_to, e.c1, e.c2};
            if (e.verb == PathVerb::quad_to) {
                const CubicControls k = quad_to_cubic(current, e.c1, e.p);
                s.c1 = k.c1, s.c2 = k.c2;
            }
            out.back().segments.push_back(s);
            current = e.p;
            break;
        }
        case PathVerb::close_path:
            if (!out.empty() && !out.back().closed) {
                out.back().closed = true;
                current = out.back().start;
            }
            break;
        }
    }
    return out;
}

Point lerp(Point a, Point b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The cubic from p0 as segments that are each wholly inside the box (kept as
// curves), wholly outside it (kept as their chord: the area between a curve
// and its chord then lies outside too, so no point of the box changes side),
// or straight within the tolerance.
void split_cubic(Point p0, const Segment& s, int depth, std::vector<Segment>& out)
{
    const Point pts[4] = {p0, s.c1, s.c2, s.to};
    bool all_in = true;
    double low_x = INFINITY, low_y = INFINITY, high_x = -INFINITY, high_y = -INFINITY;
    for (const Point p : pts) {
        all_in = all_in && in_box(p);
        low_x = std::fmin(low_x, p.x), high_x = std::fmax(high_x, p.x);
        low_y = std::fmin(low_y, p.y), high_y = std::fmax(high_y, p.y);
    }
    if (all_in) {
        out.push_back(s);
        return;
    }
    const bool all_out = low_x > box || high_x < -box || low_y > box || high_y < -box;
    // The control points' distance from the chord bounds the curve's.
    const double dx = s.to.x - p0.x, dy = s.to.y - p0.y;
    const double chord = std::hypot(dx, dy);
    const auto off = [&](Point c) {
        return chord > 0.0 ? std::fabs((c.x - p0.x) * dy - (c.y - p0.y) * dx) / chord
                           : std::hypot(c.x - p0.x, c.y - p0.y);
    };
    const bool flat = std::fmax(off(s.c1), off(s.c2)) <= cut_tolerance;
    if (all_out || flat || depth >= max_split_depth || !std::isfinite(chord)) {
        out.push_back(Segment{s.to, false, {}, {}});
        return;
    }
    // de Casteljau at t = 1/2.
    const Point a = lerp(p0, s.c1, 0.5), b = lerp(s.c1, s.c2, 0.5), c = lerp(s.c2, s.to, 0.5);
    const Point ab = lerp(a, b, 0.5), bc = lerp(b, c, 0.5), mid = lerp(ab, bc, 0.5);
    split_cubic(p0, Segment{mid, true, a, ab}, depth + 1, out);
    split_cubic(mid, Segment{s.to, true, bc, c}, depth + 1, out);
}

// The subpath with its curves split as above.
Subpath split_curves(const Subpath& sub)
{
    Subpath out{sub.start, {}, sub.closed};
    Point current = sub.start;
    for (const Segment& s : sub.segments) {
        if (s.is_curve)
            split_cubic(current, s, 0, out.segments);
        else
            out.segments.push_back(s);
        current = s.to;
    }
    return out;
}

// One side of the box: inside where axis·sign ≤ box.
struct Side {
    int axis;     // 0 x, 1 y
    double sign;  // +1 the high side, -1 the low side
    bool inside(Point p) const { return (axis == 0 ? p.x : p.y) * sign <= box; }
    Point cut(Point a, Point b) const
    {
        const double va = (axis == 0 ? a.x : a.y) * sign, vb = (axis == 0 ? b.x : b.y) * sign;
        const double t = (box - va) / (vb - va);
        Point p = lerp(a, b, t);
        (axis == 0 ? p.x : p.y) = box * sign;  // exactly on the side
        return p;
    }
};

constexpr Side sides[] = {{0, 1.0}, {0, -1.0}, {1, 1.0}, {1, -1.0}};

// A closed polygon of segments, segment i running from the end of segment
// i − 1 (the last for i = 0) to its own end. Curves are wholly inside the box,
// so a side never cuts one.
std::vector<Segment> cut_polygon(std::vector<Segment> polygon, const Side& side)
{
    std::vector<Segment> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point from = polygon[(i + polygon.size() - 1) % polygon.size()].to;
        const Segment& s = polygon[i];
        const bool from_in = side.inside(from), to_in = side.inside(s.to);
        if (to_in) {
            if (!from_in)
                out.push_back(Segment{side.cut(from, s.to), false, {}, {}});
            out.push_back(from_in ? s : Segment{s.to, false, {}, {}});
        } else if (from_in) {
            out.push_back(Segment{side.cut(from, s.to), false, {}, {}});
        }
    }
    return out;
}

void append_segment(Path& path, const Segment& s)
{
    if (s.is_curve)
        curve_to(path, s.c1, s.c2, s.to);
    else
        line_to(path, s.to);
}

bool all_finite(const Path& path)
{
    for (const PathElement e : path_elements(path)) {
        for (const Point p : {e.p, e.c1, e.c2}) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
        }
    }
    return true;
}

}  // namespace

std::string content_real(double value)
{
    return pdf_real(std::clamp(value, -max_content_real, max_content_real));
}

bool is_in_content_range(const Path& path)
{
    for (const PathElement e : path_elements(path)) {
        for (const Point p : {e.p, e.c1, e.c2}) {
            if (!(std::fabs(p.x) <= max_content_real && std::fabs(p.y) <= max_content_real))
                return false;
        }
    }
    return true;
}

Path cut_area_to_content_range(const Path& path)
{
    // A point that is not finite has no place to be cut at: such a path is
    // left to the clamp.
    if (is_in_content_range(path) || !all_finite(path))
        return path;
    Path out;
    for (const Subpath& given : subpaths_of(path)) {
        const Subpath sub = split_curves(given);
        if (sub.segments.empty())
            continue;
        // As a closed polygon: the fill's own closing segment back to the
        // start is its last edge, so segment 0 runs from the start.
        std::vector<Segment> polygon = sub.segments;
        if (!(polygon.back().to == sub.start))
            polygon.push_back(Segment{sub.start, false, {}, {}});
        for (const Side& side : sides) {
            polygon = cut_polygon(std::move(polygon), side);
            if (polygon.empty())
                break;
        }
        if (polygon.size() < 2)
            continue;
        move_to(out, polygon.back().to);
        for (const Segment& s : polygon)
            append_segment(out, s);
        close_path(out);
    }
    return out;
}

Path cut_lines_to_content_range(const Path& path)
{
    if (is_in_content_range(path) || !all_finite(path))
        return path;
    Path out;
    for (const Subpath& given : subpaths_of(path)) {
        const Subpath sub = split_curves(given);
        std::vector<Segment> segments = sub.segments;
        if (sub.closed && !segments.empty() && !(segments.back().to == sub.start))
            segments.push_back(Segment{sub.start, false, {}, {}});
        // A closed subpath wholly inside stays closed, so that its last corner
        // keeps its join.
        bool whole = in_box(sub.start);
        for (const Segment& s : segments)
            whole = whole && in_box(s.to);
        if (whole) {
            move_to(out, sub.start);
            for (const Segment& s : sub.segments)
                append_segment(out, s);
            if (sub.closed)
                close_path(out);
            continue;
        }
        Point from = sub.start;
        bool drawing = false;  // the last point written is `from`
        for (const Segment& s : segments) {
            if (s.is_curve) {  // wholly inside
                if (!drawing)
                    move_to(out, from);
                append_segment(out, s);
                drawing = true;
                from = s.to;
                continue;
            }
            // Liang–Barsky: the part of from–to within the box. Where a side
            // cuts the segment, the cut point's coordinate across that side
            // is the side's own, not an interpolation: with the far end at
            // 1e30 the interpolation would cancel to nothing.
            double t0 = 0.0, t1 = 1.0;
            int side0 = -1, side1 = -1;  // 2·axis + (sign < 0) of the side that set t0, t1
            const double d[2] = {s.to.x - from.x, s.to.y - from.y};
            const double p0[2] = {from.x, from.y};
            bool visible = true;
            for (int axis = 0; axis < 2 && visible; ++axis) {
                for (const double sign : {1.0, -1.0}) {
                    const double q = box - sign * p0[axis], r = sign * d[axis];
                    const int side = 2 * axis + (sign < 0.0);
                    if (r == 0.0) {
                        if (q < 0.0)
                            visible = false;
                    } else if (r > 0.0) {
                        if (q / r < t1)
                            t1 = q / r, side1 = side;
                    } else if (q / r > t0) {
                        t0 = q / r, side0 = side;
                    }
                }
                visible = visible && t0 <= t1;
            }
            const auto on_side = [](Point p, int side) {
                if (side >= 0)
                    (side < 2 ? p.x : p.y) = side % 2 == 0 ? box : -box;
                return p;
            };
            if (visible) {
                const Point a = t0 > 0.0 ? on_side(lerp(from, s.to, t0), side0) : from;
                const Point b = t1 < 1.0 ? on_side(lerp(from, s.to, t1), side1) : s.to;
                if (!drawing || t0 > 0.0)
                    move_to(out, a);
                line_to(out, b);
                drawing = t1 >= 1.0;
            } else {
                drawing = false;
            }
            from = s.to;
        }
    }
    return out;
}

}  // namespace quorin
