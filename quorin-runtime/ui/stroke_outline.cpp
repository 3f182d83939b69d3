// quorin-runtime/ui/stroke_outline.cpp: flattening, dashing, and the pieces of
// segments, joins and caps.
#include "quorin-runtime/ui/stroke_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "quorin-runtime/ui/curves.h"

namespace quorin {

namespace {

// A subpath as straight segments. `closed` joins the last point to the first.
struct Polyline {
    std::vector<Point> points;
    bool closed = false;
};

bool is_finite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}

Point operator-(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}

Point operator*(Point a, double k)
{
    return {a.x * k, a.y * k};
}

double cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}

double dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

double length(Point a)
{
    return std::hypot(a.x, a.y);
}

// The cubic from p0 as straight segments within the tolerance: n equal steps of
// t, where n² ≥ (3/4)·max|second difference| / tolerance bounds the distance
// from the chord (the second derivative is at most 6 times that difference).
void flatten_cubic(Point p0, Point c1, Point c2, Point p, double tolerance, std::vector<Point>& out)
{
    const Point d1 = p0 - c1 * 2.0 + c2, d2 = c1 - c2 * 2.0 + p;
    const double dd = std::max(length(d1), length(d2));
    const double steps = std::ceil(std::sqrt(0.75 * dd / tolerance));
    // Written so that a NaN count takes one step.
    const int n = steps > 1.0 ? int(std::min(steps, 4096.0)) : 1;
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n, u = 1.0 - t;
        out.push_back(p0 * (u * u * u) + c1 * (3.0 * u * u * t) + c2 * (3.0 * u * t * t) +
                      p * (t * t * t));
    }
    out.push_back(p);
}

// The path's subpaths as polylines, cut short at the first point that is not
// finite, or where they come to hold `max_points` points. Empty unless the path
// begins with a move.
std::vector<Polyline> flatten(const Path& path, double tolerance, long max_points)
{
    std::vector<Polyline> lines;
    if (path.verbs.empty() || path.verbs.front() != PathVerb::move_to)
        return lines;
    Point current, start;
    long held = 0;  // points in the lines before the last one
    for (const PathElement e : path_elements(path)) {
        const bool finite = e.verb == PathVerb::close_path ||
                            (is_finite(e.p) && is_finite(e.c1) && is_finite(e.c2));
        if (!finite)
            break;
        switch (e.verb) {
        case PathVerb::move_to:
            held += lines.empty() ? 0 : long(lines.back().points.size());
            lines.push_back(Polyline{{e.p}, false});
            current = start = e.p;
            break;
        case PathVerb::line_to:
            lines.back().points.push_back(e.p);
            current = e.p;
            break;
        case PathVerb::quad_to: {
            const CubicControls k = quad_to_cubic(current, e.c1, e.p);
            flatten_cubic(current, k.c1, k.c2, e.p, tolerance, lines.back().points);
            current = e.p;
            break;
        }
        case PathVerb::curve_to:
            flatten_cubic(current, e.c1, e.c2, e.p, tolerance, lines.back().points);
            current = e.p;
            break;
        case PathVerb::close_path:
            lines.back().closed = true;
            held += long(lines.back().points.size());
            // A segment after a close starts a new subpath where the closed one began.
            lines.push_back(Polyline{{start}, false});
            current = start;
            break;
        }
        if (held + long(lines.back().points.size()) >= max_points) {
            // The last line keeps what fits, open: its closing segment is left out too.
            lines.back().points.resize(size_t(std::max(max_points - held, 0L)));
            lines.back().closed = false;
            break;
        }
    }
    return lines;
}

// Drops each point equal to the one before (and, in a closed line, a last
// point equal to the first), so that every segment has a direction.
void drop_repeats(Polyline& line)
{
    std::vector<Point>& p = line.points;
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (line.closed && p.size() > 1 && p.front() == p.back())
        p.pop_back();
}

struct Outline {
    Path path;
    long pieces = 0;
    long max_points = max_stroke_points;
    bool is_full = false;  // a piece did not fit: nothing more is added
    double half_width = 0.0;
    double tolerance = 0.1;
    const StrokeStyle* style = nullptr;
};

bool is_full(const Outline& o)
{
    return o.is_full || o.pieces >= max_stroke_pieces;
}

