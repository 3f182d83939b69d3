// app/viewport/contour_bands.cpp: clipping at a level, and the bands.
//
// Sections: clipping; the literal drawing; the merged drawing (the mesh's
// segments, one band's pieces and their boundary, the walk into loops and
// level lines); draw_contour_bands.
#include "app/viewport/contour_bands.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// A clip keeps at most one crossing after each vertex, so it at most doubles
// the count: a triangle clipped twice has at most 12 points (5 when no value is
// NaN).
constexpr int most_points = 12;

// ---- Clipping ----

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

// The nodal data of one picture, checked once, then read without checks.
struct Field {
    const double* v;
    const double* x;
    const double* y;
    const int64_t* tri;
    int64_t nodes;
};

// ---- The literal drawing ----
//
// Every sub-triangle's share of a band as a figure of its own, each band filled
// and then stroked whole: the reference that the merged drawing is held to.

struct LiteralPass {
    double a = 0, b = 0;  // the band's limits
    bool added = false;   // a polygon went into the path
    double shape_points[2 * most_points];
};

// Adds the polygon of `count` (x, y, value) triples to the band's path as a
// closed polyline when it has at least 3 points, leaving out those without a
// position. The figure is not thinned: a point within the canvas's thinning
// step of its neighbour (a crossing next to a node just beyond a limit) would
// otherwise go, and move an edge that the neighbouring piece keeps.
void add_polygon(LiteralPass& pass, const double* triples, int64_t count)
{
    if (count < 3)
        return;
    int64_t m = 0;
    double* xy = pass.shape_points;
    for (int64_t i = 0; i < count; ++i) {
        if (!std::isfinite(triples[3 * i]) || !std::isfinite(triples[3 * i + 1]))
            continue;
        xy[2 * m] = triples[3 * i];
        xy[2 * m + 1] = triples[3 * i + 1];
        ++m;
    }
    if (m == 0)
        return;
    quorin::canvas_polyline(std::span<const double>(xy, size_t(2 * m)), true,
                            quorin::Thinning::off);
    pass.added = true;
}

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
void add_sub_triangle(LiteralPass& pass, const Field& f, const int64_t* node, const int* locals)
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

// The elements that can be drawn, each with the range of its six values, so
// that a band passes over an element by two comparisons. An element holding a
// NaN gets the widest range, never skipped or whole.
struct BandElements {
    std::vector<int64_t> elements;
    std::vector<double> low, high;
};

BandElements band_elements(const Field& f, int64_t count)
{
    BandElements d;
    d.elements.reserve(size_t(count));
    d.low.reserve(size_t(count));
    d.high.reserve(size_t(count));
    for (int64_t e = 0; e < count; ++e) {
        const int64_t* node = f.tri + 6 * e;
        bool inside = true;
        for (int i = 0; i < 6; ++i)
            inside = inside && node[i] >= 0 && node[i] < f.nodes;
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
        d.elements.push_back(e);
        d.low.push_back(has_nan ? -INFINITY : lo);
        d.high.push_back(has_nan ? INFINITY : hi);
    }
    return d;
}

void draw_literal(const Field& f, const BandElements& d, const ContourLevels& levels)
{
    LiteralPass pass;
    for (int64_t k = 0; k < levels.bands; ++k) {
        pass.a = band_lower(levels, k);
        pass.b = band_upper(levels, k);
        pass.added = false;
        quorin::canvas_begin_path();
        for (size_t i = 0; i < d.elements.size(); ++i) {
            if (pass.a > d.high[i] || d.low[i] > pass.b)
                continue;
            const int64_t* node = f.tri + 6 * d.elements[i];
            for (const auto& locals : sub_triangles)
                add_sub_triangle(pass, f, node, locals);
        }
        if (!pass.added)
            continue;
        const quorin::ThemeColour colour =
            contour_colour((double(k) + 0.5) / double(levels.bands), levels.diverging);
        quorin::canvas_fill_path(colour, false);
        stroke_solid(colour, 0.6);
    }
}

