// app/viewport/results_layer.cpp: the results layer.
//
// Sections: the field table; the checks made once per paint (which elements,
// boundary sides and walls are whole, the node positions); the ground, mesh,
// boundary and yielding marks; the arrows; the walls from the mesh; the slip
// circle; draw_results.
#include "app/viewport/results_layer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/viewport/bars_and_walls.h"
#include "app/viewport/contour_bands.h"
#include "app/viewport/contour_legend.h"
#include "app/viewport/contour_levels.h"
#include "app/viewport/model_layer.h"
#include "app/viewport/picture_style.h"
#include "app/viewport/water_and_loads.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Array;
using quorin::FontWeight;
using quorin::Str;
using quorin::ThemeColour;

constexpr ThemeColour mesh_grey = rgba_colour(60, 60, 60, 0.35);
constexpr ThemeColour boundary_brown = rgb_colour(90, 84, 76);
constexpr ThemeColour arrow_grey = rgb_colour(40, 40, 40);
constexpr ThemeColour moment_magenta = rgb_colour(196, 62, 132);
constexpr ThemeColour circle_orange = rgb_colour(235, 104, 52);
constexpr ThemeColour slice_orange = rgba_colour(235, 104, 52, 0.55);
// The regions' outlines over the bands: as thin as the model picture draws them.
constexpr double region_outline_width = 1.0;

// The arrow of the largest movement is 5 % of the model's size long, at a
// movement scale of 1.
constexpr double arrow_share = 0.05;
// The largest wall moment of all walls stands this far from its wall, px.
constexpr double moment_reach = 46;
// The two-point Gauss positions along a wall element, where its forces are given.
constexpr double gauss_t[2] = {0.2113248654, 0.7886751346};

// ---- The field table ----

struct FieldRow {
    const char* title;                          // "name (unit)"
    quorin::Array<double> geo::FieldSet::*fem;  // the trial's field; null when not one
};
constexpr FieldRow field_rows[] = {
    /* soils          */ {"", nullptr},
    /* displacement   */ {"Displacement (mm)", &geo::FieldSet::move},
    /* shear_strain   */ {"Shear strain (%)", &geo::FieldSet::strain},
    /* sigma_x        */ {"σ′x (kPa)", &geo::FieldSet::sx},
    /* sigma_y        */ {"σ′y (kPa)", &geo::FieldSet::sy},
    /* tau_xy         */ {"τxy (kPa)", &geo::FieldSet::txy},
    /* p              */ {"p′ (kPa)", &geo::FieldSet::mean},
    /* q              */ {"q (kPa)", &geo::FieldSet::dev},
    /* pore_pressure  */ {"Pore pressure (kPa)", nullptr},
    /* total_head     */ {"Total head (m)", nullptr},
};
static_assert(std::size(field_rows) == ResultField::total_head + 1);

std::span<const double> span_of(const Array<double>& a)
{
    return {a.data(), size_t(a.size())};
}

std::span<const int64_t> span_of(const Array<int64_t>& a)
{
    return {a.data(), size_t(a.size())};
}

// ---- The checks made once per paint ----

// What of the mesh can be drawn, with the node positions of this paint.
struct Drawable {
    int64_t nodes = 0;              // min(length of x, length of y)
    std::vector<int64_t> elements;  // the elements whose six nodes all exist
    std::vector<double> X, Y;       // canvas positions, displaced when g ≠ 0
    const double* u = nullptr;      // two per node, or null when too short
};

bool node_exists(int64_t node, int64_t nodes)
{
    return node >= 0 && node < nodes;
}

Drawable drawable_mesh(const geo::Mesh& mesh, const geo::TrialRun& run)
{
    Drawable d;
    d.nodes = std::min(mesh.x.size(), mesh.y.size());
    const int64_t m = std::min(mesh.soil.size(), mesh.tri.size() / 6);
    const int64_t* tri = mesh.tri.data();
    d.elements.reserve(size_t(m));
    for (int64_t e = 0; e < m; ++e) {
        const int64_t* node = tri + 6 * e;
        bool whole = true;
        for (int j = 0; j < 6; ++j)
            whole = whole && node_exists(node[j], d.nodes);
        if (whole)
            d.elements.push_back(e);
    }
    if (run.u.size() >= 2 * d.nodes)
        d.u = run.u.data();
    return d;
}

