// geo/seepage/pore_points.cpp: water, soil and overburden at a point.
#include "geo/seepage/pore_points.h"

#include <algorithm>
#include <cmath>

#include "geo/geometry/polygon.h"
#include "geo/geometry/polyline.h"
#include "geo/geometry/section.h"

namespace geo {
namespace {

// max(v, 0) that gives 0, not NaN, for a value that is not a number.
double at_least_zero(double v)
{
    return v > 0.0 ? v : 0.0;
}

// The table's level at x, lowered to `level` where it lies higher or gives no
// number.
double lowered_table(const quorin::Array<double>& table, double x, double level)
{
    const double w = polyline_y_at(table, x);
    return (std::isnan(w) || level < w) ? level : w;
}

}  // namespace

double pressure_head_at(const BuiltModel& model, double x, double y, bool after)
{
    const bool lowered = model.drawdown && after;
    switch (model.water) {
    case WaterMode::table: {
        if (model.table.size() < 4)
            return 0.0;
        const double w = lowered ? lowered_table(model.table, x, model.drawdownLevel)
                                 : polyline_y_at(model.table, x);
        return at_least_zero(w - y);
    }
    case WaterMode::seepage: {
        // The 1e-9 widening lets a level whose range ends exactly at x count
        // despite rounding in x.
        double best = 0.0;
        for (const ModelWaterLevel& level : model.heads) {
            const double lo = std::min(level.x1, level.x2) - 1e-9;
            const double hi = std::max(level.x1, level.x2) + 1e-9;
            if (!(lo <= x && x <= hi))
                continue;
            const double h = (lowered ? level.after : level.head) - y;
            if (h > best)
                best = h;
        }
        return best;
    }
    case WaterMode::none:
    case WaterMode::ru:
        break;
    }
    return 0.0;
}

double pore_pressure_at(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                        const ElementGrid& grid, double x, double y, std::source_location where)
{
    if (model.water == WaterMode::table)
        return at_least_zero(model.gammaW *
                             (lowered_table(model.table, x, model.drawdownLevel) - y));
    if (pore.headAfter.empty())
        return 0.0;
    const Mesh& solved = node_count(pore.cut) > 0 ? pore.cut : mesh;
    const Interpolated h = interpolate_at(solved, grid, pore.headAfter, x, y, where);
    if (!h.found)
        return 0.0;
    return at_least_zero(model.gammaW * (h.value - y));
}

int64_t soil_at(const BuiltModel& model, double x, double y)
{
    const int64_t i = region_at(model.regions, x, y);
    return i < 0 ? -1 : model.regions.at(i).soil;
}

double drawdown_pore_pressure(const BuiltModel& model, int64_t soil, double x, double before,
                              double after, std::source_location where)
{
    if (soil < 0)
        return before;
    const ModelSoil& s = model.soils.at(soil, where);
    if (s.drains)
        return std::isnan(before) ? after : std::min(after, before);
    // Undrained: the pore water cannot flow out in time, so it loses only the
    // part of its pressure that the free water standing on the ground carried,
    // in the measure of the soil's pore-pressure coefficient.
    const Section section = vertical_section(model.regions, x);
    if (section.tops.empty())
        return before;
    const double top = section.tops.at(0);
    const double drop = at_least_zero(pressure_head_at(model, x, top, false) -
                                      pressure_head_at(model, x, top, true));
    return at_least_zero(before - drop * model.gammaW * s.bbar);
}

double overburden_at(const BuiltModel& model, double x, double y)
{
    const Section section = ground_section(model.regions, x);
    double weight = 0.0;
    for (int64_t i = 0; i < section.tops.size(); ++i) {
        const double top = section.tops.at(i);
        if (!(top > y))
            continue;
        const double bottom = std::max(y, section.bottoms.at(i));
        weight += (top - bottom) * model.soils.at(section.soils.at(i)).gamma;
    }
    return weight;
}

}  // namespace geo