// ---- The merged drawing ----
//
// A band's pieces tile its part of the ground, so where two pieces of one band
// meet, one runs along the shared edge one way and the other back: such pairs
// cancel, and what is left is the band's outline, walked into closed loops and
// filled once. Pieces are compared by their vertices' identities, not their
// coordinates: a vertex is a node, or the crossing of one of the band's two
// limits on one segment of the mesh, and a crossing's position is computed once,
// from the segment's lower-numbered node, so both pieces that share it share it
// exactly.
//
// The segments are the sides of the sub-triangles: each half of an element's
// side, from a corner to the mid-side node, and the three inner sides between the
// mid-side nodes. In a conforming mesh a mid-side node lies on one side only, so
// the half from corner c to mid-side node m is named by m and by whether c is
// that side's higher-numbered corner: both elements of a side name its halves
// alike. An inner side belongs to its element alone. A mesh in which a mid-side
// node serves two different sides is drawn in the literal way.
//
// Cancelling pairs changes no winding number, so the loops filled by the
// non-zero rule cover exactly what the pieces cover, even where a displaced
// mesh folds over itself. The fill is followed, as in the literal drawing, by a
// 0.6 px stroke in the band's colour, but only along the band's limits (where
// it meets its neighbours, whose fills would otherwise leave an antialiasing
// seam) and along the edges that skip a point without a position: every other
// edge of a literal stroke lies over the band's own colour or along the
// mesh's outer edge, where the boundary line covers it.

// One vertex of the band being drawn, valid while its stamp is the band's.
struct MergeVertex {
    uint32_t stamp = 0;
    int32_t head = -1;  // its first outgoing edge; -1 for none
    int32_t slot = -1;  // a crossing's position in `positions`; -1 until computed
};

// The buffers of the merged drawing, kept by the thread between pictures so
// that a repaint allocates nothing once they have grown.
struct MergeScratch {
    std::vector<MergeVertex> vertices;
    uint32_t stamp = 0;             // the band being drawn
    std::vector<int32_t> touched;   // the vertices made valid for it, in order
    std::vector<double> positions;  // x, y of the crossings computed for it
    // The edge pool: target, next edge of the same vertex, stroke flag.
    std::vector<int32_t> edge_to, edge_next;
    std::vector<uint8_t> edge_stroked;
    std::vector<int64_t> side_lo, side_hi;  // per node: the corners of its side
    // One loop as (vertex, stroke flag of the edge leaving it); its points; and
    // the points of the level lines with the offsets where each line starts.
    std::vector<std::pair<int32_t, bool>> loop;
    std::vector<double> loop_xy;
    std::vector<double> line_xy;
    std::vector<size_t> line_starts;
    std::vector<uint8_t> line_closed;
};

MergeScratch& merge_scratch()
{
    thread_local MergeScratch scratch;
    return scratch;
}

// The mesh's segments and the vertex ids of one picture.
struct Segments {
    int64_t nodes = 0;
    int64_t vertices = 0;  // nodes + 2 · segments
};

// The segment of the half side from corner `c` to mid-side node `m` of the side
// whose higher-numbered corner is `hi`.
int64_t half_side(int64_t m, int64_t c, int64_t hi)
{
    return 2 * m + (c == hi ? 1 : 0);
}

// Whether every mid-side node lies on one side only, and the vertex count; a
// count that does not fit the 32-bit ids is answered as irregular too.
bool regular_segments(const Field& f, const BandElements& d, MergeScratch& s, Segments& seg)
{
    const int64_t n = f.nodes;
    const int64_t count = d.elements.empty() ? 0 : d.elements.back() + 1;
    seg.nodes = n;
    seg.vertices = n + 2 * (2 * n + 3 * count);
    if (seg.vertices >= int64_t(std::numeric_limits<int32_t>::max()))
        return false;
    s.side_lo.assign(size_t(n), -1);
    s.side_hi.assign(size_t(n), -1);
    for (const int64_t e : d.elements) {
        const int64_t* node = f.tri + 6 * e;
        for (int side = 0; side < 3; ++side) {
            const int64_t c0 = node[side], c1 = node[(side + 1) % 3], m = node[3 + side];
            const int64_t lo = std::min(c0, c1), hi = std::max(c0, c1);
            if (s.side_lo[size_t(m)] < 0) {
                s.side_lo[size_t(m)] = lo;
                s.side_hi[size_t(m)] = hi;
            } else if (s.side_lo[size_t(m)] != lo || s.side_hi[size_t(m)] != hi) {
                return false;
            }
        }
    }
    return true;
}

// One band's pieces, their cancelling edges and the loops they leave.
struct MergePass {
    const Field& f;
    const Segments& seg;
    MergeScratch& s;
    double a = 0, b = 0;  // the band's limits
};

MergeVertex& vertex(MergePass& p, int32_t id)
{
    MergeVertex& v = p.s.vertices[size_t(id)];
    if (v.stamp != p.s.stamp) {
        v = MergeVertex{p.s.stamp, -1, -1};
        p.s.touched.push_back(id);
    }
    return v;
}

