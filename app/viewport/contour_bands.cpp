// app/viewport/contour_bands.cpp: clipping at a level, and the bands.
#include "app/viewport/contour_bands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/viewport/contour_colour.h"
#include "app/viewport/picture_style.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/polyline.h"

namespace app {
namespace {

using quorin::Array;

// The four straight sub-triangles of a six-node triangle, in drawing order.
constexpr int sub_triangles[4][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}, {3, 4, 5}};
// The outline of the four together, corners and mid-side nodes in turn.
constexpr int element_outline[6] = {0, 3, 1, 4, 2, 5};

// A clip keeps at most one crossing after each vertex, so it at most doubles
// the count: a triangle clipped twice has at most 12 points (5 when no value is
// NaN), and an element's outline has 6.
constexpr int most_points = 12;

// One clipping step over `count` triples at `in`, written to `out` (room for
// 2·count triples); answers the number of triples written.
int64_t clip_triples(const double* in, int64_t count, double level, bool keep_above, double* out)
{
    int64_t m = 0;
    for (int64_t i = 0; i < count; ++i) {
        const double* p = in + 3 * i;
        const double* q = in + 3 * (i + 1 < count ? i + 1 : 0);
        // Comparisons with NaN are false, so a NaN value is outside.
        const bool p_in = keep_above ? p[2] >= level : p[2] <= level;
        const bool q_in = keep_above ? q[2] >= level : q[2] <= level;
        if (p_in) {
            std::copy(p, p + 3, out + 3 * m);
            ++m;
        }
        if (p_in != q_in) {
            const double t = (level - p[2]) / (q[2] - p[2]);
            double* c = out + 3 * m;
            c[0] = p[0] + t * (q[0] - p[0]);
            c[1] = p[1] + t * (q[1] - p[1]);
            c[2] = level;
            ++m;
        }
    }
    return m;
}

// What one band's pass gathers.
struct BandPass {
    double a = 0, b = 0;  // the band's limits
    bool fast = true;
    bool added = false;  // a polygon went into the path
    // shapes[m] holds 2m numbers, the points of a figure of m points: the canvas
    // takes a list, and these are made once per picture, not once per figure.
    Array<double> shapes[most_points + 1];
    double* shape_points[most_points + 1] = {};
    std::vector<double> stroked_edges;  // x1, y1, x2, y2 per edge, in the fast form
};

void make_shapes(BandPass& pass)
{
    for (int m = 1; m <= most_points; ++m) {
        pass.shapes[m] = Array<double>::filled(2 * m, 0.0);
        pass.shape_points[m] = pass.shapes[m].mutable_data();  // its only holder: stays put
    }
}

// The canvas drops a point that lies within its thinning step of the last point
// kept, on both axes (the first and the last point excepted), and joins its
// neighbours directly: a crossing next to a node that lies just beyond a limit
// would go, and leave a sliver that no neighbour paints. So a figure is thinned
// here first, a hair more eagerly, so that the canvas keeps every point it is
// given, and it starts where the fewest points are lost: a run of up to three
// points close together survives at its seam. Both forms draw the same figures;
// the fast form strokes the edges that still skip a point.
constexpr double thinning_step = quorin::polyline_thinning_step + 1e-6;

bool near(const double* p, const double* q)
{
    return std::fabs(p[0] - q[0]) < thinning_step && std::fabs(p[1] - q[1]) < thinning_step;
}

// The canvas's thinning of the points finite[start], finite[start + 1], ... (n in
// all, cyclically): the indices kept go to `kept`; answers their count.
int64_t thin(const double* triples, const int64_t* finite, int64_t n, int64_t start, int64_t* kept)
{
    int64_t m = 0;
    kept[m++] = finite[start];
    for (int64_t k = 1; k + 1 < n; ++k) {
        const int64_t i = finite[(start + k) % n];
        if (!near(triples + 3 * kept[m - 1], triples + 3 * i))
            kept[m++] = i;
    }
    if (n >= 2)
        kept[m++] = finite[(start + n - 1) % n];
    return m;
}

// Adds the figure of the triples `kept` to the band's path, as a closed polyline.
void add_figure(BandPass& pass, const double* triples, const int64_t* kept, int64_t m)
{
    double* xy = pass.shape_points[m];
    for (int64_t i = 0; i < m; ++i) {
        xy[2 * i] = triples[3 * kept[i]];
        xy[2 * i + 1] = triples[3 * kept[i] + 1];
    }
    quorin::canvas_polyline(pass.shapes[m], true);
    pass.added = true;
}

// Whether the fast form strokes the edge from triple i to triple j of a polygon
// of `count`: an edge along one of the band's limits, where the band meets its
// neighbour, or an edge that skips points the figure dropped (a point without a
// position, or one too near the last), whose sliver no neighbour paints.
bool stroked(const BandPass& pass, const double* triples, int64_t count, int64_t i, int64_t j)
{
    if (j != (i + 1 == count ? 0 : i + 1))
        return true;
    const double vi = triples[3 * i + 2], vj = triples[3 * j + 2];
    return (vi == pass.a && vj == pass.a) || (vi == pass.b && vj == pass.b);
}

void add_stroked_edge(BandPass& pass, const double* p, const double* q)
{
    pass.stroked_edges.insert(pass.stroked_edges.end(), {p[0], p[1], q[0], q[1]});
}

// The points of the polygon of `count` triples that its figure keeps, as
// indices in drawing order; answers their count, 0 when no point has a position.
int64_t figure_points(const double* triples, int64_t count, int64_t* kept)
{
    int64_t finite[most_points];
    int64_t n = 0;
    for (int64_t i = 0; i < count; ++i)
        if (std::isfinite(triples[3 * i]) && std::isfinite(triples[3 * i + 1]))
            finite[n++] = i;
    if (n == 0)
        return 0;
    int64_t m = thin(triples, finite, n, 0, kept);
    for (int64_t start = 1; start < n && m < n; ++start) {
        int64_t trial[most_points];
        const int64_t kept_here = thin(triples, finite, n, start, trial);
        if (kept_here > m) {
            std::copy(trial, trial + kept_here, kept);
            m = kept_here;
        }
    }
    return m;
}

// Adds the polygon of `count` (x, y, value) triples to the band's path when it
// has at least 3 points, and in the fast form notes the edges to stroke.
void add_polygon(BandPass& pass, const double* triples, int64_t count)
{
    if (count < 3)
        return;
    int64_t kept[most_points];
    const int64_t m = figure_points(triples, count, kept);
    if (m == 0)
        return;
    add_figure(pass, triples, kept, m);
    if (!pass.fast)
        return;
    if (m <= 2) {
        // One segment, or a single point stroked as a dot, like the literal form's.
        const int64_t i = kept[0], j = kept[m - 1];
        if (m == 1 || stroked(pass, triples, count, i, j) || stroked(pass, triples, count, j, i))
            add_stroked_edge(pass, triples + 3 * i, triples + 3 * j);
        return;
    }
    for (int64_t e = 0; e < m; ++e) {
        const int64_t i = kept[e], j = kept[e + 1 == m ? 0 : e + 1];
        if (stroked(pass, triples, count, i, j))
            add_stroked_edge(pass, triples + 3 * i, triples + 3 * j);
    }
}

void stroke_edges(BandPass& pass, const quorin::ThemeColour& colour)
{
    if (pass.stroked_edges.empty())
        return;
    quorin::canvas_begin_path();
    double* xy = pass.shape_points[2];
    for (size_t i = 0; i < pass.stroked_edges.size(); i += 4) {
        std::copy(pass.stroked_edges.data() + i, pass.stroked_edges.data() + i + 4, xy);
        // Through the polyline route, which keeps far-off points within what
        // the renderer can take.
        quorin::canvas_polyline(pass.shapes[2], false);
    }
    stroke_solid(colour, 0.6);
}

// The nodal data of one picture, checked once, then read without checks.
struct Field {
    const double* v;
    const double* x;
    const double* y;
    const int64_t* tri;
};

void add_triples(const Field& f, const int64_t* node, const int* locals, int count, double* out)
{
    for (int i = 0; i < count; ++i) {
        const int64_t n = node[locals[i]];
        out[3 * i] = f.x[n];
        out[3 * i + 1] = f.y[n];
        out[3 * i + 2] = f.v[n];
    }
}

// The band's share of one sub-triangle.
void add_sub_triangle(BandPass& pass, const Field& f, const int64_t* node, const int* locals)
{
    const double vi = f.v[node[locals[0]]], vj = f.v[node[locals[1]]], vl = f.v[node[locals[2]]];
    // With a NaN value the comparisons below would both skip nothing and add
    // nothing whole, yet a "smallest" value would hide the NaN from the clip
    // tests; such a sub-triangle is clipped at both limits, which drops the NaN.
    const bool has_nan = std::isnan(vi) || std::isnan(vj) || std::isnan(vl);
    const double vmin = std::min({vi, vj, vl}), vmax = std::max({vi, vj, vl});
    double t0[3 * most_points], t1[3 * most_points];
    if (!has_nan) {
        if (pass.a > vmax || vmin > pass.b)
            return;
        if (vmin >= pass.a && pass.b >= vmax) {
            add_triples(f, node, locals, 3, t0);
            add_polygon(pass, t0, 3);
            return;
        }
    }
    add_triples(f, node, locals, 3, t0);
    const double* result = t0;
    int64_t count = 3;
    if (has_nan || pass.a > vmin) {
        count = clip_triples(t0, count, pass.a, true, t1);
        result = t1;
    }
    if (has_nan || vmax > pass.b) {
        count = clip_triples(result, count, pass.b, false, result == t0 ? t1 : t0);
        result = result == t0 ? t1 : t0;
    }
    add_polygon(pass, result, count);
}

}  // namespace

