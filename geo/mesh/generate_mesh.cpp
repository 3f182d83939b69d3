// geo/mesh/generate_mesh.cpp: from a model's geometry to six-node triangles.
//
// Sections: fixed nodes and segments; triangulation, recovery and smoothing;
// six-node elements and numbering; bar and wall node lists; generate_mesh.
#include "geo/mesh/generate_mesh.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "geo/geometry/polygon.h"
#include "geo/geometry/section.h"
#include "geo/mesh/delaunay.h"
#include "quorin-runtime/lib/map.h"
#include "quorin-runtime/lib/number_text.h"

namespace geo {
namespace {

using quorin::Array;
using quorin::Str;

// A triangulation of n nodes has about 2n triangles: the node limit is what the
// refusal's "about 90 000 elements" stands for.
constexpr int64_t node_limit = 45000;
static_assert(2 * node_limit == 90000);
constexpr double area_limit = 400000.0;  // elements of the smallest size that cover the ground
// An equilateral triangle of side h covers 0.433·h² (√3/4 to three digits).
constexpr double triangle_area = 0.433;
// Without a size of its own the model takes the side at which 1200 such triangles
// cover the ground: √(A / 519.6).
constexpr double default_size_divisor = 1200 * triangle_area;
static_assert(default_size_divisor == 519.6);
constexpr int recovery_passes = 40;
constexpr int triangulations = 3;
constexpr int smoothing_sweeps = 4;
constexpr double param_low = -1e-9;  // parameter window along a segment or line
constexpr double param_high = 1.000000001;

// Whether elements of side h would be too many for a ground of this area.
bool too_small(double area, double h)
{
    return area / (triangle_area * (h * h)) > area_limit;
}

// The element size to name when a size is too small: the size at which elements
// of one size covering the ground would number about 90 000 (the node limit's
// elements), a twentieth larger for the nodes along the outlines, rounded up to
// two significant digits (a ground of 100 m² gets 0.054 m). A whole mesh at that
// size stays within both limits.
double smallest_size(double area)
{
    constexpr double outline_room = 1.05;
    const double exact = outline_room * std::sqrt(area / (triangle_area * double(2 * node_limit)));
    // The digits as a whole number k over a power of ten, divided rather than
    // multiplied by a step below 1, so that the size is the double nearest its
    // decimal (1.7, not 1.7000000000000002).
    const double e = std::floor(std::log10(exact)) - 1.0;
    if (e >= 0)
        return std::ceil(exact / std::pow(10.0, e)) * std::pow(10.0, e);
    const double scale = std::pow(10.0, -e);
    return std::ceil(exact * scale) / scale;
}

GeneratedMesh refused(const Str& message)
{
    GeneratedMesh out;
    out.mesh.problem = message;
    return out;
}

// ---- Fixed nodes and segments ----

// Per bar the head node; per line (bars, then walls) its start and end node.
struct Lines {
    Array<int64_t> barHead;
    Array<int64_t> lineStart;
    Array<int64_t> lineEnd;
};

void add_outlines(ConstraintSet& set, const Array<RegionPolygon>& regions)
{
    for (const RegionPolygon& r : regions) {
        if (r.pts.size() < 6)
            continue;
        const int64_t n = r.pts.size() / 2;
        std::vector<int64_t> node(static_cast<size_t>(n));
        for (int64_t j = 0; j < n; ++j)
            node[size_t(j)] = find_or_add_node(set, r.pts.at(2 * j), r.pts.at(2 * j + 1));
        for (int64_t j = 0; j < n; ++j)
            add_segment(set, node[size_t(j)], node[size_t((j + 1) % n)]);
    }
}

// The free length of a bar is no segment: elements need not follow it.
void add_bars(ConstraintSet& set, const Array<ModelBar>& bars, Lines& lines)
{
    for (const ModelBar& b : bars) {
        const double dx = b.x2 - b.x1, dy = b.y2 - b.y1;
        const double l2 = dx * dx + dy * dy;
        const double len = std::sqrt(l2);
        const double f = quorin::clamp_float(b.free, 0.0, len);
        const int64_t head = find_or_add_node(set, b.x1, b.y1);
        int64_t bond_start = head;
        if (f > 0.0 && l2 > 0.0) {
            const double t = f / len;
            bond_start = find_or_add_node(set, b.x1 + t * dx, b.y1 + t * dy);
        }
        const int64_t end = find_or_add_node(set, b.x2, b.y2);
        add_segment(set, bond_start, end);
        lines.barHead.push(head);
        lines.lineStart.push(bond_start);
        lines.lineEnd.push(end);
    }
}

void add_walls(ConstraintSet& set, const Array<ModelWall>& walls, Lines& lines)
{
    for (const ModelWall& w : walls) {
        const int64_t a = find_or_add_node(set, w.x1, w.y1);
        const int64_t b = find_or_add_node(set, w.x2, w.y2);
        add_segment(set, a, b);
        lines.lineStart.push(a);
        lines.lineEnd.push(b);
    }
}

// Nodes on the ground's top at the ends of every surcharge and under every line
// load, except within the tolerance of the box's sides.
void add_load_points(ConstraintSet& set, const BuiltModel& model, const Array<double>& box)
{
    std::vector<double> xs;
    for (const ModelSurcharge& s : model.surcharges) {
        xs.push_back(s.x1);
        xs.push_back(s.x2);
    }
    for (const ModelLineLoad& l : model.lineLoads)
        xs.push_back(l.x);
    const double xmin = box.at(0), xmax = box.at(2);
    for (double x : xs) {
        if (!(xmin + set.tol < x && x < xmax - set.tol))
            continue;
        const Section s = vertical_section(model.regions, x);
        if (!s.tops.empty())
            find_or_add_node(set, x, s.tops.at(0));
    }
}

// A uniform grid of about n cells over a box, each cell listing the items
// whose (widened) boxes meet it. It only narrows the pairs that the exact tests
// below look at: an item is listed wherever it might pass them, and the tests
// then run in the order the full scan of every pair would take.
struct BoxGrid {
    double x0 = 0, y0 = 0, cw = 1, ch = 1;
    int64_t nx = 1, ny = 1;
    std::vector<std::vector<int64_t>> cells;
};

BoxGrid box_grid(double xmin, double ymin, double xmax, double ymax, int64_t n)
{
    BoxGrid g;
    const double w = xmax - xmin, h = ymax - ymin;
    const double count = double(std::max<int64_t>(n, 1));
    const double side = w * h > 0.0 ? std::sqrt(w * h / count) : std::max(w, h) / count;
    const auto cells_along = [&](double length) {
        if (!(side > 0.0) || !(length > 0.0))
            return int64_t(1);
        return int64_t(quorin::clamp_float(std::ceil(length / side), 1.0, count));
    };
    g.x0 = xmin;
    g.y0 = ymin;
    g.nx = cells_along(w);
    g.ny = cells_along(h);
    g.cw = g.nx > 1 ? w / double(g.nx) : 1.0;
    g.ch = g.ny > 1 ? h / double(g.ny) : 1.0;
    g.cells.resize(size_t(g.nx * g.ny));
    return g;
}

// The cells from lo to hi along one axis, clamped to the grid (NaN to its start).
void cell_span(double lo, double hi, double origin, double step, int64_t count, int64_t& first,
               int64_t& last)
{
    const double top = double(count - 1);
    const double a = std::floor((lo - origin) / step), b = std::floor((hi - origin) / step);
    first = int64_t(a >= 0.0 ? std::min(a, top) : 0.0);
    last = int64_t(b >= 0.0 ? std::min(b, top) : 0.0);
}

template <class F> void for_cells(const BoxGrid& g, const double box[4], F&& f)
{
    int64_t i0, i1, j0, j1;
    cell_span(box[0], box[2], g.x0, g.cw, g.nx, i0, i1);
    cell_span(box[1], box[3], g.y0, g.ch, g.ny, j0, j1);
    for (int64_t i = i0; i <= i1; ++i) {
        for (int64_t j = j0; j <= j1; ++j)
            f(size_t(i * g.ny + j));
    }
}

// The box of segment k, widened by `margin`.
void segment_box(const ConstraintSet& set, int64_t k, double margin, double box[4])
{
    const int64_t a = set.segA.at(k), b = set.segB.at(k);
    box[0] = std::min(set.x.at(a), set.x.at(b)) - margin;
    box[1] = std::min(set.y.at(a), set.y.at(b)) - margin;
    box[2] = std::max(set.x.at(a), set.x.at(b)) + margin;
    box[3] = std::max(set.y.at(a), set.y.at(b)) + margin;
}

bool boxes_meet(const double* p, const double* q)
{
    return !(p[2] < q[0] || q[2] < p[0] || p[3] < q[1] || q[3] < p[1]);
}

// The indexes listed in the cells that `box` meets, each once, ascending.
std::vector<int64_t> listed_near(const BoxGrid& g, const double box[4],
                                 std::vector<int64_t>& seen_at, int64_t stamp)
{
    std::vector<int64_t> out;
    for_cells(g, box, [&](size_t c) {
        for (const int64_t k : g.cells[c]) {
            if (seen_at[size_t(k)] != stamp) {
                seen_at[size_t(k)] = stamp;
                out.push_back(k);
            }
        }
    });
    std::sort(out.begin(), out.end());
    return out;
}

// A node where two segments cross; crossings at shared ends fall on those ends.
// Pairs are taken in the order i < j, j ascending, as a scan of every pair would;
// only pairs whose boxes meet (widened far beyond the parameter window, whose
// crossings lie within 1e-9 of either segment's length from it) are tested.
void add_crossings(ConstraintSet& set)
{
    const int64_t nseg = set.segA.size();
    if (nseg < 2)
        return;
    std::vector<double> boxes(size_t(4 * nseg));
    double lo_x = INFINITY, lo_y = INFINITY, hi_x = -INFINITY, hi_y = -INFINITY;
    for (int64_t k = 0; k < nseg; ++k) {
        const int64_t a = set.segA.at(k), b = set.segB.at(k);
        const double len = std::hypot(set.x.at(b) - set.x.at(a), set.y.at(b) - set.y.at(a));
        double* box = boxes.data() + 4 * k;
        segment_box(set, k, 1e-6 * len + set.tol, box);
        lo_x = std::fmin(lo_x, box[0]);
        lo_y = std::fmin(lo_y, box[1]);
        hi_x = std::fmax(hi_x, box[2]);
        hi_y = std::fmax(hi_y, box[3]);
    }
    BoxGrid grid = box_grid(lo_x, lo_y, hi_x, hi_y, nseg);
    for (int64_t k = 0; k < nseg; ++k)
        for_cells(grid, boxes.data() + 4 * k, [&](size_t c) { grid.cells[c].push_back(k); });
    std::vector<int64_t> seen_at(size_t(nseg), -1);

    for (int64_t i = 0; i < nseg; ++i) {
        const double* box_i = boxes.data() + 4 * i;
        for (const int64_t j : listed_near(grid, box_i, seen_at, i)) {
            if (j <= i || !boxes_meet(box_i, boxes.data() + 4 * j))
                continue;
            const int64_t a = set.segA.at(i), b = set.segB.at(i);
            const int64_t c = set.segA.at(j), d = set.segB.at(j);
            const double* x = set.x.data();
            const double* y = set.y.data();
            const double den = (x[b] - x[a]) * (y[d] - y[c]) - (x[d] - x[c]) * (y[b] - y[a]);
            if (std::fabs(den) < 1e-14)
                continue;
            const double t = ((x[c] - x[a]) * (y[d] - y[c]) - (y[c] - y[a]) * (x[d] - x[c])) / den;
            const double u = ((x[c] - x[a]) * (y[b] - y[a]) - (y[c] - y[a]) * (x[b] - x[a])) / den;
            if (param_low < t && t < param_high && param_low < u && u < param_high) {
                const double px = x[a] + t * (x[b] - x[a]);
                const double py = y[a] + t * (y[b] - y[a]);
                find_or_add_node(set, px, py);
            }
        }
    }
}

// Nodes of `xs`, `ys` among `candidates` (in order) that lie on the line from s
// to e, within `dist` of it and with a parameter in the window, sorted stably by
// their parameter.
Array<int64_t> nodes_on_line(const double* xs, const double* ys,
                             const std::vector<int64_t>& candidates, int64_t s, int64_t e,
                             double dist)
{
    const double sx = xs[s], sy = ys[s];
    const double dx = xs[e] - sx, dy = ys[e] - sy;
    const double l2 = dx * dx + dy * dy;
    const double len = std::sqrt(l2);
    Array<int64_t> on;
    Array<double> param;
    for (int64_t k : candidates) {
        const double t = ((xs[k] - sx) * dx + (ys[k] - sy) * dy) / l2;
        if (t < param_low || t > param_high)
            continue;
        const double off = std::fabs((xs[k] - sx) * dy - (ys[k] - sy) * dx) / len;
        if (!(off <= dist))
            continue;
        on.push(k);
        param.push(t);
    }
    // Sort positions into `on` by parameter; equal parameters keep their order.
    Array<int64_t> order;
    order.reserve(on.size());
    for (int64_t i = 0; i < on.size(); ++i)
        order.push(i);
    const double* p = param.data();
    order = order.sort_by([p](int64_t i, int64_t j) { return p[i] < p[j]; });
    Array<int64_t> sorted;
    sorted.reserve(on.size());
    for (int64_t i : order)
        sorted.push(on.at(i));
    return sorted;
}

// Rebuilds the segments so that every node on a segment splits it: afterwards
// segments meet only at their ends. Segments not longer than the tolerance go.
void split_segments(ConstraintSet& set)
{
    const Array<int64_t> old_a = set.segA, old_b = set.segB;
    set.segA = Array<int64_t>();
    set.segB = Array<int64_t>();
    // Each segment looks only at the nodes near its box, in index order, which
    // nodes_on_line then treats as it would every node: one beyond the box
    // (widened well past its distance and parameter window) is never on it.
    const int64_t n = set.x.size();
    const double* xs = set.x.data();
    const double* ys = set.y.data();
    double lo_x = INFINITY, lo_y = INFINITY, hi_x = -INFINITY, hi_y = -INFINITY;
    for (int64_t k = 0; k < n; ++k) {
        lo_x = std::fmin(lo_x, xs[k]);
        lo_y = std::fmin(lo_y, ys[k]);
        hi_x = std::fmax(hi_x, xs[k]);
        hi_y = std::fmax(hi_y, ys[k]);
    }
    BoxGrid grid = box_grid(lo_x, lo_y, hi_x, hi_y, n);
    for (int64_t k = 0; k < n; ++k) {
        const double at[4] = {xs[k], ys[k], xs[k], ys[k]};
        for_cells(grid, at, [&](size_t c) { grid.cells[c].push_back(k); });
    }
    std::vector<int64_t> seen_at(size_t(n), -1);
    for (int64_t i = 0; i < old_a.size(); ++i) {
        const int64_t a = old_a.at(i), b = old_b.at(i);
        const double dx = set.x.at(b) - set.x.at(a), dy = set.y.at(b) - set.y.at(a);
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len <= set.tol)
            continue;
        const double margin = 1e-6 * len + 2.0 * set.tol;
        const double box[4] = {std::min(xs[a], xs[b]) - margin, std::min(ys[a], ys[b]) - margin,
                               std::max(xs[a], xs[b]) + margin, std::max(ys[a], ys[b]) + margin};
        const std::vector<int64_t> near = listed_near(grid, box, seen_at, i);
        const Array<int64_t> on = nodes_on_line(xs, ys, near, a, b, set.tol);
        for (int64_t k = 0; k + 1 < on.size(); ++k)
            add_segment(set, on.at(k), on.at(k + 1));
    }
}

// ---- Triangulation, recovery and smoothing ----

// Key of the side between nodes a and b, the smaller first; n exceeds every node.
int64_t side_key(int64_t a, int64_t b, int64_t n)
{
    return std::min(a, b) * n + std::max(a, b);
}

struct Nodes {
    Array<double> x, y;
};

struct Elements {
    std::vector<int64_t> corner;  // 3 per element, counter-clockwise
    std::vector<int64_t> soil;    // the soil of the region that holds the element
};

// Inserts the midpoint of every piece whose side is missing from `t`, splitting
// the piece there, until a pass finds none or the passes run out. False, at once,
// when the nodes grow past `node_limit`: pieces that lie very close together
// (bars a millimetre apart) can be split until the mesh is far past the limit
// that the nodes placed before were held to.
bool recover_pieces(Triangulation& t, Nodes& nodes, Array<int64_t>& piece_a,
                    Array<int64_t>& piece_b, int64_t node_limit)
{
    for (int pass = 0; pass < recovery_passes; ++pass) {
        const int64_t n = t.x.size() + 1;
        quorin::Map<int64_t, bool> sides;  // looked up only
        const int64_t* tri = t.tri.data();
        const int64_t ntri = t.tri.size() / 3;
        for (int64_t e = 0; e < ntri; ++e) {
            for (int k = 0; k < 3; ++k) {
                const int64_t a = tri[3 * e + k], b = tri[3 * e + (k + 1) % 3];
                if (a < b)
                    sides.set(a * n + b, true);
            }
        }
        bool missing = false;
        const int64_t count = piece_a.size();
        for (int64_t k = 0; k < count; ++k) {
            const int64_t a = piece_a.at(k), b = piece_b.at(k);
            if (sides.contains(side_key(a + 3, b + 3, n)))
                continue;
            missing = true;
            if (nodes.x.size() >= node_limit)
                return false;
            const double mx = (nodes.x.at(a) + nodes.x.at(b)) / 2.0;
            const double my = (nodes.y.at(a) + nodes.y.at(b)) / 2.0;
            nodes.x.push(mx);
            nodes.y.push(my);
            const int64_t m = nodes.x.size() - 1;
            delaunay_insert(t, mx, my);
            piece_b.set(k, m);
            piece_a.push(m);
            piece_b.push(b);
        }
        if (!missing)
            return true;
    }
    return true;
}

// The triangles of `t` that are elements: no corner on the enclosing triangle,
// the centroid in a region, and twice the area above 1e-14·diag². With
// `overlaps`, also the pairs of regions that both hold an element's centroid.
Elements collect_elements(const Triangulation& t, const Nodes& nodes, const RegionLocator& regions,
                          double diag, std::set<std::pair<int64_t, int64_t>>* overlaps)
{
    Elements els;
    const double min_area2 = 1e-14 * (diag * diag);
    const double* x = nodes.x.data();
    const double* y = nodes.y.data();
    const int64_t* tri = t.tri.data();
    const int64_t ntri = t.tri.size() / 3;
    const int64_t nreg = regions.polys.size();
    for (int64_t e = 0; e < ntri; ++e) {
        const int64_t a = tri[3 * e] - 3, b = tri[3 * e + 1] - 3, c = tri[3 * e + 2] - 3;
        if (a < 0 || b < 0 || c < 0)
            continue;
        const double gx = (x[a] + x[b] + x[c]) / 3.0;
        const double gy = (y[a] + y[b] + y[c]) / 3.0;
        const int64_t r = locate_region(regions, gx, gy);
        if (r < 0)
            continue;
        if ((x[b] - x[a]) * (y[c] - y[a]) - (x[c] - x[a]) * (y[b] - y[a]) <= min_area2)
            continue;
        els.corner.insert(els.corner.end(), {a, b, c});
        els.soil.push_back(regions.polys.at(r).soil);
        if (overlaps) {
            for (int64_t q = r + 1; q < nreg; ++q) {
                if (region_holds(regions, q, gx, gy))
                    overlaps->emplace(r, q);
            }
        }
    }
    return els;
}

// Moves every free node 0.6 of the way to the mean of its neighbours, four
// times; a side shared by two elements counts twice. Fixed are the nodes before
// `fixed_count` and every end of a piece.
void smooth(Nodes& nodes, const Elements& els, int64_t fixed_count, const Array<int64_t>& piece_a,
            const Array<int64_t>& piece_b)
{
    const size_t n = size_t(nodes.x.size());
    std::vector<char> fixed(n, 0);
    for (size_t i = 0; i < n && int64_t(i) < fixed_count; ++i)
        fixed[i] = 1;
    for (int64_t a : piece_a)
        fixed[size_t(a)] = 1;
    for (int64_t b : piece_b)
        fixed[size_t(b)] = 1;

    std::vector<double> sx(n), sy(n);
    std::vector<int64_t> cnt(n);
    const size_t nel = els.soil.size();
    const int64_t* corner = els.corner.data();
    double* x = nodes.x.mutable_data();
    double* y = nodes.y.mutable_data();
    for (int sweep = 0; sweep < smoothing_sweeps; ++sweep) {
        std::fill(sx.begin(), sx.end(), 0.0);
        std::fill(sy.begin(), sy.end(), 0.0);
        std::fill(cnt.begin(), cnt.end(), 0);
        for (size_t e = 0; e < nel; ++e) {
            for (int k = 0; k < 3; ++k) {
                const int64_t i = corner[3 * e + k], j = corner[3 * e + (k + 1) % 3];
                sx[size_t(j)] += x[i];
                sy[size_t(j)] += y[i];
                cnt[size_t(j)] += 1;
                sx[size_t(i)] += x[j];
                sy[size_t(i)] += y[j];
                cnt[size_t(i)] += 1;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            if (fixed[i] || cnt[i] == 0)
                continue;
            const double c = double(cnt[i]);
            x[i] = 0.4 * x[i] + 0.6 * sx[i] / c;
            y[i] = 0.4 * y[i] + 0.6 * sy[i] / c;
        }
    }
}

// ---- Six-node elements and numbering ----

struct SixNode {
    quorin::Map<int64_t, int64_t> side;  // side key -> side index; looked up only
    int64_t key_base = 0;                // n in the side key
    std::vector<int64_t> elem_side;      // 3 per element: side index of 1-2, 2-3, 3-1
    std::vector<int64_t> side_count;     // elements that have the side
    std::vector<int64_t> final_number;   // node or mid-side node -> final number
    int64_t corner_count = 0;            // mid-side node i is final_number[corner_count + i]
    std::vector<char> used;              // per node: a corner of some element
};

SixNode number_nodes(const Nodes& nodes, const Elements& els, Mesh& mesh)
{
    SixNode six;
    const int64_t n = nodes.x.size();
    six.corner_count = n;
    six.key_base = n + 1;
    six.used.assign(size_t(n), 0);
    const size_t nel = els.soil.size();
    const double* x = nodes.x.data();
    const double* y = nodes.y.data();

    std::vector<double> all_x(x, x + n), all_y(y, y + n);
    for (size_t e = 0; e < nel; ++e) {
        for (int k = 0; k < 3; ++k) {
            const int64_t a = els.corner[3 * e + size_t(k)];
            const int64_t b = els.corner[3 * e + size_t((k + 1) % 3)];
            six.used[size_t(a)] = 1;
            const int64_t key = side_key(a, b, six.key_base);
            const std::optional<int64_t> known = six.side.get(key);
            int64_t s;
            if (known) {
                s = *known;
            } else {
                s = int64_t(six.side_count.size());
                six.side.set(key, s);
                six.side_count.push_back(0);
                all_x.push_back((x[a] + x[b]) / 2.0);
                all_y.push_back((y[a] + y[b]) / 2.0);
            }
            six.side_count[size_t(s)] += 1;
            six.elem_side.push_back(s);
        }
    }

    // Used corners by index, then the mid-side nodes in creation order, sorted
    // stably by x and then y: the position is the final number.
    Array<int64_t> ids;
    for (int64_t i = 0; i < n; ++i) {
        if (six.used[size_t(i)])
            ids.push(i);
    }
    for (size_t s = 0; s < six.side_count.size(); ++s)
        ids.push(n + int64_t(s));
    const double* ax = all_x.data();
    const double* ay = all_y.data();
    ids = ids.sort_by([ax, ay](int64_t a, int64_t b) {
        return ax[a] < ax[b] || (ax[a] == ax[b] && ay[a] < ay[b]);
    });

    six.final_number.assign(all_x.size(), -1);
    mesh.x.reserve(ids.size());
    mesh.y.reserve(ids.size());
    for (int64_t pos = 0; pos < ids.size(); ++pos) {
        const int64_t id = ids.at(pos);
        six.final_number[size_t(id)] = pos;
        mesh.x.push(ax[id]);
        mesh.y.push(ay[id]);
    }
    return six;
}

void fill_elements(const Elements& els, const SixNode& six, Mesh& mesh)
{
    const size_t nel = els.soil.size();
    const int64_t* fin = six.final_number.data();
    mesh.tri.reserve(int64_t(6 * nel));
    mesh.soil.reserve(int64_t(nel));
    for (size_t e = 0; e < nel; ++e) {
        const int64_t* c = els.corner.data() + 3 * e;
        const int64_t* s = six.elem_side.data() + 3 * e;
        for (int k = 0; k < 3; ++k)
            mesh.tri.push(fin[c[k]]);
        for (int k = 0; k < 3; ++k)
            mesh.tri.push(fin[six.corner_count + s[k]]);
        mesh.soil.push(els.soil[e]);
        for (int k = 0; k < 3; ++k) {
            if (six.side_count[size_t(s[k])] != 1)
                continue;
            mesh.edges.push(fin[c[k]]);
            mesh.edges.push(fin[six.corner_count + s[k]]);
            mesh.edges.push(fin[c[(k + 1) % 3]]);
        }
    }
}

// ---- Bar and wall node lists ----

// The element sides along the line from node s to node e, in final numbers;
// `whole` tells whether they join s to e without a gap.
struct LineNodes {
    Array<int64_t> list;
    bool whole = true;
};

LineNodes line_nodes(const Nodes& nodes, const SixNode& six,
                     const std::vector<int64_t>& used_corners, int64_t s, int64_t e, double tol)
{
    LineNodes out;
    const double* x = nodes.x.data();
    const double* y = nodes.y.data();
    const double dx = x[e] - x[s], dy = y[e] - y[s];
    if (!(std::sqrt(dx * dx + dy * dy) > tol))
        return out;
    const Array<int64_t> on = nodes_on_line(x, y, used_corners, s, e, 10.0 * tol);
    out.whole = on.size() >= 2 && on.at(0) == s && on.at(on.size() - 1) == e;
    const int64_t* fin = six.final_number.data();
    for (int64_t k = 0; k + 1 < on.size(); ++k) {
        const int64_t p = on.at(k), q = on.at(k + 1);
        const std::optional<int64_t> side = six.side.get(side_key(p, q, six.key_base));
        if (!side) {
            out.whole = false;
            continue;
        }
        out.list.push(fin[p]);
        out.list.push(fin[six.corner_count + *side]);
        out.list.push(fin[q]);
    }
    return out;
}

}  // namespace

// ---- generate_mesh ----

GeneratedMesh generate_mesh(const BuiltModel& model, LatticeWalk walk)
{
    const Array<RegionPolygon>& regions = model.regions;

    // Checks and sizes.
    const Array<double> box = bounding_box(regions);
    const double xmin = box.at(0), ymin = box.at(1), xmax = box.at(2), ymax = box.at(3);
    const double w = xmax - xmin, h_box = ymax - ymin;
    if (regions.empty() || w * w + h_box * h_box == 0.0)
        return refused("There is no ground to analyse."_s);
    double area = 0.0;
    for (const RegionPolygon& r : regions)
        area += std::fabs(signed_area(r.pts));
    const double h = model.size > 0.0 ? model.size : std::sqrt(area / default_size_divisor);
    double hmin = h;
    for (const RegionPolygon& r : regions) {
        if (r.size > 0.0 && r.size < hmin)
            hmin = r.size;
    }
    if (too_small(area, hmin)) {
        return refused(quorin::str_interpolate(
            {quorin::interp_str("Elements "_s), quorin::interp_float(hmin),
             quorin::interp_str(" m across are too small for this ground. Make them at least "_s),
             quorin::interp_float(smallest_size(area)), quorin::interp_str(" m across."_s)}));
    }
    const Str too_many = "This would give more than about 90 000 elements. Make them larger."_s;

    // Grading and tolerance.
    const bool graded = model.grade && model.gradeDepth > 0.0;
    const double diag = std::sqrt(w * w + h_box * h_box);
    ConstraintSet set;
    set.tol = 1e-7 * diag;
    const SizeField field = size_field_new(regions, h, hmin, graded, model.gradeDepth, box);

    // Fixed nodes and segments.
    Lines lines;
    add_outlines(set, regions);
    // The outline's corners alone may already be more nodes than a mesh may
    // have: nothing after this could bring the count down.
    if (set.x.size() > node_limit)
        return refused(too_many);
    add_bars(set, model.bars, lines);
    add_walls(set, model.walls, lines);
    add_load_points(set, model, box);
    add_crossings(set);
    split_segments(set);

    // Pieces and interior points.
    Pieces pieces = discretise_segments(set, field, diag, node_limit);
    if (pieces.overLimit)
        return refused(too_many);
    const int64_t fixed_count = set.x.size();
    const InteriorWork work = place_interior_points(set, field, pieces, box, node_limit, walk);
    if (work.overLimit || set.x.size() > node_limit) {
        GeneratedMesh out = refused(too_many);
        out.latticeVisits = work.visits;
        return out;
    }

    // Three triangulations; the first two are followed by smoothing, and each
    // starts from the nodes the previous one moved.
    Nodes nodes{set.x, set.y};
    Elements els;
    std::set<std::pair<int64_t, int64_t>> overlaps;
    for (int round = 0; round < triangulations; ++round) {
        Triangulation t = new_triangulation(xmin, ymin, xmax, ymax);
        const int64_t n = nodes.x.size();
        for (int64_t i = 0; i < n; ++i)
            delaunay_insert(t, nodes.x.at(i), nodes.y.at(i));
        if (!recover_pieces(t, nodes, pieces.pieceA, pieces.pieceB, node_limit)) {
            GeneratedMesh out = refused(too_many);
            out.latticeVisits = work.visits;
            return out;
        }
        const bool last = round + 1 == triangulations;
        els = collect_elements(t, nodes, field.locator, diag, last ? &overlaps : nullptr);
        if (round + 1 < triangulations)
            smooth(nodes, els, fixed_count, pieces.pieceA, pieces.pieceB);
    }
    if (els.soil.empty()) {
        GeneratedMesh out = refused("The ground couldn't be divided into elements."_s);
        out.latticeVisits = work.visits;
        return out;
    }

    // Six-node elements, numbering and the element lists.
    GeneratedMesh out;
    out.latticeVisits = work.visits;
    for (const auto& [i, j] : overlaps) {
        out.overlaps.push(i);
        out.overlaps.push(j);
    }
    Mesh& mesh = out.mesh;
    const SixNode six = number_nodes(nodes, els, mesh);
    fill_elements(els, six, mesh);

    // Node lists along bars and walls.
    std::vector<int64_t> used_corners;
    for (size_t i = 0; i < six.used.size(); ++i) {
        if (six.used[i])
            used_corners.push_back(int64_t(i));
    }
    const int64_t nbars = model.bars.size();
    for (int64_t i = 0; i < lines.lineStart.size(); ++i) {
        const int64_t s = lines.lineStart.at(i), e = lines.lineEnd.at(i);
        LineNodes ln = line_nodes(nodes, six, used_corners, s, e, set.tol);
        if (i < nbars) {
            mesh.barNodes.push(ln.list);
            const int64_t head = lines.barHead.at(i);
            if (head != s && six.used[size_t(head)] && six.used[size_t(s)]) {
                mesh.barLink.push(six.final_number[size_t(head)]);
                mesh.barLink.push(six.final_number[size_t(s)]);
            } else {
                mesh.barLink.push(-1);
                mesh.barLink.push(-1);
            }
            if (!ln.whole)
                out.partialBars.push(i);
        } else {
            mesh.wallNodes.push(ln.list);
            if (!ln.whole)
                out.partialWalls.push(i - nbars);
        }
    }
    return out;
}

}  // namespace geo
