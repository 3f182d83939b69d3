// app/results_panel/result_field_options.h: which result fields a run can show,
// in the order the Show drop-down lists them, their labels, and how the
// drop-down's selection is read from and written to the picture's `field`. The
// shell uses the list too, to keep the shown field among the offered ones.
#pragma once
#include <cstdint>
#include <source_location>

#include "app/analysis/results.h"
#include "app/state/picture_state.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// The ResultField codes the run offers: soils always; then, after a
// finite-element run, displacement, shear strain, the vertical stress before
// the horizontal one, shear, mean and deviator stress; the pore pressure when
// the analysed model has water; the total head when the pore-pressure solution
// gave heads.
quorin::Array<uint32_t> result_field_options(const Results& results);

// The drop-down's label of a ResultField code ("Soils", ..., "Total head").
// A code above 9 is fatal at the caller's location.
quorin::Str result_field_label(uint32_t field,
                               std::source_location where = std::source_location::current());

// The drop-down's selected position: the first option equal to `field`, or 0
// ("Soils") when the run does not offer it. `field` itself is left as it is
// until the user chooses.
int64_t result_field_index(const Results& results, uint32_t field);

// The user chose the option at `index`: its code goes into the picture's `field`
// and nothing else changes. An index outside the options is fatal at the
// caller's location.
void choose_result_field(const Results& results, int64_t index, PictureState& picture,
                         std::source_location where = std::source_location::current());

}  // namespace app
