// app/viewport/contour_levels.cpp: the range, step and bands of a result field.
#include "app/viewport/contour_levels.h"

#include <cmath>

#include "app/state/picture_state.h"
#include "app/viewport/ticks.h"
#include "quorin-runtime/lib/number_text.h"

namespace app {
namespace {

constexpr double far_below = -1e30;
constexpr double far_above = 1e30;
constexpr int64_t most_bands = 24;

bool starts_at_zero(uint32_t field)
{
    return field == ResultField::displacement || field == ResultField::shear_strain ||
           field == ResultField::q || field == ResultField::pore_pressure;
}

}  // namespace

ContourLevels contour_levels(std::span<const double> values, uint32_t field)
{
    double m0 = INFINITY, m1 = -INFINITY;
    for (const double v : values) {
        if (!std::isfinite(v))
            continue;
        m0 = v < m0 ? v : m0;
        m1 = v > m1 ? v : m1;
    }
    if (m0 > m1)  // no finite value
        m0 = m1 = 0.0;

    ContourLevels l;
    l.diverging = field == ResultField::tau_xy;
    if (l.diverging) {
        const double a = std::fmax(std::fabs(m0), std::fabs(m1));
        m0 = -a;
        m1 = a;
    } else if (starts_at_zero(field)) {
        m0 = 0.0;
    }
    if (!(m1 - m0 > 1e-12))
        m1 = m0 + std::fmax(std::fabs(m0) * 0.01, 1e-6);

    l.step = nice_step((m1 - m0) / 10.0);

    l.lo = std::floor(m0 / l.step + 1e-9) * l.step;
    l.hi = std::ceil(m1 / l.step - 1e-9) * l.step;
    // Rounded and held in floating point, a NaN giving 1, before it becomes an
    // integer: a range near the largest double has no finite step.
    const double n =
        quorin::clamp_float(std::round((l.hi - l.lo) / l.step), 1.0, double(most_bands));
    l.bands = int64_t(n);
    l.width = (l.hi - l.lo) / double(l.bands);
    return l;
}

double band_lower(const ContourLevels& levels, int64_t k)
{
    return k == 0 ? far_below : levels.lo + double(k) * levels.width;
}

double band_upper(const ContourLevels& levels, int64_t k)
{
    return k == levels.bands - 1 ? far_above : levels.lo + double(k + 1) * levels.width;
}

int64_t label_decimals(const ContourLevels& levels)
{
    return step_decimals(levels.width);
}

}  // namespace app