// The vertex where the lower (`upper` false) or upper limit crosses segment
// `segment` from node p to node q: the node itself when its value is the
// limit, else the crossing, whose position is computed on first use.
int32_t crossing(MergePass& pass, int64_t segment, bool upper, int64_t p, int64_t q)
{
    const Field& f = pass.f;
    const int64_t lo = std::min(p, q), hi = std::max(p, q);
    const double level = upper ? pass.b : pass.a;
    if (f.v[lo] == level)
        return int32_t(lo);
    if (f.v[hi] == level)
        return int32_t(hi);
    const int32_t id = int32_t(pass.seg.nodes + 2 * segment + (upper ? 1 : 0));
    MergeVertex& v = vertex(pass, id);
    if (v.slot < 0) {
        const double t = (level - f.v[lo]) / (f.v[hi] - f.v[lo]);
        v.slot = int32_t(pass.s.positions.size() / 2);
        pass.s.positions.push_back(f.x[lo] + t * (f.x[hi] - f.x[lo]));
        pass.s.positions.push_back(f.y[lo] + t * (f.y[hi] - f.y[lo]));
    }
    return id;
}

// The value that a vertex carries: a node's own, a crossing's limit.
double vertex_value(const MergePass& pass, int32_t id)
{
    if (id < pass.seg.nodes)
        return pass.f.v[id];
    return ((id - pass.seg.nodes) & 1) != 0 ? pass.b : pass.a;
}

// Whether the edge from u to v runs along one of the band's limits.
bool on_limit(const MergePass& pass, int32_t u, int32_t v)
{
    const double vu = vertex_value(pass, u), vv = vertex_value(pass, v);
    return (vu == pass.a && vv == pass.a) || (vu == pass.b && vv == pass.b);
}

// Adds the edge from u to v, or takes away the edge from v to u that another
// piece added.
void add_edge(MergePass& pass, int32_t u, int32_t v, bool stroked)
{
    MergeScratch& s = pass.s;
    for (int32_t* link = &vertex(pass, v).head; *link >= 0; link = &s.edge_next[size_t(*link)]) {
        if (s.edge_to[size_t(*link)] == u) {
            *link = s.edge_next[size_t(*link)];
            return;
        }
    }
    MergeVertex& from = vertex(pass, u);
    const int32_t e = int32_t(s.edge_to.size());
    s.edge_to.push_back(v);
    s.edge_next.push_back(from.head);
    s.edge_stroked.push_back(stroked ? 1 : 0);
    from.head = e;
}

// The segments of the sub-triangles' sides in their drawing order: (0, 3, 5),
// (3, 1, 4), (5, 4, 2), (3, 4, 5). Halves name their side (0 for 0–1, 1 for
// 1–2, 2 for 2–0); inner sides are 3 for 3–4, 4 for 4–5, 5 for 5–3.
constexpr int sub_triangle_sides[4][3] = {{0, 5, 2}, {0, 1, 3}, {4, 1, 2}, {3, 4, 5}};

int64_t side_segment(const MergePass& pass, const int64_t* node, int64_t e, int side, int64_t p,
                     int64_t q)
{
    if (side >= 3)
        return 2 * pass.seg.nodes + 3 * e + (side - 3);
    const int64_t m = node[3 + side];
    const int64_t c = p == m ? q : p;
    const int64_t hi = std::max(node[side], node[(side + 1) % 3]);
    return half_side(m, c, hi);
}

// Adds a closed figure of vertex ids, stroking the edges along a limit and
// those that skip a vertex (`skips[i]` for the edge after vertex i).
void add_figure(MergePass& pass, const int32_t* ids, const bool* skips, int count)
{
    if (count < 3)
        return;
    for (int i = 0; i < count; ++i) {
        const int32_t u = ids[i], v = ids[i + 1 == count ? 0 : i + 1];
        add_edge(pass, u, v, skips[i] || on_limit(pass, u, v));
    }
}

// The canvas position of a vertex; false when it has none.
bool position(const MergePass& pass, int32_t id, double& x, double& y)
{
    if (id < pass.seg.nodes) {
        x = pass.f.x[id];
        y = pass.f.y[id];
    } else {
        const int32_t slot = pass.s.vertices[size_t(id)].slot;
        x = pass.s.positions[2 * size_t(slot)];
        y = pass.s.positions[2 * size_t(slot) + 1];
    }
    return std::isfinite(x) && std::isfinite(y);
}

