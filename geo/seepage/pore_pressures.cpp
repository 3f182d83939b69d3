// geo/seepage/pore_pressures.cpp: the pore pressures over the mesh, by water
// mode, then the rapid drawdown.
#include "geo/seepage/pore_pressures.h"

#include "geo/element/element_grid.h"
#include "geo/geometry/polygon.h"
#include "geo/geometry/polyline.h"
#include "geo/geometry/section.h"
#include "geo/seepage/pore_points.h"
#include "geo/seepage/seepage.h"
#include "quorin-runtime/lib/number_text.h"

namespace geo {
namespace {

using quorin::Array;
using quorin::Str;

double at_least_zero(double v)
{
    return v > 0.0 ? v : 0.0;
}

// γw (w − y) at every node and every sampling point, from the table's level w.
void fill_from_table(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                     PoreResult& r)
{
    const int64_t n = node_count(mesh);
    r.node.reserve(n);
    for (int64_t i = 0; i < n; ++i) {
        const double x = mesh.x.at(i);
        r.node.push(at_least_zero(model.gammaW * (polyline_y_at(model.table, x) - mesh.y.at(i))));
    }
    const int64_t m = points.x.size();
    r.gp.reserve(m);
    for (int64_t i = 0; i < m; ++i) {
        const double x = points.x.at(i);
        r.gp.push(at_least_zero(model.gammaW * (polyline_y_at(model.table, x) - points.y.at(i))));
    }
    r.table = model.table;
}

// ru times the overburden, element by element: a node shared by several
// elements takes the ru of the first of them. The outer boundary carries no
// water in this mode, so its nodes get 0.
void fill_from_ru(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                  PoreResult& r, const std::source_location& where)
{
    const int64_t n = node_count(mesh);
    const int64_t elements = element_count(mesh);
    r.node = Array<double>::filled(n, 0.0);
    r.gp.reserve(3 * elements);
    Array<bool> visited;
    visited.reserve(n);
    for (int64_t i = 0; i < n; ++i)
        visited.push(false);
    for (int64_t e = 0; e < elements; ++e) {
        const double ru = model.soils.at(mesh.soil.at(e, where), where).ru;
        for (int64_t k = 0; k < 3; ++k) {
            const int64_t p = 3 * e + k;
            const double x = points.x.at(p, where), y = points.y.at(p, where);
            r.gp.push(ru > 0.0 ? ru * overburden_at(model, x, y) : 0.0);
        }
        for (int64_t k = 0; k < 6; ++k) {
            const int64_t j = mesh.tri.at(6 * e + k, where);
            if (visited.at(j, where))
                continue;
            visited.set(j, true);
            // Just below the node, so that a node on the ground top lies in the
            // ground's interval and not at its upper end.
            r.node.set(j, ru > 0.0 ? ru * overburden_at(model, mesh.x.at(j), mesh.y.at(j) - 1e-9)
                                   : 0.0);
        }
    }
    for (const int64_t j : mesh.edges)
        r.node.set(j, 0.0, where);
}

bool any_soil_drains(const BuiltModel& model)
{
    for (const ModelSoil& s : model.soils) {
        if (s.drains)
            return true;
    }
    return false;
}

// The heads after the drawdown for soils that drain: a second steady seepage
// with every level at its `after`. When it fails, a head one metre below every
// node, so that no pore pressure remains; the returned warning says so. When it
// was stopped, only `stopped` is set.
Str solve_heads_after(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                      const ProgressFn& progress, PoreResult& r)
{
    BuiltModel lowered = model;
    lowered.drawdown = false;
    for (int64_t i = 0; i < lowered.heads.size(); ++i) {
        ModelWaterLevel& level = lowered.heads.mut(i);
        level.head = level.after;
    }
    const PoreResult after = solve_seepage(lowered, mesh, points, progress);
    if (after.stopped) {
        r.stopped = true;
        return Str();
    }
    if (after.problem.empty()) {
        r.headAfter = after.head;
        if (after.warning.empty())
            return Str();
        char digits[quorin::int_text_capacity];
        Str warning("The seepage after the drawdown didn't settle in ");
        warning.append(quorin::int_to_text(after.iterations, digits));
        warning.append(" rounds, so its last state gives the pore pressures of the draining soils: "
                       "check the levels after the drawdown and the permeabilities.");
        return warning;
    }
    const Mesh& solved = node_count(r.cut) > 0 ? r.cut : mesh;
    const int64_t n = node_count(solved);
    r.headAfter.reserve(n);
    for (int64_t i = 0; i < n; ++i)
        r.headAfter.push(solved.y.at(i) - 1.0);
    return "The seepage after the drawdown couldn't be solved, so the draining soils count as "
           "dry: check the levels after the drawdown and the permeabilities."_s;
}

// The pressures just after the drawdown at every sampling point and node, each
// node decided by the soil of the first element that contains it.
void apply_drawdown(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                    PoreResult& r, const std::source_location& where)
{
    const ElementGrid grid = build_element_grid(mesh, where);
    const int64_t n = node_count(mesh);
    const int64_t elements = element_count(mesh);
    Array<bool> visited;
    visited.reserve(n);
    for (int64_t i = 0; i < n; ++i)
        visited.push(false);
    // pore_pressure_at reads only `headAfter` and `cut` of the record, which
    // stay as they are while `gp` and `node` change here.
    for (int64_t e = 0; e < elements; ++e) {
        const int64_t s = mesh.soil.at(e, where);
        for (int64_t k = 0; k < 3; ++k) {
            const int64_t i = 3 * e + k;
            const double x = points.x.at(i, where), y = points.y.at(i, where);
            const double after = pore_pressure_at(model, mesh, r, grid, x, y, where);
            r.gp.set(i, drawdown_pore_pressure(model, s, x, r.gp.at(i, where), after, where),
                     where);
        }
        for (int64_t k = 0; k < 6; ++k) {
            const int64_t j = mesh.tri.at(6 * e + k, where);
            if (visited.at(j, where))
                continue;
            visited.set(j, true);
            const double x = mesh.x.at(j), y = mesh.y.at(j);
            const double after = pore_pressure_at(model, mesh, r, grid, x, y, where);
            r.node.set(j, drawdown_pore_pressure(model, s, x, r.node.at(j), after, where));
        }
    }
}

// The lowered free water standing above the ground top at x: its surface
// t + h, or nothing where no ground lies at x or no water stands on it.
struct StandingWater {
    bool stands = false;
    double top = 0;     // ground top, m
    double height = 0;  // water above it, m
};

StandingWater standing_water_after(const BuiltModel& model, double x)
{
    const Section section = vertical_section(model.regions, x);
    if (section.tops.empty())
        return {};
    const double top = section.tops.at(0);
    const double h = pressure_head_at(model, x, top, true);
    if (!(h > 0.0))
        return {};
    return {true, top, h};
}

// The pressure of the lowered free water on each node of the outer boundary.
void outside_after_drawdown(const BuiltModel& model, const Mesh& mesh, PoreResult& r,
                            const std::source_location& where)
{
    r.outside = Array<double>::filled(node_count(mesh), 0.0);
    for (const int64_t j : mesh.edges) {
        const StandingWater w = standing_water_after(model, mesh.x.at(j, where));
        if (w.stands)
            r.outside.set(j, at_least_zero(model.gammaW * (w.top + w.height - mesh.y.at(j))),
                          where);
    }
}

// The surfaces of the water left standing on the ground, as runs of at least
// two points over 241 abscissae just inside the ground's width.
Array<Array<double>> ponds_after_drawdown(const BuiltModel& model)
{
    const Array<double> box = bounding_box(model.regions);
    const double xmin = box.at(0), xmax = box.at(2);
    const double width = xmax - xmin;
    Array<Array<double>> pond;
    Array<double> run;
    auto close_run = [&] {
        if (run.size() >= 4)
            pond.push(run);
        run = Array<double>();
    };
    for (int64_t j = 0; j <= 240; ++j) {
        const double x = xmin + (0.998 * double(j) + 0.24) * width / 240.0;
        const StandingWater w = standing_water_after(model, x);
        if (!w.stands) {
            close_run();
            continue;
        }
        run.push(x);
        run.push(w.top + w.height);
    }
    close_run();
    return pond;
}

}  // namespace

PoreOutcome pore_pressures(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                           const ProgressFn& progress, std::source_location where)
{
    PoreOutcome out;
    PoreResult& r = out.pore;
    switch (model.water) {
    case WaterMode::none:
        r.node = Array<double>::filled(node_count(mesh), 0.0);
        r.gp = Array<double>::filled(points.x.size(), 0.0);
        break;
    case WaterMode::table:
        if (model.table.size() < 4) {
            r.problem = "The water table needs at least two points."_s;
            return out;
        }
        fill_from_table(model, mesh, points, r);
        break;
    case WaterMode::seepage:
        r = solve_seepage(model, mesh, points, progress);
        break;
    case WaterMode::ru:
        fill_from_ru(model, mesh, points, r, where);
        break;
    }
    if (!r.problem.empty() || r.stopped)
        return out;

    const bool has_water = model.water == WaterMode::table || model.water == WaterMode::seepage;
    const int64_t m = r.gp.size();
    r.sat.reserve(m);
    for (int64_t i = 0; i < m; ++i)
        r.sat.push(has_water && r.gp.at(i) > 0.0);
    r.outside = r.node;

    if (!model.drawdown || !has_water)
        return out;
    if (model.water == WaterMode::seepage && any_soil_drains(model))
        out.drawdown_warning = solve_heads_after(model, mesh, points, progress, r);
    if (r.stopped)
        return out;
    apply_drawdown(model, mesh, points, r, where);
    outside_after_drawdown(model, mesh, r, where);
    r.pond = ponds_after_drawdown(model);
    return out;
}

}  // namespace geo
