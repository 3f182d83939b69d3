// app/results_panel/result_field_options.cpp: the result fields a run offers.
#include "app/results_panel/result_field_options.h"

#include <iterator>

#include "quorin-runtime/lib/fatal.h"

namespace app {

using quorin::Array;
using quorin::Str;

Array<uint32_t> result_field_options(const Results& results)
{
    // Soils always comes first, so position 0 always exists. That is why result_field_index can
    // fall back to 0.
    Array<uint32_t> options{ResultField::soils};
    if (results.hasFem) {
        // This order is the drop-down's order. The drop-down hands back a position, not a code, so
        // reordering this list changes which position maps to which field.
        for (uint32_t f :
             {ResultField::displacement, ResultField::shear_strain, ResultField::sigma_y,
              ResultField::sigma_x, ResultField::tau_xy, ResultField::p, ResultField::q})
            options.push(f);
    }
    // Tests the water of the model as analysed (built), not the document's current water mode.
    if (results.built.water != geo::WaterMode::none)
        options.push(ResultField::pore_pressure);
    if (!results.pore.head.empty())
        options.push(ResultField::total_head);
    return options;
}

Str result_field_label(uint32_t field, std::source_location where)
{
    // Indexed by the code; the primes are U+2032.
    static const Str labels[] = {
        "Soils"_s,
        "Displacement"_s,
        "Shear strain"_s,
        "Horizontal stress \u03c3\u2032x"_s,
        "Vertical stress \u03c3\u2032y"_s,
        "Shear stress \u03c4xy"_s,
        "Mean stress p\u2032"_s,
        "Deviator stress q"_s,
        "Pore pressure"_s,
        "Total head"_s,
    };
    // The labels must stay in the order of the ResultField codes, because the code is used
    // directly as the index.
    constexpr int64_t n = int64_t(std::size(labels));
    if (field >= uint64_t(n))
        quorin::index_out_of_range(where, int64_t(field), n);
    return labels[field];
}

int64_t result_field_index(const Results& results, uint32_t field)
{
    // Rebuilds the list from the same results that show_row lists. A field the run doesn't offer,
    // for example pore pressure after a run without water, yields 0.
    const Array<uint32_t> options = result_field_options(results);
    for (int64_t i = 0; i < options.size(); ++i) {
        if (options.at(i) == field)
            return i;
    }
    return 0;
}

void choose_result_field(const Results& results, int64_t index, PictureState& picture,
                         std::source_location where)
{
    // Position i is mapped through a list rebuilt from these results. It matches the label at i
    // only while the results are the ones the drop-down was built from.
    picture.field = result_field_options(results).at(index, where);
}

}  // namespace app
