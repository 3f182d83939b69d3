// geo/seepage/free_surface.cpp
#include "geo/seepage/free_surface.h"

#include <algorithm>

#include "geo/element/element_grid.h"
#include "geo/geometry/polygon.h"
#include "geo/geometry/section.h"

namespace geo {

using quorin::Array;

Array<double> free_surface(const BuiltModel& model, const Mesh& mesh, const Array<double>& heads,
                           std::source_location where)
{
    constexpr int columns = 120, probes = 60, bisections = 20;
    const Array<double> box = bounding_box(model.regions);
    const double xmin = box.at(0), xmax = box.at(2);
    const double width = xmax - xmin;
    const ElementGrid grid = build_element_grid(mesh, where);
    // A probe is wet where the head reaches its height: pore pressure >= 0.
    const auto wet_at = [&](double x, double y, bool& found) {
        const Interpolated h = interpolate_at(mesh, grid, heads, x, y, where);
        found = h.found;
        return h.found && h.value - y >= 0;
    };

    Array<double> table;
    for (int j = 0; j <= columns; ++j) {
        const double delta = j == 0 ? 0.001 : (j == columns ? -0.001 : 0.0);
        const double x = xmin + (j + delta) * width / columns;
        const Section s = ground_section(model.regions, x);  // its last bottom is the lowest
        if (s.tops.empty())
            continue;
        const double top = s.tops.at(0);
        const double bottom = s.bottoms.back();

        // Water standing on the ground here: the highest such level is the surface.
        bool standing = false;
        double level = 0;
        for (const ModelWaterLevel& h : model.heads) {
            if (std::min(h.x1, h.x2) <= x && x <= std::max(h.x1, h.x2) && h.head >= top &&
                (!standing || h.head > level)) {
                standing = true;
                level = h.head;
            }
        }
        if (standing) {
            table.push(x);
            table.push(level);
            continue;
        }

        double dry = top, wet = 0;
        bool has_wet = false;
        for (int k = 1; k <= probes && !has_wet; ++k) {
            const double y = top - (k - 0.5) * (top - bottom) / probes;
            bool found = false;
            if (wet_at(x, y, found)) {
                wet = y;
                has_wet = true;
            } else if (found) {
                dry = y;
            }
        }
        if (!has_wet) {
            table.push(x);
            table.push(bottom);
            continue;
        }
        for (int b = 0; b < bisections; ++b) {
            const double mid = (dry + wet) / 2;
            bool found = false;
            if (wet_at(x, mid, found))
                wet = mid;
            else
                dry = mid;
        }
        table.push(x);
        table.push(wet);
    }
    return table;
}

}  // namespace geo