// One closed piece, turned so that its signed area is positive: every piece
// the same way round, so that overlaps add up under the non-zero rule. A
// piece of no area adds nothing and is left out.
void add_piece(Outline& o, std::vector<Point> corners)
{
    if (is_full(o) || corners.size() < 3)
        return;
    if (long(o.path.points.size() + corners.size()) > o.max_points) {
        o.is_full = true;
        return;
    }
    double area = 0.0;
    for (size_t i = 0; i < corners.size(); ++i)
        area += cross(corners[i], corners[(i + 1) % corners.size()]);
    if (!(area != 0.0))
        return;
    if (area < 0.0)
        std::reverse(corners.begin(), corners.end());
    move_to(o.path, corners.front());
    for (size_t i = 1; i < corners.size(); ++i)
        line_to(o.path, corners[i]);
    close_path(o.path);
    ++o.pieces;
}

// A circle of the stroke's half width as a polygon whose sides stay within the
// tolerance of the arc: r·(1 − cos(θ/2)) ≤ tolerance for each step θ.
void add_disc(Outline& o, Point centre)
{
    const double r = o.half_width;
    const double c = 1.0 - o.tolerance / r;
    const double step = c > -1.0 ? 2.0 * std::acos(std::max(c, -1.0)) : std::numbers::pi;
    const int n = int(std::clamp(std::ceil(2.0 * std::numbers::pi / step), 8.0, 1024.0));
    std::vector<Point> corners;
    corners.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        corners.push_back(Point{centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    add_piece(o, std::move(corners));
}

// The quadrilateral of the segment a–b, whose direction is d (unit).
void add_segment(Outline& o, Point a, Point b, Point d)
{
    const Point n{-d.y * o.half_width, d.x * o.half_width};
    add_piece(o, {a + n, b + n, b - n, a - n});
}

// The cap at the end p of a line that leaves p in the direction d (unit),
// pointing out of the line.
void add_cap(Outline& o, Point p, Point d, StrokeCap cap)
{
    switch (cap) {
    case StrokeCap::round:
        add_disc(o, p);
        break;
    case StrokeCap::square: {
        const Point n{-d.y * o.half_width, d.x * o.half_width};
        const Point out = d * o.half_width;
        add_piece(o, {p + n, p + n + out, p - n + out, p - n});
        break;
    }
    case StrokeCap::butt:
        break;
    }
}

// The join at v between a segment arriving in direction d0 and one leaving in
// d1 (both unit). The join fills the wedge on the outer side of the turn; a
// miter past the limit, or a turn back on itself, is a bevel.
void add_join(Outline& o, Point v, Point d0, Point d1)
{
    const double turn = cross(d0, d1);
    const double along = dot(d0, d1);
    if (std::fabs(turn) < 1e-12 && along > 0.0)
        return;  // straight on: the two segments meet edge to edge
    if (o.style->join == StrokeJoin::round) {
        add_disc(o, v);
        return;
    }
    // The outer side is to the right of the travel for a left turn.
    const double side = turn > 0.0 ? -1.0 : 1.0;
    const Point n0{-d0.y * o.half_width * side, d0.x * o.half_width * side};
    const Point n1{-d1.y * o.half_width * side, d1.x * o.half_width * side};
    const Point a = v + n0, b = v + n1;
    if (o.style->join == StrokeJoin::miter && along > -1.0) {
        // The miter's length over the width is 1 / cos(θ/2), θ the turn.
        const double cos_half = std::sqrt((1.0 + along) / 2.0);
        if (cos_half > 0.0 && 1.0 / cos_half <= o.style->miter_limit) {
            const Point m = v + (n0 + n1) * (1.0 / (1.0 + along));
            add_piece(o, {v, a, m, b});
            return;
        }
    }
    add_piece(o, {v, a, b});
}

Point unit(Point d)
{
    const double n = length(d);
    return n > 0.0 ? d * (1.0 / n) : Point{1.0, 0.0};
}

// A dot: what a subpath of no length leaves.
void add_dot(Outline& o, Point p, Point direction, StrokeCap cap)
{
    if (cap == StrokeCap::round) {
        add_disc(o, p);
    } else if (cap == StrokeCap::square) {
        add_cap(o, p, direction, StrokeCap::square);
        add_cap(o, p, direction * -1.0, StrokeCap::square);
    }
}

// Strokes the line, dropping its repeated points first.
void add_line(Outline& o, Polyline& line, Point direction_hint)
{
    drop_repeats(line);
    const std::vector<Point>& p = line.points;
    const StrokeCap cap = o.style->end_cap;
    if (p.empty())
        return;
    if (p.size() == 1) {
        add_dot(o, p.front(), direction_hint, cap);
        return;
    }
    const size_t n = p.size();
    const size_t segments = line.closed ? n : n - 1;
    for (size_t i = 0; i < segments && !is_full(o); ++i) {
        const Point a = p[i], b = p[(i + 1) % n];
        add_segment(o, a, b, unit(b - a));
    }
    for (size_t i = line.closed ? 0 : 1; i < (line.closed ? n : n - 1) && !is_full(o); ++i) {
        const Point v = p[i];
        const Point before = p[(i + n - 1) % n], after = p[(i + 1) % n];
        add_join(o, v, unit(v - before), unit(after - v));
    }
    if (!line.closed) {
        add_cap(o, p.front(), unit(p.front() - p[1]), o.style->start_cap);
        add_cap(o, p.back(), unit(p.back() - p[n - 2]), cap);
    }
}

// Strokes the dashes' "on" stretches of each line, as open lines. The pattern
// starts afresh, at the offset, on every subpath, as PDF and cairo dash them. A
// stretch of zero length keeps its segment's direction, for a square cap.
// Stops once the outline is full or max_stroke_pieces dashes were made, even
// dashes that add nothing (zero length with butt caps): each of them costs a
// turn of the loop.
void add_dashes(Outline& o, const std::vector<Polyline>& lines)
{
    const StrokeStyle& style = *o.style;
    std::vector<double> pattern = style.dashes;
    if (pattern.size() % 2 == 1)
        pattern.insert(pattern.end(), style.dashes.begin(), style.dashes.end());
    double total = 0.0;
    for (const double d : pattern)
        total += d;
    long dashes = 0;
    for (const Polyline& line : lines) {
        std::vector<Point> pts = line.points;
        if (line.closed && pts.size() > 1)
            pts.push_back(pts.front());
        // Where the offset puts the start: index into the pattern and the
        // length left of that entry.
        double phase = std::fmod(style.dash_offset, total);
        if (phase < 0.0)
            phase += total;
        size_t k = 0;
        while (phase >= pattern[k]) {
            phase -= pattern[k];
            k = (k + 1) % pattern.size();
        }
        double left = pattern[k] - phase;
        bool on = k % 2 == 0;
        Polyline piece;
        if (on)
            piece.points.push_back(pts.front());
        for (size_t i = 1; i < pts.size(); ++i) {
            const Point a = pts[i - 1], b = pts[i];
            const double seg = length(b - a);
            if (!(seg > 0.0))
                continue;
            const Point dir = (b - a) * (1.0 / seg);
            double at = 0.0;
            while (seg - at > left) {
                at += left;
                piece.points.push_back(a + dir * at);
                if (on) {
                    add_line(o, piece, dir);
                    piece.points.clear();  // keeping its room: a dash costs no allocation
                    if (++dashes >= max_stroke_pieces || is_full(o))
                        return;
                }
                on = !on;
                k = (k + 1) % pattern.size();
                left = pattern[k];
            }
            left -= seg - at;
            if (on)
                piece.points.push_back(b);
        }
        if (on && !piece.points.empty()) {
            const Point d = pts.size() > 1 ? pts.back() - pts[pts.size() - 2] : Point{1.0, 0.0};
            const double n = length(d);
            add_line(o, piece, n > 0.0 ? d * (1.0 / n) : Point{1.0, 0.0});
            if (++dashes >= max_stroke_pieces || is_full(o))
                return;
        }
    }
}

}  // namespace

Path stroke_outline(const Path& path, const StrokeStyle& style, double tolerance, long max_points)
{
    Outline o;
    if (!(style.width > 0.0) || !std::isfinite(style.width) || max_points <= 0)
        return o.path;
    o.half_width = style.width / 2.0;
    o.tolerance = tolerance > 0.0 ? tolerance : curve_tolerance;
    o.max_points = max_points;
    o.style = &style;
    std::vector<Polyline> lines = flatten(path, o.tolerance, max_points);
    // A move followed by nothing draws nothing (a lone MoveTo, or the subpath
    // that a close starts): only a subpath with a segment can leave a dot.
    std::erase_if(lines, [](const Polyline& l) { return l.points.size() < 2; });
    if (has_usable_dashes(style)) {
        add_dashes(o, lines);
    } else {
        for (Polyline& line : lines) {
            if (is_full(o))
                break;
            add_line(o, line, Point{1.0, 0.0});
        }
    }
    return o.path;
}

double tolerance_under(const Affine& t, double device_tolerance)
{
    // The larger singular value of [a c; b d]: the square root of the larger
    // eigenvalue of its Gram matrix [a² + b², ac + bd; ac + bd, c² + d²].
    const double p = t.a * t.a + t.b * t.b, q = t.c * t.c + t.d * t.d;
    const double r = t.a * t.c + t.b * t.d;
    const double stretch = std::sqrt((p + q + std::hypot(p - q, 2.0 * r)) / 2.0);
    if (!(stretch > 0.0) || !std::isfinite(stretch))
        return device_tolerance;
    return device_tolerance / stretch;
}

}  // namespace quorin