// L, the model's size: the larger side of the regions' bounding box, or its
// height when its width is not a number.
double model_size(const geo::BuiltModel& built)
{
    const Array<double> box = geo::bounding_box(built.regions);
    const double w = box.at(2) - box.at(0), h = box.at(3) - box.at(1);
    if (std::isnan(w))
        return h;
    return h > w ? h : w;
}

// Fills X and Y: X(x + g·ux), Y(y + g·uy), the displacements unread when g is 0.
void place_nodes(ViewTransform view, const geo::Mesh& mesh, double g, Drawable& d)
{
    d.X.resize(size_t(d.nodes));
    d.Y.resize(size_t(d.nodes));
    const double* x = mesh.x.data();
    const double* y = mesh.y.data();
    for (int64_t i = 0; i < d.nodes; ++i) {
        double px = x[i], py = y[i];
        if (g != 0) {
            px += g * d.u[2 * i];
            py += g * d.u[2 * i + 1];
        }
        const CanvasPoint c = to_canvas(view, px, py);
        d.X[size_t(i)] = c.x;
        d.Y[size_t(i)] = c.y;
    }
}

// ---- Ground, mesh, boundary and yielding marks ----

// Adds element e's corners as a closed polyline; `corners` is a reused buffer of 6.
void add_element(const Drawable& d, const int64_t* tri, int64_t e, Array<double>& corners)
{
    double* p = corners.mutable_data();
    for (int j = 0; j < 3; ++j) {
        const size_t n = size_t(tri[6 * e + j]);
        p[2 * j] = d.X[n];
        p[2 * j + 1] = d.Y[n];
    }
    quorin::canvas_polyline(corners, true);
}

// One path per soil, filled and stroked 0.6 px in the soil's colour to close the
// antialiasing seams between its elements.
void paint_by_soil(const geo::Mesh& mesh, int64_t soils, const Drawable& d)
{
    const int64_t* tri = mesh.tri.data();
    const int64_t* soil = mesh.soil.data();
    Array<double> corners = Array<double>::filled(6, 0.0);
    for (int64_t s = 0; s < soils; ++s) {
        quorin::canvas_begin_path();
        bool any = false;
        for (const int64_t e : d.elements) {
            if (soil[e] != s)
                continue;
            add_element(d, tri, e, corners);
            any = true;
        }
        if (!any)
            continue;
        const ThemeColour colour = soil_colour(s);
        quorin::canvas_fill_path(colour, false);
        stroke_solid(colour, 0.6);
    }
}

// The elements' sides between their corners, each once, stroked in one go. A
// side is named by its mid-side node: a side met again with the same two
// corners is the neighbour's half of it and is left out (a side whose mid-side
// node another side has already taken is drawn all the same). The sides are
// joined into lines where they meet end to end, so that the stroke has few
// ends to round off: it is the same union of the same sides as the elements'
// outlines stroked whole, whose width and translucency it keeps.
void draw_mesh(const geo::Mesh& mesh, const Drawable& d)
{
    const int64_t* tri = mesh.tri.data();
    const size_t nodes = size_t(d.nodes);
    std::vector<int64_t> side_lo(nodes, -1), side_hi(nodes, -1);
    std::vector<int64_t> ends;  // a, b per side
    ends.reserve(6 * d.elements.size());
    for (const int64_t e : d.elements) {
        const int64_t* node = tri + 6 * e;
        for (int side = 0; side < 3; ++side) {
            const int64_t a = node[side], b = node[(side + 1) % 3];
            const size_t m = size_t(node[3 + side]);
            const int64_t lo = std::min(a, b), hi = std::max(a, b);
            if (side_lo[m] == lo && side_hi[m] == hi)
                continue;
            if (side_lo[m] < 0) {
                side_lo[m] = lo;
                side_hi[m] = hi;
            }
            ends.push_back(a);
            ends.push_back(b);
        }
    }
    // The sides at each corner, in a compressed list: first[n] .. first[n + 1].
    const size_t sides = ends.size() / 2;
    std::vector<int64_t> first(nodes + 1, 0);
    for (const int64_t n : ends)
        ++first[size_t(n) + 1];
    for (size_t n = 0; n < nodes; ++n)
        first[n + 1] += first[n];
    std::vector<int64_t> at(ends.size()), fill(first.begin(), first.end() - 1);
    for (size_t k = 0; k < ends.size(); ++k)
        at[size_t(fill[size_t(ends[k])]++)] = int64_t(k / 2);
    std::vector<unsigned char> used(sides, 0);
    std::vector<int64_t> next(first.begin(),
                              first.end() - 1);  // the next side to try at each corner
    std::vector<double> line;
    quorin::canvas_begin_path();
    for (size_t start = 0; start < sides; ++start) {
        if (used[start])
            continue;
        used[start] = 1;
        int64_t from = ends[2 * start], to = ends[2 * start + 1];
        line.assign({d.X[size_t(from)], d.Y[size_t(from)], d.X[size_t(to)], d.Y[size_t(to)]});
        // On from the far end while an unused side leaves it.
        for (;;) {
            int64_t& k = next[size_t(to)];
            while (k < first[size_t(to) + 1] && used[size_t(at[size_t(k)])])
                ++k;
            if (k == first[size_t(to) + 1])
                break;
            const size_t s = size_t(at[size_t(k)]);
            used[s] = 1;
            from = to;
            to = ends[2 * s] == from ? ends[2 * s + 1] : ends[2 * s];
            line.push_back(d.X[size_t(to)]);
            line.push_back(d.Y[size_t(to)]);
        }
        quorin::canvas_polyline(std::span<const double>(line), false);
    }
    stroke_solid(mesh_grey, 0.5);
}

