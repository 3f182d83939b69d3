// quorin-runtime/ui/font_weight.h: the font weights that the `font` modifier and
// canvas text take by index.
#pragma once
#include <cstdint>

namespace quorin {

// The index of a weight: 400, 500, 600 and 700 in CSS terms.
enum class FontWeight : int32_t { regular = 0, medium = 1, semibold = 2, bold = 3 };

}  // namespace quorin
