// app/viewport/ticks.cpp: round tick values.
#include "app/viewport/ticks.h"

#include <cmath>

#include "quorin-runtime/lib/number_text.h"

namespace app {

namespace {
constexpr int64_t max_ticks = 50;
}  // namespace

double nice_step(double raw)
{
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    const double q = raw / p;
    return q <= 1 ? p : q <= 2 ? 2 * p : q <= 5 ? 5 * p : 10 * p;
}

quorin::Array<double> nice_ticks(double a, double b, int64_t n)
{
    quorin::Array<double> ticks;
    if (!(b >= a))  // also a NaN end
        return ticks;
    const double s = nice_step((b - a) / double(n > 1 ? n : 1));
    // An infinite end or a zero span leaves s or v NaN here, and the loop adds nothing.
    double v = std::ceil(a / s - 1e-9) * s;
    while (v <= b + 1e-9 * s && ticks.size() < max_ticks) {
        ticks.push(v);
        v += s;  // accumulated, as the grid lines are drawn one after the other
    }
    return ticks;
}

int64_t step_decimals(double step)
{
    // Held in floating point first: ceil of a NaN or an infinity must never reach
    // the conversion (clamp_float gives 0 for NaN).
    const double d = std::ceil(-std::log10(step) - 1e-9);
    return int64_t(quorin::clamp_float(d, 0.0, 6.0));
}

}  // namespace app
