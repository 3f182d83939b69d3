// app/results_panel/number_texts.cpp: the texts of numbers and of the factor of
// safety.
#include "app/results_panel/number_texts.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "quorin-runtime/lib/number_text.h"

namespace app {
namespace {

using quorin::Str;

// U+2013, for a value that has no number to show.
const Str no_value = "\u2013"_s;

// `format_float(x, decimals)`, or the dash when x is not finite.
Str fixed_or_dash(double x, int64_t decimals)
{
    return quorin::is_finite(x) ? quorin::format_float(x, decimals) : no_value;
}

// The prefix, then the number as fixed_or_dash writes it.
Str bound_text(std::string_view prefix, double x, int64_t decimals)
{
    Str text(prefix);
    text += fixed_or_dash(x, decimals);
    return text;
}

// floor(v) as an integer: a NaN gives 0 and a value beyond 64 bits saturates,
// where a plain conversion would be undefined.
int64_t floor_to_int(double v)
{
    constexpr double two_to_63 = 9223372036854775808.0;
    const double f = std::floor(v);
    if (std::isnan(f))
        return 0;
    if (f >= two_to_63)
        return INT64_MAX;
    if (f < -two_to_63)
        return INT64_MIN;
    return int64_t(f);
}

// x as m·10^p with p from the unrounded magnitude, so the mantissa may round up
// to 10.00 (0.000999999 gives "10.00e-4", not "1.00e-3").
Str mantissa_text(double x, double a)
{
    const int64_t p = floor_to_int(std::log10(a));
    const double m = x / std::pow(10.0, double(p));
    Str text = fixed_or_dash(m, 2);
    char buf[quorin::int_text_capacity];
    text.append("e").append(quorin::int_to_text(p, buf));
    return text;
}

}  // namespace

Str number_text(double x)
{
    if (!quorin::is_finite(x))
        return no_value;
    const double a = std::fabs(x);
    if (a >= 1000)
        return quorin::format_float(x, 1);
    if (a >= 100)
        return quorin::format_float(x, 2);
    if (a >= 1)
        return quorin::format_float(x, 3);
    if (a >= 0.001)
        return quorin::format_float(x, 4);
    if (a < 1e-12)
        return "0"_s;
    return mantissa_text(x, a);
}

Str fos_text(const Results& results)
{
    const geo::StabilityResult& s = results.stability;
    if (!results.hasFem)
        return no_value;
    if (s.below)
        return bound_text("< ", s.failed, 2);
    if (s.above)
        return bound_text("> ", s.held, 0);
    return fixed_or_dash(s.fos, 2);
}

}  // namespace app
