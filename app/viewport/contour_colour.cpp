// app/viewport/contour_colour.cpp: the two colour scales.
#include "app/viewport/contour_colour.h"

#include <cstdint>

#include "app/viewport/picture_style.h"

namespace app {
namespace {

struct Stop {
    int64_t red, green, blue;
};

// Stop i stands at position i/6.
constexpr Stop sequential_stops[7] = {
    {205, 226, 251}, {158, 197, 244}, {109, 167, 236}, {57, 135, 229},
    {37, 106, 191},  {24, 79, 149},   {13, 54, 107},
};
// Its first three stops are the sequential stops 5, 3 and 1.
constexpr Stop diverging_stops[7] = {
    {24, 79, 149},   {57, 135, 229}, {158, 197, 244}, {240, 239, 236},
    {240, 170, 130}, {222, 100, 50}, {150, 55, 20},
};

// c_i + (c_(i+1) − c_i)·f in that order, truncated towards zero. The result is
// never negative, so truncation is the integer part.
int64_t channel(int64_t c0, int64_t c1, double f)
{
    return int64_t(double(c0) + double(c1 - c0) * f);
}

}  // namespace

quorin::ThemeColour contour_colour(double t, bool diverging)
{
    // Written so that a NaN t fails the first test and gives 0.
    const double clamped = t >= 0.0 ? (t <= 1.0 ? t : 1.0) : 0.0;
    const double s = 6.0 * clamped;
    // Held at 5 so that t = 1 interpolates to the last stop with f = 1.
    const int64_t i = s < 5.0 ? int64_t(s) : 5;
    const double f = s - double(i);
    const Stop* stops = diverging ? diverging_stops : sequential_stops;
    const Stop& a = stops[i];
    const Stop& b = stops[i + 1];
    return rgb_colour(channel(a.red, b.red, f), channel(a.green, b.green, f),
                      channel(a.blue, b.blue, f));
}

}  // namespace app