void draw_boundary(const geo::Mesh& mesh, const Drawable& d)
{
    const int64_t* edge = mesh.edges.data();
    quorin::canvas_begin_path();
    for (int64_t k = 0; k + 2 < mesh.edges.size(); k += 3) {
        const int64_t a = edge[k], b = edge[k + 2];
        if (!node_exists(a, d.nodes) || !node_exists(edge[k + 1], d.nodes) ||
            !node_exists(b, d.nodes))
            continue;
        quorin::canvas_move_to(d.X[size_t(a)], d.Y[size_t(a)]);
        quorin::canvas_line_to(d.X[size_t(b)], d.Y[size_t(b)]);
    }
    stroke_solid(boundary_brown, 1.2);
}

// The sides where two regions meet, over the bands, so that a layer of another
// soil (or of the same soil, given as a region of its own) still shows. A side
// is named by its mid-side node; it is drawn when the elements on its two hands
// lie in different regions, each element in the region that holds its corners'
// centre (undisplaced; -1 in none). The outer sides are the boundary's.
void draw_region_outlines(const geo::Mesh& mesh, const geo::BuiltModel& built, const Drawable& d)
{
    const geo::RegionLocator regions = geo::region_locator(built.regions);
    const int64_t* tri = mesh.tri.data();
    const double* x = mesh.x.data();
    const double* y = mesh.y.data();
    constexpr int64_t unseen = -2;
    std::vector<int64_t> first(size_t(d.nodes), unseen);  // the region of a side's first element
    quorin::canvas_begin_path();
    for (const int64_t e : d.elements) {
        const int64_t* node = tri + 6 * e;
        const double cx = (x[node[0]] + x[node[1]] + x[node[2]]) / 3.0;
        const double cy = (y[node[0]] + y[node[1]] + y[node[2]]) / 3.0;
        const int64_t region = geo::locate_region(regions, cx, cy);
        for (int side = 0; side < 3; ++side) {
            int64_t& seen = first[size_t(node[3 + side])];
            if (seen == unseen) {
                seen = region;
                continue;
            }
            if (seen == region)
                continue;
            const size_t a = size_t(node[side]), m = size_t(node[3 + side]);
            const size_t b = size_t(node[(side + 1) % 3]);
            quorin::canvas_move_to(d.X[a], d.Y[a]);
            quorin::canvas_line_to(d.X[m], d.Y[m]);
            quorin::canvas_line_to(d.X[b], d.Y[b]);
        }
    }
    stroke_solid(region_outline, region_outline_width);
}