// The band's share of sub-triangle `t` of element e, clipped to [a, b] in one
// pass along its sides: each node within the band, then the crossings of the
// side in the order they are met. This is the polygon that clipping at a and
// then at b gives; a NaN value is outside, so its node and the crossings towards
// it (which have no position) are dropped, and the edge that skips them is
// stroked as the literal drawing strokes it.
void add_piece(MergePass& pass, const int64_t* node, int64_t e, int t)
{
    const Field& f = pass.f;
    int32_t ids[most_points];
    bool skips[most_points] = {};
    int count = 0;
    bool skipped = false;  // a vertex was dropped since the last one kept
    const auto keep = [&](int32_t id, bool has_position) {
        if (!has_position) {
            skipped = true;
            return;
        }
        if (skipped && count > 0)
            skips[count - 1] = true;
        skipped = false;
        // A limit through a node gives the node again: one vertex.
        if (count == 0 || ids[count - 1] != id)
            ids[count++] = id;
    };
    for (int i = 0; i < 3; ++i) {
        const int64_t p = node[sub_triangles[t][i]], q = node[sub_triangles[t][(i + 1) % 3]];
        const double vp = f.v[p], vq = f.v[q];
        const bool p_in = pass.a <= vp && vp <= pass.b;  // false for NaN
        if (p_in || std::isnan(vp))
            keep(int32_t(p), p_in);
        const bool cross_a = (vp >= pass.a) != (vq >= pass.a);
        const bool cross_b = (vp <= pass.b) != (vq <= pass.b);
        if (!cross_a && !cross_b)
            continue;
        const int64_t segment = side_segment(pass, node, e, sub_triangle_sides[t][i], p, q);
        const bool finite = !std::isnan(vp) && !std::isnan(vq);
        const bool rising = vp < vq;
        for (int k = 0; k < 2; ++k) {
            // Rising, the lower limit is met first; falling, the upper one.
            const bool upper = (k == 0) != rising;
            if (upper ? !cross_b : !cross_a)
                continue;
            keep(finite ? crossing(pass, segment, upper, p, q) : -1, finite);
        }
    }
    if (count > 1 && ids[count - 1] == ids[0])
        --count;
    if (skipped && count > 0)
        skips[count - 1] = true;
    add_figure(pass, ids, skips, count);
}

// An element within the band, as the outline of its four sub-triangles:
// corners and mid-side nodes in turn, none of whose edges lies inside it.
void add_whole_element(MergePass& pass, const int64_t* node)
{
    constexpr int outline[6] = {0, 3, 1, 4, 2, 5};
    int32_t ids[6];
    bool skips[6] = {};
    for (int i = 0; i < 6; ++i)
        ids[i] = int32_t(node[outline[i]]);
    add_figure(pass, ids, skips, 6);
}

// Adds the loop in `s.loop` to the band's path, and its stroked runs to the
// level lines. The loop is not thinned: two bands share every point of the line
// between them, and a point thinned away on one side only would leave a sliver.
// A vertex without a position is left out and the edge that skips it stroked,
// so that the sliver it cuts off is painted as the literal drawing's strokes
// paint it. Answers whether a figure was added.
bool add_loop(MergePass& pass)
{
    MergeScratch& s = pass.s;
    std::vector<std::pair<int32_t, bool>>& loop = s.loop;
    // The vertices with a position, each with the stroke of the edge after it;
    // the edge from the last back to the first skips what was dropped at
    // either end.
    s.loop_xy.clear();
    size_t n = 0;
    bool skipped = false, skipped_first = false;
    for (size_t i = 0; i < loop.size(); ++i) {
        double x = 0, y = 0;
        if (!position(pass, loop[i].first, x, y)) {
            skipped = true;
            continue;
        }
        if (skipped) {
            if (n > 0)
                loop[n - 1].second = true;
            else
                skipped_first = true;
        }
        skipped = false;
        loop[n++] = loop[i];
        s.loop_xy.push_back(x);
        s.loop_xy.push_back(y);
    }
    if ((skipped || skipped_first) && n > 0)
        loop[n - 1].second = true;
    loop.resize(n);
    if (n < 3)
        return false;
    quorin::canvas_polyline(std::span<const double>(s.loop_xy), true, quorin::Thinning::off);

    // The stroked runs, each from the end of an edge not stroked; a loop stroked
    // all round is one closed line.
    size_t first = n;
    for (size_t i = 0; i < n; ++i)
        if (!loop[i].second) {
            first = i;
            break;
        }
    const auto point = [&](size_t i) {
        s.line_xy.push_back(s.loop_xy[2 * i]);
        s.line_xy.push_back(s.loop_xy[2 * i + 1]);
    };
    if (first == n) {
        s.line_starts.push_back(s.line_xy.size());
        s.line_closed.push_back(1);
        for (size_t i = 0; i < n; ++i)
            point(i);
        return true;
    }
    bool open = false;
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = (first + k) % n;  // the vertex at which edge i begins
        if (loop[i].second) {
            if (!open) {
                s.line_starts.push_back(s.line_xy.size());
                s.line_closed.push_back(0);
                point(i);
                open = true;
            }
            point((i + 1) % n);
        } else {
            open = false;
        }
    }
    return true;
}

