// app/analysis/number_texts.cpp: the texts of numbers and of the factor of
// safety.
#include "app/analysis/number_texts.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "quorin-runtime/lib/number_text.h"

namespace app {

using quorin::Str;

const Str no_value = "\u2013"_s;

namespace {

// The prefix, then the number as fixed_text writes it.
Str bound_text(std::string_view prefix, double x, int64_t decimals)
{
    Str text(prefix);
    text += fixed_text(x, decimals);
    return text;
}

// x as m·10^p with p from the unrounded magnitude, so the mantissa may round up
// to 10.00 (0.000999999 gives "10.00e-4", not "1.00e-3"). Only called with a in
// [1e-12, 0.001), so p is −12 … −4 and m is finite.
Str mantissa_text(double x, double a)
{
    const int64_t p = int64_t(std::floor(std::log10(a)));
    const double m = x / std::pow(10.0, double(p));
    Str text = quorin::format_float(m, 2);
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
    return fixed_text(s.fos, 2);
}

Str fixed_text(double x, int64_t decimals)
{
    return quorin::is_finite(x) ? quorin::format_float(x, decimals) : no_value;
}

}  // namespace app
