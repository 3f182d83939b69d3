// quorin-runtime/ui/pdf/pdf_blend_mode.cpp: the names of the blend modes.
#include "quorin-runtime/ui/pdf/pdf_blend_mode.h"

#include <iterator>

namespace quorin {

std::string_view blend_mode_name(BlendMode mode)
{
    // Indexed by the mode's value, so the two empty entries at its head give the first two modes
    // no /BM name.
    constexpr std::string_view names[] = {
        "",          "",           "Multiply",   "Screen",    "Overlay",    "Darken",
        "Lighten",   "ColorDodge", "ColorBurn",  "HardLight", "SoftLight",  "Difference",
        "Exclusion", "Hue",        "Saturation", "Color",     "Luminosity",
    };
    static_assert(std::size(names) == size_t(BlendMode::luminosity) + 1);
    const auto index = size_t(mode);
    // A value past the table, such as one cast from an out-of-range integer, also gives the empty
    // name.
    return index < std::size(names) ? names[index] : std::string_view();
}

}  // namespace quorin
