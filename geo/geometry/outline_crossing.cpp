// geo/geometry/outline_crossing.cpp
//
// Two sides that are not neighbours are tested for a crossing in their insides
// (each side's ends strictly on either side of the other's line) and for an
// overlap along a line. Where they only meet at a point, the point is a corner
// of one on the other (or a corner of both), and the outline passes through it
// twice: once along each side that meets there. The outline crosses itself
// there when the second pass goes from one of the two angles that the first
// pass makes at the point into the other; it only touches when both of its
// directions lie in the same angle. Each meeting is looked at once, from the
// pair of sides that start at it or hold it inside.
#include "geo/geometry/outline_crossing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace geo {
namespace {

struct Vec {
    double x = 0, y = 0;
};

Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}

double cross(Vec u, Vec v)
{
    return u.x * v.y - u.y * v.x;
}

double dot(Vec u, Vec v)
{
    return u.x * v.x + u.y * v.y;
}

double length(Vec u)
{
    return std::hypot(u.x, u.y);
}

struct Outline {
    std::vector<Vec> p;
    int64_t n = 0;
    double tol = 0;  // a point this near a line lies on it

    Vec corner(int64_t k) const { return p[size_t(((k % n) + n) % n)]; }
};

// Which side of the line through a and b the point c lies on: +1 left, −1 right,
// 0 within the tolerance of the line.
int side_of(const Outline& o, Vec a, Vec b, Vec c)
{
    const double turn = cross(b - a, c - a);
    if (std::fabs(turn) <= o.tol * length(b - a))
        return 0;
    return turn > 0 ? 1 : -1;
}

// Two directions from one point along the same ray: the tip of the shorter lies
// within the tolerance of the longer's line, on its side of the point.
bool same_ray(const Outline& o, Vec u, Vec v)
{
    return std::fabs(cross(u, v)) <= o.tol * std::max(length(u), length(v)) && dot(u, v) > 0;
}

// Whether x lies inside the angle swept counter-clockwise from `from` to `to`.
// Neither direction of x lies along `from` or `to`: those are overlaps, told
// apart before.
bool in_angle(const Outline& o, Vec from, Vec to, Vec x)
{
    const double fx = cross(from, x), xt = cross(x, to);
    if (std::fabs(cross(from, to)) <= o.tol * std::max(length(from), length(to)))
        return fx > 0;  // a straight pass: `from` and `to` point apart
    if (cross(from, to) > 0)
        return fx > 0 && xt > 0;
    return fx > 0 || xt > 0;
}

// The outline's two passes through one point, each given by the directions it
// comes from and goes to: true when they share a stretch or the second goes
// across the first.
bool passes_cross(const Outline& o, Vec in1, Vec out1, Vec in2, Vec out2)
{
    for (const Vec q : {in2, out2}) {
        if (same_ray(o, in1, q) || same_ray(o, out1, q))
            return true;
    }
    return in_angle(o, in1, out1, in2) != in_angle(o, in1, out1, out2);
}

// Where c lies along the side from a to b, as its distance from a.
double along(Vec a, Vec b, Vec c)
{
    return dot(c - a, b - a) / length(b - a);
}

bool strictly_inside(const Outline& o, Vec a, Vec b, Vec c)
{
    const double t = along(a, b, c);
    return t > o.tol && t < length(b - a) - o.tol;
}

// Sides i (corner i to corner i + 1) and j, which are not neighbours.
bool sides_cross(const Outline& o, int64_t i, int64_t j)
{
    const Vec a = o.corner(i), b = o.corner(i + 1), c = o.corner(j), d = o.corner(j + 1);
    const int s1 = side_of(o, a, b, c), s2 = side_of(o, a, b, d);
    const int s3 = side_of(o, c, d, a), s4 = side_of(o, c, d, b);
    if (s1 * s2 < 0 && s3 * s4 < 0)
        return true;
    if (s1 == 0 && s2 == 0) {
        const double tc = along(a, b, c), td = along(a, b, d);
        const double shared =
            std::min(length(b - a), std::max(tc, td)) - std::max(0.0, std::min(tc, td));
        if (shared > o.tol)
            return true;
    }
    if (s1 == 0 && strictly_inside(o, a, b, c) &&
        passes_cross(o, o.corner(j - 1) - c, d - c, a - c, b - c))
        return true;
    if (s3 == 0 && strictly_inside(o, c, d, a) &&
        passes_cross(o, o.corner(i - 1) - a, b - a, c - a, d - a))
        return true;
    if (length(c - a) <= o.tol &&
        passes_cross(o, o.corner(i - 1) - a, b - a, o.corner(j - 1) - a, d - a))
        return true;
    return false;
}

bool neighbours(int64_t i, int64_t j, int64_t n)
{
    const int64_t gap = (i - j + n) % n;
    return gap == 0 || gap == 1 || gap == n - 1;
}

struct SideSpan {
    double x0, x1, y0, y1;
    int64_t k;
};

}  // namespace

bool outline_crosses_itself(const quorin::Array<double>& pts)
{
    Outline o;
    o.n = pts.size() / 2;
    if (o.n < 3)
        return false;
    const double* c = pts.data();
    o.p.resize(size_t(o.n));
    double xmin = c[0], xmax = c[0], ymin = c[1], ymax = c[1];
    for (int64_t k = 0; k < o.n; ++k) {
        const double x = c[2 * k], y = c[2 * k + 1];
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        o.p[size_t(k)] = {x, y};
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    o.tol = 1e-9 * std::max(xmax - xmin, ymax - ymin);
    if (!(o.tol > 0))
        return false;

    // A side that doubles back over the one before it.
    for (int64_t k = 0; k < o.n; ++k) {
        const Vec v = o.corner(k);
        if (same_ray(o, o.corner(k - 1) - v, o.corner(k + 1) - v))
            return true;
    }

    // Every other pair of sides whose boxes meet, swept by their left ends.
    std::vector<SideSpan> sides(size_t(o.n));
    for (int64_t k = 0; k < o.n; ++k) {
        const Vec a = o.corner(k), b = o.corner(k + 1);
        sides[size_t(k)] = {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                            std::max(a.y, b.y), k};
    }
    std::stable_sort(sides.begin(), sides.end(),
                     [](const SideSpan& l, const SideSpan& r) { return l.x0 < r.x0; });
    std::vector<SideSpan> active;
    for (const SideSpan& s : sides) {
        size_t kept = 0;
        for (const SideSpan& t : active) {
            if (t.x1 >= s.x0 - o.tol)
                active[kept++] = t;
        }
        active.resize(kept);
        for (const SideSpan& t : active) {
            if (t.y1 < s.y0 - o.tol || s.y1 < t.y0 - o.tol || neighbours(s.k, t.k, o.n))
                continue;
            if (sides_cross(o, std::min(s.k, t.k), std::max(s.k, t.k)))
                return true;
        }
        active.push_back(s);
    }
    return false;
}

}  // namespace geo