// The corners of a yielding mark on the unit circle: cos and sin of 2πk/12,
// worked out once (thousands of marks share them).
constexpr int mark_corners = 12;
struct UnitCorners {
    double cos[mark_corners], sin[mark_corners];
};
const UnitCorners& mark_unit_corners()
{
    static const UnitCorners corners = [] {
        UnitCorners c;
        for (int k = 0; k < mark_corners; ++k) {
            const double a = 2 * M_PI * k / mark_corners;
            c.cos[k] = std::cos(a);
            c.sin[k] = std::sin(a);
        }
        return c;
    }();
    return corners;
}

// A circle of radius r about (x, y) as a polygon of mark_corners points, for a
// path that holds many: within r·(1 − cos(π/12)) of the circle.
void add_round_mark(double x, double y, double r, std::vector<double>& into)
{
    const UnitCorners& unit = mark_unit_corners();
    for (int k = 0; k < mark_corners; ++k) {
        into.push_back(x + r * unit.cos[k]);
        into.push_back(y + r * unit.sin[k]);
    }
}

// Small shapes of one colour, thousands on a large mesh, filled a batch at a
// time: one fill per shape costs a command of the renderer's apiece, and one
// fill of them all costs more still, as cairo's scan conversion slows with the
// number of edges that cross a row of one fill.
constexpr int shapes_per_fill = 64;

// Adds to the canvas's path; fills it and starts a new one after each
// shapes_per_fill shapes. finish() fills what is left.
struct BatchedFill {
    ThemeColour colour;
    int shapes = 0;

    void added()
    {
        if (++shapes % shapes_per_fill == 0) {
            quorin::canvas_fill_path(colour, false);
            quorin::canvas_begin_path();
        }
    }
    void finish() const
    {
        if (shapes % shapes_per_fill != 0)
            quorin::canvas_fill_path(colour, false);
    }
};

// Sampling point p of an element lies at area coordinate 2/3 of corner p. The
// marks, thousands on a large mesh, are filled in batches: each a polygon of
// 12 corners on its circle of 1.6 px, within 0.06 px of it (a curved circle
// serves within 0.1, and the renderer flattens one into about as many
// segments).
void draw_yielding(const geo::Mesh& mesh, const Array<bool>& yielding, const Drawable& d)
{
    const int64_t* tri = mesh.tri.data();
    const bool* flag = yielding.data();
    const int64_t flags = yielding.size();
    std::vector<double> mark;
    BatchedFill fill{marker_red};
    quorin::canvas_begin_path();
    for (const int64_t e : d.elements) {
        if (3 * e >= flags)
            break;  // the elements come in order: no later one has flags either
        const size_t n[3] = {size_t(tri[6 * e]), size_t(tri[6 * e + 1]), size_t(tri[6 * e + 2])};
        for (int p = 0; p < 3 && 3 * e + p < flags; ++p) {
            if (!flag[3 * e + p])
                continue;
            const size_t a = n[p], b = n[(p + 1) % 3], c = n[(p + 2) % 3];
            const double x = d.X[a] * (2.0 / 3.0) + d.X[b] / 6.0 + d.X[c] / 6.0;
            const double y = d.Y[a] * (2.0 / 3.0) + d.Y[b] / 6.0 + d.Y[c] / 6.0;
            mark.clear();
            add_round_mark(x, y, 1.6, mark);
            quorin::canvas_polyline(std::span<const double>(mark), true);
            fill.added();
        }
    }
    fill.finish();
}

// ---- Arrows ----

// The outline of a stroke of width 2r with round caps along the segment from
// (x1, y1) to (x2, y2): the segment's sides and a half circle of `corners`
// points about each end, so that filled with others of one colour it paints
// what the stroke would. Nothing for a segment of no length.
void add_round_ended_bar(double x1, double y1, double x2, double y2, double r, int corners,
                         std::vector<double>& into)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0))
        return;
    const double angle = std::atan2(dy, dx);
    // From the right of the far end round it, then from the left of the near end.
    for (int end = 0; end < 2; ++end) {
        const double cx = end == 0 ? x2 : x1, cy = end == 0 ? y2 : y1;
        const double from = angle - M_PI / 2 + end * M_PI;
        for (int k = 0; k <= corners; ++k) {
            const double a = from + M_PI * k / corners;
            into.push_back(cx + r * std::cos(a));
            into.push_back(cy + r * std::sin(a));
        }
    }
}

