// geo/mesh/mesh_sizes.cpp: the size field, the pieces along the segments and the
// interior lattices.
//
// Sections: the size field; pieces; the nearness tests; the lattice walks.
#include "geo/mesh/mesh_sizes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geo/geometry/section.h"
#include "geo/mesh/cell_grid.h"
#include "quorin-runtime/lib/number_text.h"

namespace geo {
namespace {

constexpr int64_t top_sections = 400;     // the top line has top_sections + 1 values
constexpr double row_factor = 0.8660254;  // row height of a lattice over its spacing

// round(ln(s/hmin)/ln 2), halves away from zero, clamped to the levels; NaN gives 0.
int64_t size_level(double s, double hmin)
{
    const double l = std::round(std::log(s / hmin) / std::log(2.0));
    if (std::isnan(l))
        return 0;
    return int64_t(quorin::clamp_float(l, 0.0, double(max_size_level)));
}

double region_size(const RegionPolygon& r, double h)
{
    return r.size > 0.0 ? r.size : h;
}

// Distance from (x, y) to the outline of `pts`, each side's projection clamped to
// the side; 1e30 for an outline of fewer than two numbers.
double outline_distance(const quorin::Array<double>& pts, double x, double y)
{
    const int64_t n = pts.size() / 2;
    if (pts.size() < 2)
        return 1e30;
    const double* p = pts.data();
    double best = 1e30;
    for (int64_t j = 0; j < n; ++j) {
        const int64_t k = (j + 1) % n;
        const double ax = p[2 * j], ay = p[2 * j + 1];
        const double dx = p[2 * k] - ax, dy = p[2 * k + 1] - ay;
        const double l2 = dx * dx + dy * dy;
        const double u =
            l2 > 0.0 ? quorin::clamp_float(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
        const double ex = ax + u * dx - x, ey = ay + u * dy - y;
        const double d = std::sqrt(ex * ex + ey * ey);
        if (d < best)
            best = d;
    }
    return best;
}

}  // namespace

// ---- The size field ----

SizeField size_field_new(const quorin::Array<RegionPolygon>& regions, double h, double hmin,
                         bool graded, double gradeDepth, const quorin::Array<double>& box)
{
    SizeField f;
    f.regions = regions;
    f.locator = region_locator(regions);
    f.size = h;
    f.minSize = hmin;
    f.graded = graded;
    f.gradeDepth = gradeDepth;
    const double xmin = box.at(0), ymin = box.at(1), xmax = box.at(2);
    f.x0 = xmin;
    f.step = (xmax - xmin) / double(top_sections);
    // The outer sections move inwards: a vertical through a region's left or right
    // edge would otherwise meet its ground on one side only.
    const double inset = 1e-7 * (xmax - xmin);
    f.top.reserve(top_sections + 1);
    for (int64_t i = 0; i <= top_sections; ++i) {
        double x = f.x0 + double(i) * f.step;
        if (i == 0)
            x += inset;
        if (i == top_sections)
            x -= inset;
        const Section s = vertical_section(regions, x);
        f.top.push(s.tops.empty() ? ymin : s.tops.at(0));
    }
    return f;
}

int64_t target_size_at(const SizeField& field, double x, double y, int64_t r)
{
    const RegionPolygon* reg = field.regions.data();
    const int64_t nreg = field.regions.size();
    double s = region_size(field.regions.at(r), field.size);
    if (field.graded) {
        const double t =
            quorin::clamp_float((x - field.x0) / field.step, 0.0, double(top_sections));
        const int64_t i = std::min(int64_t(std::floor(t)), top_sections - 1);
        const double* top = field.top.data();
        const double ys = top[i] + (t - double(i)) * (top[i + 1] - top[i]);
        const double depth = ys - y;
        if (depth > field.gradeDepth)
            s *= depth > 2.0 * field.gradeDepth ? 4.0 : 2.0;
    }
    // Within 4·sq of a finer region the size is at most 2·sq, within the next 8·sq
    // at most 4·sq, and so on: sizes at most double from one band to the next.
    for (int64_t q = 0; q < nreg; ++q) {
        if (q == r)
            continue;
        const double sq = region_size(reg[q], field.size);
        if (!(sq < s))
            continue;
        const double m = outline_distance(reg[q].pts, x, y);
        double v = 2.0 * sq;
        double d = 2.0 * v;
        if (m > d) {
            while (s > v) {
                v = 2.0 * v;
                d = d + 2.0 * v;
                if (m <= d)
                    break;
            }
        }
        s = std::min(s, v);
    }
    return size_level(s, field.minSize);
}

// ---- Pieces ----

Pieces discretise_segments(ConstraintSet& set, const SizeField& field, double diag,
                           int64_t node_limit)
{
    constexpr int samples = 32;
    Pieces out;
    const double hmin = field.minSize;
    const double e = 1e-5 * diag;
    const int64_t nseg = set.segA.size();
    for (int64_t k = 0; k < nseg; ++k) {
        const int64_t a = set.segA.at(k), b = set.segB.at(k);
        const double ax = set.x.at(a), ay = set.y.at(a);
        const double dx = set.x.at(b) - ax, dy = set.y.at(b) - ay;
        const double len = std::sqrt(dx * dx + dy * dy);
        const double nx = -dy / len, ny = dx / len;  // left normal

        // The size wanted along the segment: the finer of its two sides, probed
        // just off the segment at 32 points; hmin where neither side is ground.
        double m[samples];
        for (int i = 0; i < samples; ++i) {
            const double f = (double(i) + 0.5) / double(samples);
            const double px = ax + f * dx, py = ay + f * dy;
            bool found = false;
            double best = 0.0;
            for (double sigma : {-1.0, 1.0}) {
                const double qx = px + sigma * e * nx, qy = py + sigma * e * ny;
                const int64_t r = locate_region(field.locator, qx, qy);
                if (r < 0)
                    continue;
                const double size = hmin * std::ldexp(1.0, int(target_size_at(field, qx, qy, r)));
                if (!found || size < best)
                    best = size;
                found = true;
            }
            m[i] = found ? best : hmin;
        }
        const double part = len / double(samples);
        double total = 0.0;
        bool uniform = true;
        for (int i = 0; i < samples; ++i) {
            total += part / m[i];
            if (m[i] != m[0])
                uniform = false;
        }
        double n = std::round(total);
        if (std::isnan(n))
            n = 0.0;
        const double np = n >= 2.0 ? n : 1.0;
        const double longest = (uniform ? 1.0 : 2.0) * len / np;
        if (longest > out.maxPiece)
            out.maxPiece = longest;

        if (n < 2.0) {
            out.pieceA.push(a);
            out.pieceB.push(b);
            continue;
        }
        // n − 1 new nodes; past the limit the mesh is refused whatever follows,
        // so nothing more is placed (this also keeps an infinite count finite).
        if (n - 1.0 > double(node_limit - set.x.size())) {
            out.overLimit = true;
            return out;
        }
        const int64_t count = int64_t(n);
        // Cumulative wanted counts C_0 = 0, C_{i+1} = C_i + (L/32)/m_i, inverted
        // below to put node i where the count reaches i·total/n.
        double cum[samples + 1];
        cum[0] = 0.0;
        for (int i = 0; i < samples; ++i)
            cum[i + 1] = cum[i] + part / m[i];
        int64_t prev = a;
        int at = 0;
        for (int64_t i = 1; i < count; ++i) {
            double s;
            if (uniform) {
                s = double(i) / n;
            } else {
                const double c = double(i) * total / n;
                while (at < samples - 1 && c > cum[at + 1])
                    ++at;
                s = (double(at) + (c - cum[at]) / (part / m[at])) / double(samples);
            }
            set.x.push(ax + s * dx);
            set.y.push(ay + s * dy);
            const int64_t node = set.x.size() - 1;
            out.pieceA.push(prev);
            out.pieceB.push(node);
            prev = node;
        }
        out.pieceA.push(prev);
        out.pieceB.push(b);
    }
    return out;
}

// ---- The nearness tests ----

namespace {

// The pieces' end coordinates, copied once: the node list grows while the
// lattices are walked.
struct PieceEnds {
    std::vector<double> ax, ay, bx, by;
};

// Whether (x, y) lies closer than `limit` to piece k, measured to the point of
// the piece at the clamped projection parameter (0 on a piece of zero length).
bool piece_near(const PieceEnds& p, size_t k, double x, double y, double limit)
{
    const double ax = p.ax[k], ay = p.ay[k];
    const double dx = p.bx[k] - ax, dy = p.by[k] - ay;
    const double l2 = dx * dx + dy * dy;
    const double t =
        l2 > 0.0 ? quorin::clamp_float(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
    const double ex = x - (ax + t * dx), ey = y - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey) < limit;
}

// The interior points placed so far, with the spacing of the lattice of each.
struct Placed {
    std::vector<double> x, y, sp;
};

bool point_near(const Placed& pl, size_t j, double x, double y)
{
    const double r = 0.8 * pl.sp[j];
    const double dx = pl.x[j] - x, dy = pl.y[j] - y;
    return std::fabs(dx) < r && std::fabs(dy) < r && dx * dx + dy * dy < r * r;
}

// ---- The lattice walks ----

// One lattice: spacing, size and origin, and what a visit needs.
struct Lattice {
    int64_t level;
    double sp;
    double rows, columns;  // counted from the bounding box
    double xmin, ymin, xmax, ymax;
};

double lattice_y(const Lattice& lat, int64_t j)
{
    return lat.ymin + (double(j) + 0.5) * row_factor * lat.sp;
}
double lattice_x(const Lattice& lat, int64_t j, int64_t c)
{
    return lat.xmin + (double(c) + (j % 2 == 0 ? 0.25 : 0.75)) * lat.sp;
}

// A region's box [x0, y0, x1, y1] widened by `by`.
struct Box {
    double x0, y0, x1, y1;
};

// A region with a coordinate that is not finite gets an unbounded box: its
// sides no longer close, so the crossing test may find it anywhere.
Box region_box(const RegionPolygon& r, double by)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const int64_t n = r.pts.size() / 2;
    const double* p = r.pts.data();
    Box b{inf, inf, -inf, -inf};
    for (int64_t k = 0; k < n; ++k) {
        const double x = p[2 * k], y = p[2 * k + 1];
        if (!std::isfinite(x) || !std::isfinite(y))
            return Box{-inf, -inf, inf, inf};
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
    }
    return Box{b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

struct Span {
    int64_t lo, hi;  // inclusive
};

// Indices i in [0, count) with lo <= origin + (i + offset)·step <= hi, widened by
// one on each side; everything when a bound is not a number.
Span index_span(double lo, double hi, double origin, double step, double offset, double count)
{
    const double last = std::min(count, 0x1p62) - 1.0;
    if (!(last >= 0.0))
        return Span{0, -1};
    if (std::isnan(lo) || std::isnan(hi))
        return Span{0, int64_t(last)};
    const double a = std::floor((lo - origin) / step - offset) - 1.0;
    const double b = std::ceil((hi - origin) / step - offset) + 1.0;
    return Span{int64_t(quorin::clamp_float(a, 0.0, last)),
                int64_t(quorin::clamp_float(b, -1.0, last))};
}

// Sorts spans by start and joins those that overlap or touch.
void merge_spans(std::vector<Span>& spans)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
    size_t out = 0;
    for (const Span& s : spans) {
        if (s.hi < s.lo)
            continue;
        if (out > 0 && s.lo <= spans[out - 1].hi + 1) {
            spans[out - 1].hi = std::max(spans[out - 1].hi, s.hi);
            continue;
        }
        spans[out++] = s;
    }
    spans.resize(out);
}

// The work of one interior-point placement.
struct Placement {
    ConstraintSet& set;
    const SizeField& field;
    const PieceEnds& ends;
    double maxPiece;
    int64_t node_limit;
    LatticeWalk walk;
    Placed placed;
    InteriorWork work;
};

// Visits one lattice point: true when the walk must stop (the node limit).
bool visit(Placement& pl, const Lattice& lat, const CellGrid* pieces, CellGrid* points, double x,
           double y)
{
    ++pl.work.visits;
    if (x >= lat.xmax || y >= lat.ymax)
        return false;
    const int64_t q = locate_region(pl.field.locator, x, y);
    if (q < 0 || target_size_at(pl.field, x, y, q) != lat.level)
        return false;

    const double sp = lat.sp;
    const double window = pl.maxPiece + 2.0 * sp;
    const double clearance = 0.62 * sp;
    const PieceEnds& e = pl.ends;
    auto near_piece = [&](int64_t k) {
        const size_t i = size_t(k);
        return std::fabs(e.ax[i] - x) <= window && std::fabs(e.ay[i] - y) <= window &&
               piece_near(e, i, x, y, clearance);
    };
    if (pieces) {
        if (pieces->any(x, y, near_piece))
            return false;
    } else {
        for (size_t k = 0; k < e.ax.size(); ++k) {
            if (near_piece(int64_t(k)))
                return false;
        }
    }

    if (lat.level > 0) {
        auto near_point = [&](int64_t j) { return point_near(pl.placed, size_t(j), x, y); };
        if (points) {
            if (points->any(x, y, near_point))
                return false;
        } else {
            for (size_t j = 0; j < pl.placed.x.size(); ++j) {
                if (near_point(int64_t(j)))
                    return false;
            }
        }
    }

    pl.set.x.push(x);
    pl.set.y.push(y);
    if (points)
        points->add(int64_t(pl.placed.x.size()), x, y);
    pl.placed.x.push_back(x);
    pl.placed.y.push_back(y);
    pl.placed.sp.push_back(sp);
    if (pl.walk == LatticeWalk::bounded && pl.set.x.size() > pl.node_limit) {
        pl.work.overLimit = true;
        return true;
    }
    return false;
}

void walk_literal(Placement& pl, const Lattice& lat)
{
    const int64_t rows = int64_t(std::min(lat.rows, 0x1p62));
    const int64_t columns = int64_t(std::min(lat.columns, 0x1p62));
    for (int64_t j = 0; j < rows; ++j) {
        const double y = lattice_y(lat, j);
        for (int64_t c = 0; c < columns; ++c)
            visit(pl, lat, nullptr, nullptr, lattice_x(lat, j, c), y);
    }
}

// Rows and columns inside some region's box widened by one lattice step, in the
// literal walk's order. A point outside every such box lies outside every region
// (a region's outline holds its points; the step covers the rounding of the
// crossing test), so the literal walk would skip it at the region test.
bool walk_bounded(Placement& pl, const Lattice& lat)
{
    const quorin::Array<RegionPolygon>& regions = pl.field.regions;
    const double row_h = row_factor * lat.sp;
    std::vector<Box> boxes;
    std::vector<Span> row_spans;
    for (const RegionPolygon& r : regions) {
        if (r.pts.size() < 2)
            continue;  // holds no point
        const Box b = region_box(r, lat.sp);
        boxes.push_back(b);
        row_spans.push_back(index_span(b.y0, b.y1, lat.ymin, row_h, 0.5, lat.rows));
    }
    merge_spans(row_spans);

    // Grids of the level: cells twice the piece window, and 1.6 spacings for the
    // earlier points, whose own spacing is at most this level's.
    const double window = pl.maxPiece + 2.0 * lat.sp;
    CellGrid pieces(lat.xmin, lat.ymin, 2.0 * window);
    const PieceEnds& e = pl.ends;
    for (size_t k = 0; k < e.ax.size(); ++k)
        pieces.add(int64_t(k), e.ax[k], e.ay[k]);
    CellGrid points(lat.xmin, lat.ymin, 1.6 * lat.sp);
    for (size_t j = 0; j < pl.placed.x.size(); ++j)
        points.add(int64_t(j), pl.placed.x[j], pl.placed.y[j]);

    std::vector<Span> column_spans;
    for (const Span& rs : row_spans) {
        for (int64_t j = rs.lo; j <= rs.hi; ++j) {
            const double y = lattice_y(lat, j);
            const double offset = j % 2 == 0 ? 0.25 : 0.75;
            column_spans.clear();
            for (const Box& b : boxes) {
                if (y >= b.y0 && y <= b.y1)
                    column_spans.push_back(
                        index_span(b.x0, b.x1, lat.xmin, lat.sp, offset, lat.columns));
            }
            merge_spans(column_spans);
            for (const Span& cs : column_spans) {
                for (int64_t c = cs.lo; c <= cs.hi; ++c) {
                    const double x = lattice_x(lat, j, c);
                    bool inside = false;
                    for (const Box& b : boxes) {
                        if (y >= b.y0 && y <= b.y1 && x >= b.x0 && x <= b.x1) {
                            inside = true;
                            break;
                        }
                    }
                    if (inside && visit(pl, lat, &pieces, &points, x, y))
                        return true;
                }
            }
        }
    }
    return false;
}

// ceil(v) + extra, with a NaN counted as 0 before the addition.
double lattice_count(double v, double extra)
{
    const double c = std::ceil(v);
    return (std::isnan(c) ? 0.0 : c) + extra;
}

}  // namespace

InteriorWork place_interior_points(ConstraintSet& set, const SizeField& field, const Pieces& pieces,
                                   const quorin::Array<double>& box, int64_t node_limit,
                                   LatticeWalk walk)
{
    const double xmin = box.at(0), ymin = box.at(1), xmax = box.at(2), ymax = box.at(3);
    const double w = xmax - xmin, h = ymax - ymin;
    const double hmin = field.minSize;

    int64_t max_level = 0;
    for (const RegionPolygon& r : field.regions)
        max_level = std::max(max_level,
                             size_level(region_size(r, field.size), hmin) + (field.graded ? 2 : 0));
    max_level = std::min(max_size_level, max_level);

    PieceEnds ends;
    const int64_t npieces = pieces.pieceA.size();
    for (int64_t k = 0; k < npieces; ++k) {
        const int64_t a = pieces.pieceA.at(k), b = pieces.pieceB.at(k);
        ends.ax.push_back(set.x.at(a));
        ends.ay.push_back(set.y.at(a));
        ends.bx.push_back(set.x.at(b));
        ends.by.push_back(set.y.at(b));
    }

    Placement pl{set, field, ends, pieces.maxPiece, node_limit, walk, {}, {}};
    for (int64_t level = 0; level <= max_level; ++level) {
        Lattice lat;
        lat.level = level;
        lat.sp = hmin * std::ldexp(1.0, int(level));
        lat.rows = lattice_count(h / (row_factor * lat.sp), 1.0);
        lat.columns = lattice_count(w / lat.sp, 2.0);
        lat.xmin = xmin;
        lat.ymin = ymin;
        lat.xmax = xmax;
        lat.ymax = ymax;
        if (walk == LatticeWalk::literal) {
            walk_literal(pl, lat);
        } else if (walk_bounded(pl, lat)) {
            break;
        }
    }
    return pl.work;
}

}  // namespace geo