Array<double> clip_polygon_at_level(const Array<double>& polygon, double level, bool keep_above)
{
    const int64_t count = polygon.size() / 3;
    Array<double> clipped;
    if (count == 0)
        return clipped;
    std::vector<double> out(size_t(6 * count));
    const int64_t m = clip_triples(polygon.data(), count, level, keep_above, out.data());
    clipped.reserve(3 * m);
    for (int64_t i = 0; i < 3 * m; ++i)
        clipped.push(out[size_t(i)]);
    return clipped;
}

bool draw_contour_bands(std::span<const double> values, std::span<const double> x,
                        std::span<const double> y, std::span<const int64_t> tri, int64_t elements,
                        const ContourLevels& levels, BandDrawing drawing)
{
    const int64_t nodes = int64_t(values.size());
    if (nodes == 0 || int64_t(x.size()) != nodes || int64_t(y.size()) != nodes)
        return false;
    const Field f{values.data(), x.data(), y.data(), tri.data()};
    const int64_t count = std::clamp<int64_t>(elements, 0, int64_t(tri.size() / 6));

    // Once per picture: the elements that can be drawn, each with the range of
    // its six values, so that a band passes over an element by two comparisons.
    // An element holding a NaN gets the widest range, never skipped or whole.
    std::vector<int64_t> kept;
    std::vector<double> low, high;
    kept.reserve(size_t(count));
    low.reserve(size_t(count));
    high.reserve(size_t(count));
    for (int64_t e = 0; e < count; ++e) {
        const int64_t* node = f.tri + 6 * e;
        bool inside = true;
        for (int i = 0; i < 6; ++i)
            inside = inside && node[i] >= 0 && node[i] < nodes;
        if (!inside)
            continue;
        double lo = f.v[node[0]], hi = lo;
        bool has_nan = false;
        for (int i = 0; i < 6; ++i) {
            const double v = f.v[node[i]];
            has_nan = has_nan || std::isnan(v);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        kept.push_back(e);
        low.push_back(has_nan ? -INFINITY : lo);
        high.push_back(has_nan ? INFINITY : hi);
    }

    BandPass pass;
    pass.fast = drawing == BandDrawing::fast;
    make_shapes(pass);
    double t[3 * most_points];
    for (int64_t k = 0; k < levels.bands; ++k) {
        pass.a = band_lower(levels, k);
        pass.b = band_upper(levels, k);
        pass.added = false;
        pass.stroked_edges.clear();
        quorin::canvas_begin_path();
        for (size_t i = 0; i < kept.size(); ++i) {
            if (pass.a > high[i] || low[i] > pass.b)
                continue;
            const int64_t* node = f.tri + 6 * kept[i];
            if (pass.fast && low[i] >= pass.a && pass.b >= high[i]) {
                add_triples(f, node, element_outline, 6, t);
                add_polygon(pass, t, 6);
                continue;
            }
            for (const auto& locals : sub_triangles)
                add_sub_triangle(pass, f, node, locals);
        }
        if (!pass.added)
            continue;
        const quorin::ThemeColour colour =
            contour_colour((double(k) + 0.5) / double(levels.bands), levels.diverging);
        quorin::canvas_fill_path(colour, false);
        if (pass.fast)
            stroke_edges(pass, colour);
        else
            stroke_solid(colour, 0.6);
    }
    return true;
}

}  // namespace app