// One arrow per corner node, at its first visit, from its undisplaced position;
// `f` is pixels per metre of displacement. Arrows of 2 px or less are left out.
// The arrows are arrow_shape's, thousands on a large mesh, filled in batches:
// each shaft as the outline of its 1 px stroke with round ends (half circles of
// 6 segments, within 0.02 px), then its head. One opaque colour throughout, so
// the shape is the one the strokes and fills drew apiece.
void draw_arrows(ViewTransform view, const geo::Mesh& mesh, const Drawable& d, double f)
{
    const int64_t* tri = mesh.tri.data();
    const double* x = mesh.x.data();
    const double* y = mesh.y.data();
    std::vector<unsigned char> visited(size_t(d.nodes), 0);
    std::vector<double> outline;
    BatchedFill fill{arrow_grey};
    quorin::canvas_begin_path();
    for (const int64_t e : d.elements) {
        for (int j = 0; j < 3; ++j) {
            const int64_t i = tri[6 * e + j];
            if (visited[size_t(i)])
                continue;
            visited[size_t(i)] = 1;
            const double dx = d.u[2 * i] * f, dy = -d.u[2 * i + 1] * f;
            if (!(dx * dx + dy * dy > 4))
                continue;
            const CanvasPoint p = to_canvas(view, x[i], y[i]);
            const ArrowHead head = arrow_head(p.x, p.y, p.x + dx, p.y + dy, 4.5);
            if (!head.drawn)
                continue;
            outline.clear();
            add_round_ended_bar(p.x, p.y, p.x + dx, p.y + dy, 0.5, 6, outline);
            quorin::canvas_polyline(std::span<const double>(outline), true);
            quorin::canvas_polyline(std::span<const double>(head.points), true);
            fill.added();
        }
    }
    fill.finish();
}

// ---- The walls from the mesh ----

struct CanvasXY {
    double x, y;
};

Str moment_label(double m)
{
    Str text = std::isfinite(m) ? quorin::format_float(m, 1) : "–"_s;
    text += " kN·m/m";
    return text;
}

// Each wall's elements at their displaced positions, and its moment diagram: the
// moments at the two force points of each element, drawn square to the element
// on the side their sign gives, the largest magnitude of all walls 46 px out.
void draw_mesh_walls(const geo::Mesh& mesh, const geo::TrialRun& run, const Drawable& d,
                     bool with_moments)
{
    const double* force = run.wallForce.data();
    const int64_t forces = run.wallForce.size();
    double m_max = 0;
    for (int64_t j = 2; j < forces; j += 3) {
        const double m = std::fabs(force[j]);
        if (m > m_max)
            m_max = m;
    }
    int64_t c = 0;  // the wall force points of the walls before this element
    std::vector<CanvasXY> diagram;
    for (const Array<int64_t>& wall : mesh.wallNodes) {
        const int64_t count = wall.size();
        const int64_t* node = wall.data();
        bool whole = true;
        for (int64_t k = 0; k < count; ++k)
            whole = whole && node_exists(node[k], d.nodes);
        if (!whole || count < 3) {
            // The wall's force points still come before the next wall's.
            c += 2 * (count / 3);
            continue;
        }
        diagram.clear();
        double m_w = 0;
        CanvasXY label{0, 0};
        for (int64_t i = 0; i + 2 < count; i += 3) {
            const CanvasXY a{d.X[size_t(node[i])], d.Y[size_t(node[i])]};
            const CanvasXY m{d.X[size_t(node[i + 1])], d.Y[size_t(node[i + 1])]};
            const CanvasXY b{d.X[size_t(node[i + 2])], d.Y[size_t(node[i + 2])]};
            quorin::canvas_line(a.x, a.y, m.x, m.y, wall_slate, 4.0);
            quorin::canvas_line(m.x, m.y, b.x, b.y, wall_slate, 4.0);
            if (diagram.empty())
                diagram.push_back(a);
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double len = std::max(std::sqrt(dx * dx + dy * dy), 1e-9);
            for (int k = 0; k < 2; ++k) {
                const int64_t j = 3 * (c + k) + 2;
                if (j >= forces || !(m_max > 0))
                    continue;
                const double moment = force[j];
                const double s = moment / m_max * moment_reach;
                const double bx = a.x + gauss_t[k] * dx, by = a.y + gauss_t[k] * dy;
                diagram.push_back({bx + s * dy / len, by - s * dx / len});
                if (std::fabs(moment) > m_w) {
                    m_w = std::fabs(moment);
                    label = diagram.back();
                }
            }
            c += 2;
            if (i + 5 >= count)
                diagram.push_back(b);
        }
        if (!with_moments || diagram.size() < 3 || !(m_w > 0))
            continue;
        quorin::canvas_begin_path();
        quorin::canvas_move_to(diagram[0].x, diagram[0].y);
        for (size_t k = 1; k < diagram.size(); ++k)
            quorin::canvas_line_to(diagram[k].x, diagram[k].y);
        stroke_solid(moment_magenta, 1.8);
        draw_label(moment_label(m_w), label.x + 5, label.y, 10, theme_text, FontWeight::medium,
                   Alignment::leading);
    }
}

