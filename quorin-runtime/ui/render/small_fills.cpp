// quorin-runtime/ui/render/small_fills.cpp: small polygons into coverage.
//
// Sections: the shapes of a fill; edges and their crossings of the sample
// lines; one group of shapes (those that may share a pixel); a fill's groups.
// The public functions follow.
#include "quorin-runtime/ui/render/small_fills.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace quorin {

namespace {

constexpr int64_t fixed_one = 256;    // 1 px in cairo's fixed point
constexpr int64_t sample_lines = 15;  // a pixel row's sample lines
// One sample line's whole width over a pixel, in the units of the scan: twice
// the width in 1/256 px, so that a crossing's part of a pixel stays whole.
constexpr int32_t line_width = 2 * fixed_one;
constexpr double max_coordinate = 1e6;  // px; well within cairo's fixed point

int64_t floor_div(int64_t a, int64_t b)  // b > 0
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A fixed-point height rounded to the nearest sample line (the line at the
// middle of each fifteenth of a pixel row, numbered from the top of row 0).
int64_t sample_of(int64_t y)
{
    return (y * sample_lines + fixed_one / 2) >> 8;
}

// ---- The shapes of a fill ----

// The bounds of the last subpath, from its first corner to the last added;
// false when it is too large.
bool close_subpath(SmallShapes& s)
{
    const size_t first = s.starts.back(), end = s.x.size();
    int64_t x0 = s.x[first], x1 = x0, y0 = s.y[first], y1 = y0;
    for (size_t k = first + 1; k < end; ++k) {
        x0 = std::min(x0, s.x[k]);
        x1 = std::max(x1, s.x[k]);
        y0 = std::min(y0, s.y[k]);
        y1 = std::max(y1, s.y[k]);
    }
    // Lines sample_of(y0) up to, not including, sample_of(y1) are crossed;
    // a crossing lies between the ends, so within the columns of x0 and x1.
    const int64_t s0 = sample_of(y0), s1 = sample_of(y1);
    const int64_t top = floor_div(s0, sample_lines);
    const int64_t bottom = s1 > s0 ? floor_div(s1 - 1, sample_lines) : top;
    s.left.push_back(x0 >> 8);
    s.right.push_back(x1 >> 8);
    s.top.push_back(top);
    s.bottom.push_back(bottom);
    return (x1 >> 8) - (x0 >> 8) < max_small_shape_side && bottom - top < max_small_shape_side;
}

// Takes the run back to `fills` fills, `subpaths` subpaths and `corners` corners.
void truncate_run(SmallShapes& s, size_t fills, size_t subpaths, size_t corners)
{
    s.fills.resize(fills);
    s.starts.resize(subpaths);
    s.left.resize(subpaths);
    s.right.resize(subpaths);
    s.top.resize(subpaths);
    s.bottom.resize(subpaths);
    s.x.resize(corners);
    s.y.resize(corners);
}

// ---- Edges and their crossings of the sample lines ----

// An edge crossing sample lines top..bottom − 1, from its upper end down.
struct Edge {
    int64_t top = 0, bottom = 0;
    int64_t x0 = 0, ya = 0;     // the upper end
    int64_t run = 0, rise = 0;  // xb − xa and yb − ya, 1/256 px
    int32_t dir = 0;            // +1 where the edge runs downwards, −1 upwards
};

// Crossings lie within max_small_shape_side px of the upper end: far inside
// this offset, which turns rounding down into truncation.
constexpr double rounding_offset = 1 << 20;

// The edge from (xa, ya) to (xb, yb); none when it crosses no sample line.
void add_edge(std::vector<Edge>& edges, int64_t xa, int64_t ya, int64_t xb, int64_t yb)
{
    int32_t dir = 1;
    if (yb < ya) {
        std::swap(xa, xb);
        std::swap(ya, yb);
        dir = -1;
    }
    const int64_t top = sample_of(ya), bottom = sample_of(yb);
    if (bottom <= top)
        return;
    Edge& e = edges.emplace_back();
    e.top = top;
    e.bottom = bottom;
    e.dir = dir;
    e.x0 = xa;
    e.ya = ya;
    e.run = xb - xa;
    e.rise = yb - ya;
}

// Where edge e crosses line j (from its first line on, `to` excluded), in
// 1/256 px: calls at(j, x) for each line. Line j lies at (2j + 1)·256/30 in
// fixed point, so the height below the upper end is ((2j + 1)·256 − 30·ya)/30,
// times the run over the rise. A crossing is rounded half up, as cairo rounds
// the exact quotient; t is the quotient of two exact integers, moved on by a
// second one from line to line, and rounds as the exact one but within some
// 1e-12 of a half.
template <class At> void for_crossings(const Edge& e, int64_t from, int64_t to, At at)
{
    double t = 0, dt = 0;
    if (e.run != 0) {
        const double d = double(2 * sample_lines * e.rise);
        t = double(((2 * from + 1) * fixed_one - 2 * sample_lines * e.ya) * e.run) / d;
        dt = double(2 * fixed_one * e.run) / d;
    }
    const int64_t x0 = e.x0 - int64_t(rounding_offset);
    for (int64_t j = from; j < to; ++j) {
        at(j, x0 + int64_t(t + (0.5 + rounding_offset)));
        t += dt;
    }
}

// ---- One group of shapes ----

// The working lists of add_coverage, kept from group to group.
struct Scratch {
    std::vector<int64_t> by_left, parent, open, order, root;  // the fill's groups
    std::vector<Edge> edges;                                  // the group's
    std::vector<int64_t> crossings, line_start, line_fill;    // by line (cross_by_lines)
    // A group's pixels, a row of cells for each pixel row: at each column, the
    // change of the winding there and its part of the column's own pixel left
    // of the crossings, summed over the row's sample lines (twice, in 1/256
    // px). Column 0 of a row stands for all that lies left of the mask.
    std::vector<int32_t> winding, area;
};

uint8_t blend_over(uint8_t m, int a)
{
    return uint8_t(m + a - (m * a + 127) / 255);
}

// Cells of a group's pixel rows (see Scratch).
struct Cells {
    int32_t* winding;
    int32_t* area;
    int64_t left, right, columns;

    // Crossings in one pixel of the row whose cells start at `row`, of
    // windings summing to w and parts of the pixel left of them summing to a.
    // Left of the mask only the winding counts; right of it, they start or
    // end nothing that shows, and are left out.
    void add_to_cell(int64_t row, int64_t column, int32_t w, int32_t a) const
    {
        if (column > right)
            return;
        if (column < left) {
            winding[row] += w;
            return;
        }
        const int64_t cell = row + column - left + 1;
        winding[cell] += w;
        area[cell] += a;
    }
    // One crossing at x (1/256 px) of winding w.
    void add(int64_t row, int64_t x, int32_t w) const
    {
        add_to_cell(row, x >> 8, w, w * int32_t(2 * (x & 255)));
    }
};

// Each line's crossings of a group whose lines are crossed at most twice each,
// by one edge running down and one running up (a single polygon whose edges go
// down and then up once round): the line is inside between them, so they add
// up across it as they come, edge after edge.
void cross_in_pairs(Scratch& sc, const Cells& c, int64_t top, int64_t first_line, int64_t end_line)
{
    for (const Edge& e : sc.edges) {
        const int64_t from = std::max(e.top, first_line), to = std::min(e.bottom, end_line);
        // The crossings of one pixel are summed before they are stored: a
        // steep edge crosses many lines in one pixel.
        int64_t row = -1, column = 0;
        int32_t w = 0, a = 0;
        for_crossings(e, from, to, [&](int64_t j, int64_t x) {
            const int64_t r = (floor_div(j, sample_lines) - top) * c.columns;
            if (r != row || (x >> 8) != column) {
                if (w != 0)
                    c.add_to_cell(row, column, w, a);
                row = r;
                column = x >> 8;
                w = 0;
                a = 0;
            }
            w += e.dir;
            a += e.dir * int32_t(2 * (x & 255));
        });
        if (w != 0)
            c.add_to_cell(row, column, w, a);
    }
}

// Each line's crossings of any group: gathered by line, put in order along
// it, and its spans inside the fill by the non-zero rule added to the cells.
// A crossing is kept as one number, x·2 plus 1 where the edge runs downwards,
// so that the crossings of a line sort by x as plain numbers.
void cross_by_lines(Scratch& sc, const Cells& c, int64_t top, int64_t first_line, int64_t end_line)
{
    const size_t lines = size_t(end_line - first_line);
    // The crossings of line l go to start[l] .. start[l + 1]: counted from the
    // changes of the number of edges at each line, then summed into places.
    std::vector<int64_t>& start = sc.line_start;
    start.assign(lines + 1, 0);
    for (const Edge& e : sc.edges) {
        const int64_t from = std::max(e.top, first_line), to = std::min(e.bottom, end_line);
        if (from < to) {
            ++start[size_t(from - first_line)];
            --start[size_t(to - first_line)];
        }
    }
    int64_t count = 0, place = 0;
    for (size_t l = 0; l < lines; ++l) {
        count += start[l];
        start[l] = place;
        place += count;
    }
    start[lines] = place;
    sc.crossings.resize(size_t(place));
    sc.line_fill.assign(start.begin(), start.end());
    // Edges from the left, so that each line's crossings come nearly in order.
    std::sort(sc.edges.begin(), sc.edges.end(), [](const Edge& a, const Edge& b) {
        return std::min(a.x0, a.x0 + a.run) < std::min(b.x0, b.x0 + b.run);
    });
    int64_t* crossings = sc.crossings.data();
    int64_t* fill = sc.line_fill.data();  // where the next crossing of line l goes
    for (const Edge& e : sc.edges) {
        const int64_t from = std::max(e.top, first_line), to = std::min(e.bottom, end_line);
        const int64_t down = e.dir > 0 ? 1 : 0;
        for_crossings(e, from, to, [&](int64_t j, int64_t x) {
            crossings[fill[j - first_line]++] = 2 * x + down;
        });
    }
    for (size_t l = 0; l < lines; ++l) {
        int64_t* first = crossings + start[l];
        int64_t* end = crossings + start[l + 1];
        for (int64_t* p = first + 1; p < end; ++p) {  // few, and mostly in order
            const int64_t v = *p;
            int64_t* q = p;
            for (; q > first && q[-1] > v; --q)
                *q = q[-1];
            *q = v;
        }
        const int64_t row = (floor_div(first_line + int64_t(l), sample_lines) - top) * c.columns;
        int32_t winding = 0;
        int64_t span_start = 0;
        for (int64_t* p = first; p < end; ++p) {
            const int64_t x = *p >> 1;
            const bool was_inside = winding != 0;
            winding += (*p & 1) != 0 ? 1 : -1;
            if (!was_inside) {
                span_start = x;
            } else if (winding == 0 && x != span_start) {
                c.add(row, span_start, 1);
                c.add(row, x, -1);
            }
        }
    }
}

// The group's edges over the mask's rows top..bottom and columns left..right,
// their coverage added into the mask.
void scan_group(Scratch& sc, CoverageMask& mask, int64_t left, int64_t right, int64_t top,
                int64_t bottom, bool in_pairs, uint8_t opacity)
{
    const int64_t columns = right - left + 2, rows = bottom - top + 1;
    sc.winding.assign(size_t(columns * rows), 0);
    sc.area.assign(size_t(columns * rows), 0);
    const Cells cells{sc.winding.data(), sc.area.data(), left, right, columns};
    const int64_t first_line = top * sample_lines, end_line = (bottom + 1) * sample_lines;
    if (in_pairs)
        cross_in_pairs(sc, cells, top, first_line, end_line);
    else
        cross_by_lines(sc, cells, top, first_line, end_line);
    constexpr int32_t whole = line_width * sample_lines;
    for (int64_t r = 0; r < rows; ++r) {
        const int32_t* w = cells.winding + r * columns;
        const int32_t* a = cells.area + r * columns;
        uint8_t* out = mask.alpha.data() + (top + r - mask.top) * mask.stride + (left - mask.left);
        int32_t cover = w[0] * line_width;
        for (int64_t k = 1; k < columns; ++k) {
            cover += w[k] * line_width;
            const int32_t v = std::min(std::abs(cover - a[k]), whole);
            if (v == 0)
                continue;
            // 0 .. 15 · 512 onto 0 .. 255, rounded.
            int alpha = (v * 17 + 256) >> 9;
            if (opacity != 255)
                alpha = (alpha * opacity + 127) / 255;
            out[k - 1] = blend_over(out[k - 1], alpha);
        }
    }
}

// Whether the subpath is convex: its edges go down and then up once round (so
// that a line crosses it at most twice) and all turn the same way (so that
// the two crossings never swap sides).
bool is_convex(const SmallShapes& s, size_t subpath)
{
    const size_t c0 = s.starts[subpath];
    const size_t c1 = subpath + 1 < s.starts.size() ? s.starts[subpath + 1] : s.x.size();
    const size_t n = c1 - c0;
    int changes = 0, first = 0, last = 0, turn = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t p = c0 + k, q = c0 + (k + 1) % n, r = c0 + (k + 2) % n;
        const int64_t dx = s.x[q] - s.x[p], dy = s.y[q] - s.y[p];
        const int sign = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        if (sign != 0) {
            if (first == 0)
                first = sign;
            else if (sign != last)
                ++changes;
            last = sign;
        }
        // Corners within a million pixels: the products stay within 2^63.
        const int64_t cross = dx * (s.y[r] - s.y[q]) - dy * (s.x[r] - s.x[q]);
        const int side = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (side != 0) {
            if (turn != 0 && side != turn)
                return false;
            turn = side;
        }
    }
    if (last != first)
        ++changes;
    return changes <= 2;
}

// ---- A fill's groups ----

int64_t root_of(std::vector<int64_t>& parent, int64_t k)
{
    while (parent[size_t(k)] != k) {
        parent[size_t(k)] = parent[size_t(parent[size_t(k)])];
        k = parent[size_t(k)];
    }
    return k;
}

// Adds the coverage of the run's subpaths [first, end) (one fill) to the mask.
void add_fill(Scratch& sc, CoverageMask& mask, const SmallShapes& s, int64_t first, int64_t end,
              uint8_t opacity)
{
    const int64_t n = end - first;
    if (n <= 0)
        return;
    // Groups: two subpaths that may touch one pixel are in one group, found
    // by a sweep from the left (those still open may overlap the next in x).
    sc.by_left.resize(size_t(n));
    std::iota(sc.by_left.begin(), sc.by_left.end(), first);
    std::sort(sc.by_left.begin(), sc.by_left.end(),
              [&](int64_t a, int64_t b) { return s.left[size_t(a)] < s.left[size_t(b)]; });
    sc.parent.resize(size_t(n));
    std::iota(sc.parent.begin(), sc.parent.end(), 0);
    sc.open.clear();
    for (const int64_t k : sc.by_left) {
        const size_t i = size_t(k);
        std::erase_if(sc.open, [&](int64_t o) { return s.right[size_t(o)] < s.left[i]; });
        for (const int64_t o : sc.open)
            if (s.top[size_t(o)] <= s.bottom[i] && s.top[i] <= s.bottom[size_t(o)])
                sc.parent[size_t(root_of(sc.parent, o - first))] = root_of(sc.parent, k - first);
        sc.open.push_back(k);
    }
    sc.root.resize(size_t(n));
    for (int64_t k = 0; k < n; ++k)
        sc.root[size_t(k)] = root_of(sc.parent, k);
    sc.order.resize(size_t(n));
    std::iota(sc.order.begin(), sc.order.end(), 0);
    std::stable_sort(sc.order.begin(), sc.order.end(),
                     [&](int64_t a, int64_t b) { return sc.root[size_t(a)] < sc.root[size_t(b)]; });
    const int64_t mask_right = mask.left + mask.width - 1;
    const int64_t mask_bottom = mask.top + mask.height - 1;
    for (int64_t g = 0; g < n;) {
        const int64_t group_first = g;
        const int64_t root = sc.root[size_t(sc.order[size_t(g)])];
        int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
        sc.edges.clear();
        for (; g < n && sc.root[size_t(sc.order[size_t(g)])] == root; ++g) {
            const size_t i = size_t(first + sc.order[size_t(g)]);
            left = std::min(left, s.left[i]);
            right = std::max(right, s.right[i]);
            top = std::min(top, s.top[i]);
            bottom = std::max(bottom, s.bottom[i]);
            // Every subpath is closed for a fill.
            const size_t c0 = s.starts[i];
            const size_t c1 = i + 1 < s.starts.size() ? s.starts[i + 1] : s.x.size();
            for (size_t p = c0; p < c1; ++p) {
                const size_t q = p + 1 < c1 ? p + 1 : c0;
                add_edge(sc.edges, s.x[p], s.y[p], s.x[q], s.y[q]);
            }
        }
        if (sc.edges.empty() || right < mask.left || left > mask_right || bottom < mask.top ||
            top > mask_bottom)
            continue;
        const bool in_pairs =
            g == group_first + 1 && is_convex(s, size_t(first + sc.order[size_t(group_first)]));
        scan_group(sc, mask, std::max(left, mask.left), std::min(right, mask_right),
                   std::max(top, mask.top), std::min(bottom, mask_bottom), in_pairs, opacity);
    }
}

}  // namespace

