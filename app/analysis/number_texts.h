// app/analysis/number_texts.h: how the results panel, the report and the
// shell's status line write a computed number and the finite-element factor of
// safety. The texts are exact, so that the three places agree to the character.
#pragma once
#include <cstdint>

#include "app/analysis/results.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// "–" (U+2013), what the texts below, and the report's cells, show for a value
// that has no number.
extern const quorin::Str no_value;

// The display text of a computed number, with decimals chosen from its size
// before rounding: 1 from 1000 up, 2 from 100, 3 from 1, 4 from 0.001
// (999.9999 reads "1000.00", -2.5 "-2.500", 0.001 "0.0010"). Below 1e-12 in
// magnitude, −0 included, "0". Between, a mantissa with 2 decimals, "e" and the
// exponent of the unrounded value, the sign on the mantissa (0.000123 reads
// "1.23e-4", 0.000999999 "10.00e-4", -0.0004 "-4.00e-4"). NaN and the
// infinities read "–" (an en dash).
quorin::Str number_text(double x);

// The finite-element factor of safety of a run: "–" when the run has none
// (hasFem clear); "< " and the smallest factor that failed with 2 decimals when
// the ground failed at every factor tried (also when it held at every factor
// too, which a search cannot give); "> " and the largest factor that held with
// no decimals when it held at every factor tried; else the factor with 2
// decimals. A number that is not finite reads "–".
quorin::Str fos_text(const Results& results);

// x with `decimals` fixed decimals, or "–" when x is not finite.
quorin::Str fixed_text(double x, int64_t decimals);

}  // namespace app