// ---- The slip circle ----

// Whether the label box from `left` to `right`, from `top` to `bottom` lies
// within the canvas and clear of the legend's panel.
bool label_fits(ViewTransform view, double left, double right, double top, double bottom,
                const std::optional<LegendBox>& legend)
{
    if (!(left >= 0 && right <= view.width))
        return false;
    return !legend || right <= legend->x || left >= legend->x + legend->width ||
           bottom <= legend->y || top >= legend->y + legend->height;
}

void draw_slip_circle(ViewTransform view, const geo::LemResult& lem, bool with_slices,
                      const std::optional<LegendBox>& legend)
{
    const geo::LemCircle& k = lem.circle;
    const double r = k.r;
    if (with_slices) {
        for (const geo::Slice& slice : lem.slices) {
            const double xl = slice.x - slice.width / 2;
            if (!(std::fabs(xl - k.xc) < r && xl > k.xa))
                continue;
            const double yb = k.yc - std::sqrt(r * r - (xl - k.xc) * (xl - k.xc));
            const CanvasPoint bottom = to_canvas(view, xl, yb);
            const CanvasPoint top = to_canvas(view, xl, slice.top);
            quorin::canvas_line(bottom.x, bottom.y, top.x, top.y, slice_orange, 0.8);
        }
    }
    constexpr int arc_steps = 80;
    Array<double> arc = Array<double>::with_capacity(2 * (arc_steps + 1));
    for (int s = 0; s <= arc_steps; ++s) {
        const double x = k.xa + s * (k.xb - k.xa) / arc_steps;
        const double dx = std::clamp(x - k.xc, -r, r);
        const CanvasPoint p = to_canvas(view, x, k.yc - std::sqrt(r * r - dx * dx));
        arc.push(p.x);
        arc.push(p.y);
    }
    quorin::canvas_begin_path();
    quorin::canvas_polyline(arc, false);
    stroke_solid(theme_background, 5.0);
    quorin::canvas_begin_path();
    quorin::canvas_polyline(arc, false);
    stroke_solid(circle_orange, 2.5);

    const CanvasPoint centre = to_canvas(view, k.xc, k.yc);
    quorin::canvas_begin_path();
    quorin::canvas_move_to(arc.at(0), arc.at(1));
    quorin::canvas_line_to(centre.x, centre.y);
    quorin::canvas_line_to(arc.at(2 * arc_steps), arc.at(2 * arc_steps + 1));
    quorin::canvas_stroke_path(circle_orange, 1.0, Array<double>{5.0, 4.0});
    quorin::canvas_fill_circle(centre.x, centre.y, 3.5, circle_orange);

    Str text = "Bishop "_s;
    text += std::isfinite(lem.bishop) ? quorin::format_float(lem.bishop, 3) : "–"_s;
    // To the right of the centre (anchored by its leading end) unless it would run
    // off the picture or under the legend there and fits on the left (by its
    // trailing end).
    const quorin::Size box = quorin::canvas_text_box(text, 11, FontWeight::semibold);
    const double top = centre.y - box.height / 2, bottom = centre.y + box.height / 2;
    const bool right =
        label_fits(view, centre.x + 8, centre.x + 8 + box.width, top, bottom, legend) ||
        !label_fits(view, centre.x - 8 - box.width, centre.x - 8, top, bottom, legend);
    quorin::canvas_text(text, right ? centre.x + 8 : centre.x - 8, centre.y, 11, theme_text,
                        FontWeight::semibold, right ? Alignment::leading : Alignment::trailing, 0,
                        theme_background, 2.5);
}

}  // namespace