bool add_small_shapes(SmallShapes& run, const Path& path, const Affine& m)
{
    const size_t fills = run.fills.size(), subpaths = run.starts.size(), corners = run.x.size();
    run.fills.push_back(uint32_t(subpaths));
    if (path.verbs.empty())
        return true;
    const auto refuse = [&] {
        truncate_run(run, fills, subpaths, corners);
        return false;
    };
    if (path.verbs.front() != PathVerb::move_to)
        return refuse();
    // The extent of the subpath so far, to refuse a large one at its first
    // corner too far out rather than after all of it (a band of a result
    // picture has thousands).
    constexpr int64_t reach = max_small_shape_side * fixed_one;
    int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    size_t point = 0;
    bool closed = false;
    for (const PathVerb verb : path.verbs) {
        switch (verb) {
        case PathVerb::move_to:
            if (run.starts.size() > subpaths && !close_subpath(run))
                return refuse();
            if (run.starts.size() - subpaths == size_t(max_small_fill_shapes))
                return refuse();
            run.starts.push_back(uint32_t(run.x.size()));
            closed = false;
            [[fallthrough]];
        case PathVerb::line_to: {
            if (closed)
                return refuse();  // a segment after a ClosePath: cairo's to start
            // affine_apply's sum, written out: this loop maps every corner.
            const Point q = path.points[point++];
            const Point p{m.a * q.x + m.c * q.y + m.e, m.b * q.x + m.d * q.y + m.f};
            if (!(std::fabs(p.x) <= max_coordinate && std::fabs(p.y) <= max_coordinate))
                return refuse();  // also a point that is not finite
            const int64_t x = int64_t(std::nearbyint(p.x * double(fixed_one)));
            const int64_t y = int64_t(std::nearbyint(p.y * double(fixed_one)));
            if (verb == PathVerb::move_to) {
                x0 = x1 = x;
                y0 = y1 = y;
            } else {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
                if (x1 - x0 >= reach || y1 - y0 >= reach)
                    return refuse();
            }
            run.x.push_back(x);
            run.y.push_back(y);
            break;
        }
        case PathVerb::close_path:
            closed = true;
            break;
        case PathVerb::quad_to:
        case PathVerb::curve_to:
            return refuse();
        }
    }
    if (!close_subpath(run))
        return refuse();
    return true;
}

void clear_small_shapes(SmallShapes& run)
{
    truncate_run(run, 0, 0, 0);
}

CoverageMask coverage_mask(int64_t left, int64_t top, int64_t width, int64_t height)
{
    CoverageMask mask;
    if (width <= 0 || height <= 0)
        return mask;
    mask.left = left;
    mask.top = top;
    mask.width = width;
    mask.height = height;
    mask.stride = (width + 3) / 4 * 4;
    mask.alpha.assign(size_t(mask.stride * height), 0);
    return mask;
}

void add_coverage(CoverageMask& mask, const SmallShapes& run, uint8_t opacity)
{
    if (mask.width <= 0 || opacity == 0)
        return;
    Scratch sc;
    for (size_t f = 0; f < run.fills.size(); ++f) {
        const int64_t first = run.fills[f];
        const int64_t end = f + 1 < run.fills.size() ? run.fills[f + 1] : shape_count(run);
        add_fill(sc, mask, run, first, end, opacity);
    }
}

}  // namespace quorin
