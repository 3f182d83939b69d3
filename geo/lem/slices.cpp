// geo/lem/slices.cpp
#include "geo/lem/slices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geo/geometry/polyline.h"
#include "geo/geometry/section.h"
#include "geo/seepage/pore_points.h"
#include "quorin-runtime/lib/number_text.h"

namespace geo {

using quorin::Array;

namespace {

// max(v, 0) that gives 0 for a value that is not a number.
double at_least_zero(double v)
{
    return v > 0 ? v : 0.0;
}

// A reinforcement bar with its position in the model's bar list, which is where
// its force is recorded. (x1, y1) is the head; `free` the unbonded length from it.
struct IndexedBar {
    int64_t index = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double capacity = 0, bond = 0, ea = 0, free = 0;
    bool plate = false;
};

// The pore pressure at the centre of a slice's base, before any drawdown.
double base_pore_pressure(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                          const SliceGrids& grid, double x, double base)
{
    switch (model.water) {
    case WaterMode::none:
        return 0;
    case WaterMode::table:
        return at_least_zero((polyline_y_at(model.table, x) - base) * model.gammaW);
    case WaterMode::seepage: {
        // Heads on the cut mesh, when there is one, are looked up on its own grid.
        const bool on_cut = node_count(pore.cut) > 0;
        const Interpolated h = on_cut ? interpolate_at(pore.cut, grid.cut, pore.head, x, base)
                                      : interpolate_at(mesh, grid.mesh, pore.head, x, base);
        const double head = h.found ? h.value : polyline_y_at(pore.table, x);
        return at_least_zero((head - base) * model.gammaW);
    }
    case WaterMode::ru: {
        const int64_t s = soil_at(model, x, base + 1e-6);
        return s >= 0 ? overburden_at(model, x, base) * model.soils.at(s).ru : 0.0;
    }
    }
    return 0;
}

// The pull T that a bar mobilises where it crosses the arc at distance s from its
// head: the bonded length beyond the arc must hold it, and without a plate the
// bonded length between the free length and the arc too.
double bar_pull(const IndexedBar& b, double length, double s)
{
    const double beyond = at_least_zero(length - std::max(b.free, s)) * b.bond;
    double t = std::isnan(b.capacity) ? beyond : std::min(b.capacity, beyond);
    if (!b.plate)
        t = std::min(t, at_least_zero(s - b.free) * b.bond);
    return std::max(t, 0.0);
}

// The ground's surface at x, one of the two sides of `slice`. A
// section that is empty there (a side on the ground's right edge, whose vertex
// counts with the sides to its left) is taken again at the next double toward
// the centre; the slice's own top stands in when that is empty too.
double surface_at(const BuiltModel& model, double x, const Slice& slice, SectionBuffer& s)
{
    vertical_section(model.regions, x, s);
    if (s.tops.empty())
        vertical_section(model.regions, std::nextafter(x, slice.x), s);
    return s.tops.empty() ? slice.top : s.tops[0];
}

// Water standing on the ground presses normal to the surface: its weight acts
// down, and where the surface slopes, part of it pushes sideways.
//
// The weight is the pressure at the slice's centre over its width. The push and
// its moment are the pressure integrated up the surface from the slice's left
// side, at height tl, to its right side, at tr: with the water's level W over
// the slice, q = max(W − y, 0) and p = γw·q,
//   fx     = ∫ p dy            = γw·(ql² − qr²)/2
//   moment = ∫ p·(y − yc) dy   = γw·[−(W − yc)·q²/2 + q³/3] from tl to tr.
// Neighbouring slices share the height of their common side, so over a level
// water the sums run from the arc's one end to its other whatever the surface
// does between them; with the weight's moment, the terms in W then add up to
// W·γw·(|B − C|² − |A − C|²)/2 for the arc's ends A, B and centre C, which is 0
// for ends on the circle. A submerged slope thus feels its buoyancy however deep
// the water stands; a slope sampled at the slice centres misses where the
// surface bends between them (most at the arc's ends), by a moment that grows
// with the depth of the water.
//
// The pressure p0 = γw·h at the slice top's centre also acts on the slice's two
// sides; it is recorded as `sideWater` = p0·(width·tan β − (tr − tl)), β the
// base's inclination at x, the push of p0 on sides that reach down to the base's
// tangent. The methods that keep the forces between slices need nothing of it;
// the ordinary method, which leaves them out, would otherwise resolve the push
// on the top without that on the sides, and its factor would grow with the
// depth of the water.
void add_standing_water(const BuiltModel& model, LemCircle circle, double width,
                        const SliceGrids& grid, Array<Slice>& slices, SliceBuffers& buffers)
{
    const int64_t n = slices.size();
    Slice* s = slices.mutable_data();
    // The surface at every side, found only when water stands over some slice's
    // centre: a shore between two dry centres holds too little water to matter.
    bool any = false;
    const auto water_x = [&grid](double x) {
        return std::clamp(x, grid.water_xmin, grid.water_xmax);
    };
    for (int64_t i = 0; i < n && !any; ++i)
        any = pressure_head_at(model, water_x(s[i].x), s[i].top, true) > 0;
    if (!any)
        return;
    std::vector<double>& side = buffers.sides;
    side.resize(size_t(n + 1));
    for (int64_t k = 0; k <= n; ++k)
        side[size_t(k)] =
            surface_at(model, circle.xa + double(k) * width, s[k < n ? k : n - 1], buffers.section);
    const double xc = circle.xc, yc = circle.yc, r = circle.r, gw = model.gammaW;
    for (int64_t i = 0; i < n; ++i) {
        Slice& sl = s[i];
        const double h = pressure_head_at(model, water_x(sl.x), sl.top, true);
        const double tl = side[size_t(i)], tr = side[size_t(i + 1)];
        if (h > 0) {
            buffers.above_water = std::max(buffers.above_water, buffers.above[size_t(i)]);
            const double p = h * gw * sl.width;
            sl.down += p;
            sl.moment += p * (sl.x - xc);
            // The slice's centre lies strictly inside the circle's extent, so the
            // root is above zero.
            const double dx = sl.x - xc;
            const double tan_base = dx / std::sqrt(r * r - dx * dx);
            sl.sideWater = h * gw * (sl.width * tan_base - (tr - tl));
        }
        // The level over the slice, read below its lowest surface point so that a
        // shore inside the slice still finds it.
        const double low = std::min({tl, tr, sl.top});
        const double below = pressure_head_at(model, water_x(sl.x), low, true);
        if (!(below > 0))
            continue;
        const double w = low + below;
        const double ql = at_least_zero(w - tl), qr = at_least_zero(w - tr);
        const double dq = qr - ql;
        sl.fx += -gw * dq * (ql + qr) / 2;
        sl.moment += gw * dq * (-(w - yc) * (qr + ql) / 2 + (qr * qr + qr * ql + ql * ql) / 3);
    }
}

// The pull of each bar where it crosses the arc, on the slice that holds the
// crossing: toward the far end where the bar leaves the circle (σ = +1), toward
// the head where it enters (σ = −1).
void add_bar_forces(const BuiltModel& model, LemCircle circle, double width, Array<Slice>& slices,
                    Array<double>& barForces)
{
    const double xc = circle.xc, yc = circle.yc, r = circle.r, xa = circle.xa, xb = circle.xb;
    const int64_t count = slices.size();
    for (int64_t i = 0; i < model.bars.size(); ++i) {
        const ModelBar& m = model.bars.at(i);
        const IndexedBar b{i, m.x1, m.y1, m.x2, m.y2, m.capacity, m.bond, m.ea, m.free, m.plate};
        const double dxb = b.x2 - b.x1, dyb = b.y2 - b.y1;
        const double l2 = dxb * dxb + dyb * dyb;
        if (l2 == 0)
            continue;
        const double length = std::sqrt(l2);
        const double bq = 2 * ((b.y1 - yc) * dyb + (b.x1 - xc) * dxb);
        const double disc =
            bq * bq - 4 * l2 * ((b.x1 - xc) * (b.x1 - xc) + (b.y1 - yc) * (b.y1 - yc) - r * r);
        if (!(disc > 0))
            continue;
        for (const double sigma : {-1.0, 1.0}) {
            const double t = (sigma * std::sqrt(disc) - bq) / (2 * l2);
            const double cx = b.x1 + dxb * t, cy = b.y1 + dyb * t;
            if (!(t > 0 && t < 1 && cx < xb && cy < yc && cx > xa))
                continue;
            const int64_t k = std::min(int64_t((cx - xa) / width), count - 1);
            const double pull = bar_pull(b, length, t * length);
            const double signed_pull = sigma * pull;
            const double h = dxb * signed_pull / length;
            const double v = dyb * signed_pull / length;
            Slice& sl = slices.mut(k);
            sl.fx += h;
            sl.down -= v;
            sl.moment += (cy - yc) * h - (cx - xc) * v;
            if (b.index < barForces.size()) {
                const double old = barForces.at(b.index);
                if (std::isnan(old) || pull > old)
                    barForces.set(b.index, pull);
            }
        }
    }
}

}  // namespace

SliceGrids build_slice_grids(const Mesh& mesh, const PoreResult& pore)
{
    SliceGrids g;
    g.mesh = build_element_grid(mesh);
    if (node_count(pore.cut) > 0)
        g.cut = build_element_grid(pore.cut);
    return g;
}

bool make_slices(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                 const SliceGrids& grid, LemCircle circle, int64_t count, double minDepth,
                 Array<double>& barForces, SliceBuffers& buffers)
{
    buffers.too_shallow = false;
    buffers.above_water = 0;
    const double xc = circle.xc, yc = circle.yc, r = circle.r, xa = circle.xa, xb = circle.xb;
    if (count < 1)
        return false;
    const double width = (xb - xa) / double(count);
    if (!(width > 0))
        return false;
    const bool wet = model.water == WaterMode::table || model.water == WaterMode::seepage;
    const bool use_water_line = wet && pore.table.size() >= 2;
    const bool drawdown = wet && model.drawdown;
    double maxDepth = 0;

    Array<Slice>& slices = buffers.slices;
    if (slices.size() != count)
        slices = Array<Slice>::filled(count, Slice{});
    Slice* out = slices.mutable_data();
    SectionBuffer& section = buffers.section;
    if (use_water_line)
        buffers.above.resize(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        const double x = xa + (double(i) + 0.5) * width;
        const double dx = x - xc;
        if (!(std::fabs(dx) < r))
            return false;
        // Each depth once, with the soil of the first region holding it, as the
        // finite elements see the ground where regions overlap.
        ground_section(model.regions, x, section);
        const int64_t intervals = int64_t(section.tops.size());
        if (intervals == 0)
            return false;
        const double* tops = section.tops.data();
        const double* bottoms = section.bottoms.data();
        const int64_t* soils = section.soils.data();
        const double top = tops[0];
        const double arc = yc - std::sqrt(r * r - dx * dx);
        if (arc < bottoms[intervals - 1] - 1e-9)
            return false;  // below the ground's lowest point
        if (top - arc < -0.02 * r)
            return false;  // too far above the ground
        maxDepth = std::max(maxDepth, top - arc);
        if (use_water_line)
            buffers.above[size_t(i)] = arc - top;
        const double xw = std::clamp(x, grid.water_xmin, grid.water_xmax);
        const double level = use_water_line ? polyline_y_at(pore.table, xw) : -1e30;
        const double base = std::min(top, arc);

        // Soil below the water line weighs gammaSat, above it gamma.
        double w = 0;
        bool has_base = false;
        double c = 0, tanPhi = 0;
        for (int64_t k = 0; k < intervals; ++k) {
            const ModelSoil& s = model.soils.at(soils[k]);
            const double lo = std::max(base, bottoms[k]);
            if (tops[k] > lo) {
                const double submerged =
                    quorin::clamp_float(std::min(level, tops[k]) - lo, 0, tops[k] - lo);
                w += width * (s.gammaSat * submerged + s.gamma * ((tops[k] - lo) - submerged));
            }
            if (!has_base && bottoms[k] - 1e-9 <= base && base <= tops[k] + 1e-9) {
                has_base = true;
                c = s.c;
                tanPhi = std::tan(s.phi * std::numbers::pi / 180);
            }
        }
        if (!has_base)
            return false;  // the base lies in a gap between regions

        double u = base_pore_pressure(model, mesh, pore, grid, xw, base);
        if (drawdown) {
            const int64_t s = soil_at(model, xw, base + 1e-6);
            const double after = pore_pressure_at(model, mesh, pore, grid.mesh, xw, base);
            u = drawdown_pore_pressure(model, s, xw, u, after);
        }

        // The seismic force acts at mid-height of the slice; a positive kh pushes
        // toward +x, a positive kv adds to the weight.
        double down = (1 + model.kv) * w;
        double fx = model.kh * w;
        double moment = down * dx + model.kh * w * ((base + top) / 2 - yc);

        for (const ModelSurcharge& q : model.surcharges) {
            const double lo = std::min(q.x1, q.x2), hi = std::max(q.x1, q.x2);
            const double overlap = std::min(x + width / 2, hi) - std::max(x - width / 2, lo);
            if (overlap > 0 && hi > lo) {
                // The pressure at the slice centre, interpolated or extrapolated.
                const double p = q.q1 + (x - q.x1) * (q.q2 - q.q1) / (q.x2 - q.x1);
                const double force = overlap * p;
                down += force;
                moment += force * dx;
            }
        }
        // A line load belongs to the one slice whose half-open span holds its x;
        // its horizontal part acts at the ground surface on the centre line.
        for (const ModelLineLoad& load : model.lineLoads) {
            if (x - width / 2 <= load.x && load.x < x + width / 2) {
                fx += load.right;
                down += load.down;
                moment += (load.x - xc) * load.down + (top - yc) * load.right;
            }
        }
        out[i] = Slice{x, width, top, base, w, u, c, tanPhi, fx, down, moment, 0, 0};
    }

    if (minDepth > maxDepth) {
        buffers.too_shallow = true;
        return false;  // nowhere as deep as asked
    }
    if (use_water_line)
        add_standing_water(model, circle, width, grid, slices, buffers);
    add_bar_forces(model, circle, width, slices, barForces);
    return true;
}

std::optional<Array<Slice>> make_slices(const BuiltModel& model, const Mesh& mesh,
                                        const PoreResult& pore, const SliceGrids& grid,
                                        LemCircle circle, int64_t count, double minDepth,
                                        Array<double>& barForces)
{
    SliceBuffers buffers;
    if (!make_slices(model, mesh, pore, grid, circle, count, minDepth, barForces, buffers))
        return std::nullopt;
    return std::move(buffers.slices);
}

double sliding_direction(const Array<Slice>& slices, double xc)
{
    double sum = 0;
    for (const Slice& s : slices)
        sum += (s.x - xc) * s.weight;
    return sum < 0 ? -1.0 : 1.0;
}

}  // namespace geo