// Walks the edges left in the band into loops, adding each to the path.
// Answers whether any figure was added.
bool walk_loops(MergePass& pass)
{
    MergeScratch& s = pass.s;
    bool added = false;
    for (size_t t = 0; t < s.touched.size(); ++t) {
        const int32_t start = s.touched[t];
        while (s.vertices[size_t(start)].head >= 0) {
            s.loop.clear();
            int32_t at = start;
            do {
                MergeVertex& v = s.vertices[size_t(at)];
                const int32_t e = v.head;
                if (e < 0)
                    break;  // every vertex has as many edges in as out: not reached
                v.head = s.edge_next[size_t(e)];
                s.loop.push_back({at, s.edge_stroked[size_t(e)] != 0});
                at = s.edge_to[size_t(e)];
            } while (at != start);
            added = add_loop(pass) || added;
        }
    }
    return added;
}

void stroke_level_lines(const MergeScratch& s, const quorin::ThemeColour& colour)
{
    if (s.line_starts.empty())
        return;
    quorin::canvas_begin_path();
    for (size_t i = 0; i < s.line_starts.size(); ++i) {
        const size_t from = s.line_starts[i];
        const size_t to = i + 1 < s.line_starts.size() ? s.line_starts[i + 1] : s.line_xy.size();
        // Through the polyline route, which keeps far-off points within what
        // the renderer can take.
        quorin::canvas_polyline(std::span<const double>(s.line_xy.data() + from, to - from),
                                s.line_closed[i] != 0, quorin::Thinning::off);
    }
    stroke_solid(colour, 0.6);
}

// False, having drawn nothing, when the mesh's segments are not regular.
bool draw_merged(const Field& f, const BandElements& d, const ContourLevels& levels)
{
    MergeScratch& s = merge_scratch();
    Segments seg;
    if (!regular_segments(f, d, s, seg))
        return false;
    if (s.vertices.size() < size_t(seg.vertices))
        s.vertices.resize(size_t(seg.vertices));
    for (int64_t k = 0; k < levels.bands; ++k) {
        // A fresh stamp makes every vertex invalid; when the stamps run out,
        // they start again from a cleared list.
        if (++s.stamp == 0) {
            std::fill(s.vertices.begin(), s.vertices.end(), MergeVertex{});
            s.stamp = 1;
        }
        s.touched.clear();
        s.positions.clear();
        s.edge_to.clear();
        s.edge_next.clear();
        s.edge_stroked.clear();
        s.line_xy.clear();
        s.line_starts.clear();
        s.line_closed.clear();
        MergePass pass{f, seg, s, band_lower(levels, k), band_upper(levels, k)};
        for (size_t i = 0; i < d.elements.size(); ++i) {
            if (pass.a > d.high[i] || d.low[i] > pass.b)
                continue;
            const int64_t e = d.elements[i];
            const int64_t* node = f.tri + 6 * e;
            if (d.low[i] >= pass.a && pass.b >= d.high[i]) {
                add_whole_element(pass, node);
                continue;
            }
            for (int t = 0; t < 4; ++t)
                add_piece(pass, node, e, t);
        }
        quorin::canvas_begin_path();
        if (!walk_loops(pass))
            continue;
        const quorin::ThemeColour colour =
            contour_colour((double(k) + 0.5) / double(levels.bands), levels.diverging);
        quorin::canvas_fill_path(colour, false);
        stroke_level_lines(s, colour);
    }
    return true;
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
    const Field f{values.data(), x.data(), y.data(), tri.data(), nodes};
    const int64_t count = std::clamp<int64_t>(elements, 0, int64_t(tri.size() / 6));
    const BandElements d = band_elements(f, count);
    if (drawing == BandDrawing::literal || !draw_merged(f, d, levels))
        draw_literal(f, d, levels);
    return true;
}

}  // namespace app
