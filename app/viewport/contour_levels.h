// app/viewport/contour_levels.h: the levels between which a nodal result field
// is shown as filled bands: whole multiples of a round step (1, 2 or 5 times a
// power of ten) about ten steps apart over the field's range, at most 24 bands.
// The bands and the legend both read one ContourLevels, computed once per
// picture.
//
// Only finite values count towards the range: a failing trial can leave NaN or
// infinite values at a few nodes, and one infinity would otherwise turn every
// level into NaN. Those values still get drawn, or left out, by the bands.
#pragma once
#include <cstdint>
#include <span>

namespace app {

struct ContourLevels {
    double lo = 0;           // the scale's lower end, a whole multiple of `step`
    double hi = 1;           // its upper end, a whole multiple of `step`
    double step = 1;         // 1, 2 or 5 times a power of ten
    int64_t bands = 1;       // n, 1 to 24
    double width = 1;        // Δ = (hi − lo)/n, one band's span
    bool diverging = false;  // shown on the diverging colour scale (τxy)
};

// The levels of `values` shown as the ResultField `field`:
//   - the range m0 … m1 is that of the finite values, 0 … 0 when there is none;
//   - τxy (5) is made symmetric about 0, −a … a with a = max(|m0|, |m1|), and is
//     the one field on the diverging scale;
//   - displacement (1), shear strain (2), q (7) and pore pressure (8) start at 0;
//   - a range not above 1e-12 becomes m0 … m0 + max(|m0|·0.01, 1e-6);
//   - step = p, 2p, 5p or 10p, the first at least (m1 − m0)/10, p a power of ten;
//   - lo and hi are m0 and m1 taken down and up to multiples of the step (1e-9
//     of a step short of one counting as on it), and n = (hi − lo)/step rounded,
//     held within 1 … 24.
ContourLevels contour_levels(std::span<const double> values, uint32_t field);

// The lower limit of band k: lo + k·Δ, but −1e30 for band 0, so that no value
// lies below every band. Band k's upper limit is band k + 1's lower limit, the
// same number.
double band_lower(const ContourLevels& levels, int64_t k);
// The upper limit of band k: lo + (k + 1)·Δ, but +1e30 for the last band.
double band_upper(const ContourLevels& levels, int64_t k);

// Decimals enough to tell the legend's labels apart: ceil(−log10 Δ), held within
// 0 … 6 (also for a Δ whose logarithm is not finite).
int64_t label_decimals(const ContourLevels& levels);

}  // namespace app
