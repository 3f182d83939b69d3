// app/viewport/region_editing.cpp: hit tests, snapping and the corner operations.
// Every search is a plain scan in document order; the first of equals wins.
#include "app/viewport/region_editing.h"

#include <cmath>
#include <vector>

#include "app/doc/numbers.h"
#include "app/doc/points.h"
#include "quorin-runtime/lib/number_text.h"

namespace app {

namespace {

constexpr double corner_radius = 8;        // px
constexpr double corner_tie = 0.01;        // px
constexpr double side_radius = 7;          // px
constexpr double insert_tolerance = 0.5;   // px from Q to a side that gets it
constexpr double insert_clearance = 2;     // px from Q to either end of that side
constexpr double snap_corner_radius = 10;  // px
constexpr double snap_middle_radius = 9;   // px
constexpr double snap_side_radius = 8;     // px
constexpr double coincidence = 1e-6;       // m
constexpr double already_there = 1e-7;     // m
constexpr double on_side = 0.0006;         // m

struct Vec {
    double x = 0, y = 0;
};

double distance(double ax, double ay, double bx, double by)
{
    const double dx = ax - bx, dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}

double distance(CanvasPoint a, CanvasPoint b)
{
    return distance(a.x, a.y, b.x, b.y);
}

// The ratio along A→B of the point of the segment nearest to P, within 0…1; 0 for
// a side of zero length.
double segment_ratio(Vec a, Vec b, Vec p)
{
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double len2 = ex * ex + ey * ey;
    if (!(len2 > 0))
        return 0;
    return quorin::clamp_float(((p.x - a.x) * ex + (p.y - a.y) * ey) / len2, 0, 1);
}

Vec along(Vec a, Vec b, double t)
{
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// Corner i of a coordinate list.
Vec corner_of(const double* c, int64_t i)
{
    return {c[2 * i], c[2 * i + 1]};
}

double round4(double v)
{
    return std::round(v * 10000) / 10000;  // std::round: halves away from zero
}

// The first side i (corner i to corner i + 1, closing back to the first) that
// passes within `tol` of p while p lies farther than `clear` from both of its
// ends; -1 when none does.
int64_t first_side_through(const quorin::Array<double>& coords, Vec p, double tol, double clear)
{
    const double* c = coords.data();
    const int64_t m = coords.size() / 2;
    for (int64_t i = 0; i < m; ++i) {
        const Vec a = corner_of(c, i), b = corner_of(c, (i + 1) % m);
        const Vec on = along(a, b, segment_ratio(a, b, p));
        if (distance(on.x, on.y, p.x, p.y) < tol && distance(p.x, p.y, a.x, a.y) > clear &&
            distance(p.x, p.y, b.x, b.y) > clear)
            return i;
    }
    return -1;
}

Point point_text(double x, double y)
{
    return Point{format_number(x, 4), format_number(y, 4)};
}

}  // namespace

CornerHit hit_corner(const Document& document, const PictureState& picture, ViewTransform view,
                     double px, double py)
{
    CornerHit hit;
    double best = corner_radius;
    const CanvasPoint pointer{px, py};
    const int64_t region_count = document.regions.size();
    for (int64_t r = 0; r < region_count; ++r) {
        const Region& region = document.regions.at(r);
        const int64_t n = region.points.size();
        for (int64_t c = 0; c < n; ++c) {
            const Point& p = region.points.at(c);
            const ParsedNumber x = parse_number(p.x);
            // A corner 8 px or more away across is out of reach whatever its y:
            // reading the texts is most of the cost, so its y is not read.
            if (!x.ok || !(std::fabs(to_canvas(view, x.value, 0).x - px) < corner_radius))
                continue;
            const ParsedNumber y = parse_number(p.y);
            if (!y.ok)
                continue;
            const double d = distance(to_canvas(view, x.value, y.value), pointer);
            // The tie band applies between corners, not against the radius: the
            // first corner strictly within 8 px is taken wherever it lies.
            const bool nearer = !hit.found || d < best - corner_tie;
            const bool selected_tie = d < best + corner_tie && region.id == picture.region;
            if (d < corner_radius && (nearer || selected_tie)) {
                hit = {true, r, c};
                best = d;
            }
        }
    }
    return hit;
}

bool hit_side(Document& document, PictureState& picture, ViewTransform view, double px, double py)
{
    // The search, on the canvas.
    double best = side_radius;
    bool found = false;
    Vec q;
    const Vec pointer{px, py};
    for (const Region& region : document.regions) {
        const ReadCoords rc = region_coords(region);
        if (!rc.ok)
            continue;
        const double* c = rc.coords.data();
        const int64_t m = rc.coords.size() / 2;
        for (int64_t i = 0; i < m; ++i) {
            const Vec a = corner_of(c, i), b = corner_of(c, (i + 1) % m);
            const CanvasPoint ac = to_canvas(view, a.x, a.y), bc = to_canvas(view, b.x, b.y);
            const double ex = bc.x - ac.x, ey = bc.y - ac.y;
            const double len2 = ex * ex + ey * ey;
            const double dot = (px - ac.x) * ex + (py - ac.y) * ey;
            const double t = segment_ratio({ac.x, ac.y}, {bc.x, bc.y}, pointer);
            const double d = distance(ac.x + t * ex, ac.y + t * ey, px, py);
            if (d < best) {
                best = d;
                found = true;
                // The new corner: the same ratio, with a floor under the squared length.
                const double tq = quorin::clamp_float(dot / std::fmax(len2, 1e-12), 0, 1);
                q = along(a, b, tq);
            }
        }
    }
    if (!found)
        return false;

    // The insertion, in metres: every region whose outline runs through Q gets it.
    const double tol = insert_tolerance / view.scale;
    const double ends = insert_clearance / view.scale;
    const int64_t region_count = document.regions.size();
    for (int64_t r = 0; r < region_count; ++r) {
        const ReadCoords rc = region_coords(document.regions.at(r));
        const int64_t i = rc.ok ? first_side_through(rc.coords, q, tol, ends) : -1;
        if (i < 0)
            continue;
        Region& region = document.regions.mut(r);
        region.points.insert(i + 1, point_text(q.x, q.y));
        if (region.id == picture.region || picture.region == 0) {
            picture.region = region.id;
            picture.corner = i + 1;
        }
    }
    return true;
}

SnapResult snap_point(const Document& document, const PictureState& picture, ViewTransform view,
                      double x, double y, const quorin::Array<int64_t>& exclude)
{
    const ParsedNumber step = parse_number(picture.snapStep);
    const double spacing = step.ok ? step.value : 0;
    const CanvasPoint target = to_canvas(view, x, y);

    if (picture.snapOn) {
        // Reading the texts is most of the cost, so each region is read once and
        // its corners and sides are both tried from that; a corner or table
        // point found anywhere wins over every side, whatever the order.
        SnapResult hit;
        double best = snap_corner_radius;
        auto try_point = [&](double px, double py) {
            const double d = distance(to_canvas(view, px, py), target);
            if (d < best) {
                hit = {SnapKind::corner, px, py};
                best = d;
            }
        };
        double best_middle = snap_middle_radius, best_on = snap_side_radius;
        bool middle_found = false, on_found = false;
        Vec middle, on;
        const Vec p{x, y};
        std::vector<Vec> corners;
        std::vector<bool> readable;
        const int64_t region_count = document.regions.size();
        for (int64_t r = 0; r < region_count; ++r) {
            const quorin::Array<Point>& points = document.regions.at(r).points;
            const int64_t m = points.size();
            corners.assign(size_t(m), Vec{});
            readable.assign(size_t(m), false);
            bool outline = true;  // every corner reads: the region has sides
            for (int64_t c = 0; c < m; ++c) {
                const ParsedNumber cx = parse_number(points.at(c).x);
                const ParsedNumber cy = parse_number(points.at(c).y);
                corners[size_t(c)] = {cx.value, cy.value};
                readable[size_t(c)] = cx.ok && cy.ok;
                outline = outline && cx.ok && cy.ok;
            }
            for (int64_t c = 0; c < m; ++c) {
                if (readable[size_t(c)] && !has_edge_pair(exclude, r, c))
                    try_point(corners[size_t(c)].x, corners[size_t(c)].y);
            }
            if (!outline || m < 2)
                continue;
            for (int64_t i = 0; i < m; ++i) {
                const int64_t j = (i + 1) % m;
                if (has_edge_pair(exclude, r, i) || has_edge_pair(exclude, r, j))
                    continue;
                const Vec a = corners[size_t(i)], b = corners[size_t(j)];
                const Vec mid = along(a, b, 0.5);
                const double dm = distance(to_canvas(view, mid.x, mid.y), target);
                if (dm < best_middle) {
                    middle_found = true;
                    middle = mid;
                    best_middle = dm;
                }
                const double dx = b.x - a.x, dy = b.y - a.y;
                if (!(dx * dx + dy * dy > 0))
                    continue;
                double t = segment_ratio(a, b, p);
                if (spacing > 0) {
                    // Onto the grid along the side's main direction, unless that
                    // grid point lies off the side.
                    const bool by_x = std::fabs(dx) >= std::fabs(dy);
                    const double base = by_x ? a.x : a.y;
                    const double d = by_x ? dx : dy;
                    const double t2 = (std::round((t * d + base) / spacing) * spacing - base) / d;
                    if (t2 > 0 && t2 < 1)
                        t = t2;
                }
                const Vec q = along(a, b, t);
                const double dq = distance(to_canvas(view, q.x, q.y), target);
                if (dq < best_on) {
                    on_found = true;
                    on = q;
                    best_on = dq;
                }
            }
        }
        // A table point being dragged must not attract itself.
        if (document.water == WaterMode::table && picture.drag != DragKind::water_point) {
            for (const Point& tp : document.table) {
                const ParsedNumber tx = parse_number(tp.x);
                const ParsedNumber ty = parse_number(tp.y);
                if (tx.ok && ty.ok)
                    try_point(tx.value, ty.value);
            }
        }
        if (hit.kind == SnapKind::corner)
            return hit;  // as parsed, not rounded
        if (middle_found)
            return {SnapKind::middle, round4(middle.x), round4(middle.y)};
        if (on_found)
            return {SnapKind::side, round4(on.x), round4(on.y)};
    }

    if (spacing > 0) {
        return {SnapKind::grid, round4(std::round(x / spacing) * spacing),
                round4(std::round(y / spacing) * spacing)};
    }
    return {SnapKind::none, round4(x), round4(y)};
}

bool has_edge_pair(const quorin::Array<int64_t>& list, int64_t a, int64_t b)
{
    const int64_t* v = list.data();
    for (int64_t k = 0; k + 1 < list.size(); k += 2) {
        if (v[k] == a && v[k + 1] == b)
            return true;
    }
    return false;
}

quorin::Array<int64_t> coincident_corners(const Document& document, int64_t region, int64_t corner,
                                          std::source_location where)
{
    const Point& given = document.regions.at(region, where).points.at(corner, where);
    const ParsedNumber x0 = parse_number(given.x);
    const ParsedNumber y0 = parse_number(given.y);
    // A corner whose text is no number has no position to share: it stands alone.
    if (!x0.ok || !y0.ok)
        return {region, corner};
    quorin::Array<int64_t> pairs;
    const int64_t region_count = document.regions.size();
    for (int64_t r = 0; r < region_count; ++r) {
        const quorin::Array<Point>& points = document.regions.at(r).points;
        const int64_t n = points.size();
        for (int64_t c = 0; c < n; ++c) {
            const ParsedNumber x = parse_number(points.at(c).x);
            const ParsedNumber y = parse_number(points.at(c).y);
            if (x.ok && y.ok && std::fabs(x.value - x0.value) < coincidence &&
                std::fabs(y.value - y0.value) < coincidence) {
                pairs.push(r);
                pairs.push(c);
            }
        }
    }
    return pairs;
}

void share_corner(Document& document, double x, double y)
{
    const Vec p{x, y};
    const int64_t region_count = document.regions.size();
    for (int64_t r = 0; r < region_count; ++r) {
        const ReadCoords rc = region_coords(document.regions.at(r));
        const int64_t m = rc.coords.size() / 2;
        if (!rc.ok || m < 1)
            continue;
        const double* c = rc.coords.data();
        bool present = false;
        for (int64_t i = 0; i < m && !present; ++i) {
            present = std::fabs(c[2 * i] - x) < already_there &&
                      std::fabs(c[2 * i + 1] - y) < already_there;
        }
        if (present || m < 2)
            continue;
        // The point itself, not its projection, so that every region that
        // shares it gets the very same texts; a side's ends need no clearance.
        const int64_t i = first_side_through(rc.coords, p, on_side, -1);
        if (i >= 0)
            document.regions.mut(r).points.insert(i + 1, point_text(x, y));
    }
}

void delete_selected_corners(Document& document, int64_t region, int64_t corner,
                             std::source_location where)
{
    const quorin::Array<int64_t> pairs = coincident_corners(document, region, corner, where);
    // From the last pair: a region's later corner goes first, so the earlier
    // index of the same region still names its corner.
    for (int64_t k = pairs.size() / 2 - 1; k >= 0; --k) {
        const int64_t r = pairs.at(2 * k), c = pairs.at(2 * k + 1);
        if (document.regions.at(r).points.size() >= 4)
            document.regions.mut(r).points.remove(c);
    }
}

}  // namespace app