std::span<const double> result_field_values(const Results& results, uint32_t field, bool at_failure)
{
    if (field >= std::size(field_rows))
        return {};
    if (const auto fem = field_rows[field].fem) {
        if (!results.hasFem)
            return {};
        return span_of((at_failure ? results.failure : results.working).*fem);
    }
    switch (field) {
    case ResultField::pore_pressure:
        return span_of(results.pore.node);
    case ResultField::total_head:
        return span_of(results.pore.head)
            .first(size_t(std::min(results.pore.head.size(), node_count(results.mesh))));
    default:
        return {};
    }
}

Str result_field_title(uint32_t field)
{
    if (field >= std::size(field_rows))
        return Str();
    return Str(std::string_view(field_rows[field].title));
}

void draw_results(ViewTransform view, const Document& document, const Results& results,
                  const PictureState& picture)
{
    const geo::Mesh& mesh = results.mesh;
    const geo::TrialRun& run =
        picture.atFailure ? results.stability.failure : results.stability.working;
    Drawable d = drawable_mesh(mesh, run);
    const bool moves = results.hasFem && run.maxMove > 0 && d.u != nullptr;
    const double size = moves ? model_size(results.built) : 0.0;  // L

    // 1–2. The deformation factor and the node positions.
    double g = 0;
    if (picture.deformed && moves)
        g = size * deformation_share / run.maxMove * picture.moveScale;
    place_nodes(view, mesh, g, d);

    // 3. The ground, and over the bands the lines where regions meet.
    const std::span<const double> values =
        result_field_values(results, picture.field, picture.atFailure);
    ContourLevels levels;
    bool banded = false;
    if (d.nodes > 0 && int64_t(values.size()) == d.nodes) {
        levels = contour_levels(values, picture.field);
        banded = draw_contour_bands(values, d.X, d.Y, span_of(mesh.tri),
                                    std::min(mesh.soil.size(), mesh.tri.size() / 6), levels);
        if (banded)
            draw_region_outlines(mesh, results.built, d);
    } else {
        paint_by_soil(mesh, results.built.soils.size(), d);
    }

    // 4–6. The mesh, the boundary and the yielding marks.
    if (picture.mesh)
        draw_mesh(mesh, d);
    draw_boundary(mesh, d);
    if (picture.yielding && results.hasFem)
        draw_yielding(mesh, run.yielding, d);

    // 7. The arrows, from the undisplaced nodes.
    if (picture.arrows && moves) {
        const double f = picture.moveScale * (size * arrow_share * view.scale) / run.maxMove;
        draw_arrows(view, mesh, d, f);
    }

    // 8–9. The water and the loads.
    if (results.built.drawdown) {
        draw_water_line(view, results.pore.table, true);
        for (const Array<double>& line : results.pore.pond)
            draw_water_line(view, line, false);
    } else {
        draw_water_line(view, results.pore.table, false);
    }
    draw_loads(view, document, results.built.regions);

    // 10. The reinforcement and the walls.
    if (results.hasFem) {
        draw_reinforcement(view, document, results.built.regions, 0,
                           picture.atFailure ? results.barFailure : results.barWorking);
        draw_mesh_walls(mesh, run, d, picture.wallMoments);
    } else {
        draw_reinforcement(view, document, results.built.regions, 0, results.lem.barForce);
        draw_walls(view, document, 0);
    }

    // 11. The slip circle, its label clear of the legend drawn next.
    const Str title = result_field_title(picture.field);
    std::optional<LegendBox> legend;
    if (banded)
        legend = legend_box(levels, title, view.width);
    if (results.hasLem && picture.slipCircle && results.lem.circle.r > 0)
        draw_slip_circle(view, results.lem, picture.slices, legend);

    // 12. The legend, over everything.
    if (banded)
        draw_legend(levels, title, view.width);
}

}  // namespace app
