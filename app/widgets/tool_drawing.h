// app/widgets/tool_drawing.h: the drawings of the tool buttons, codes 0 to 14,
// as the SVG text of a 24 × 24 drawing stroked in the current colour. Codes 5 to
// 14 are the add buttons: their shape with a small plus sign at the top right.
#pragma once
#include <cstdint>
#include <source_location>

#include "quorin-runtime/lib/str.h"

namespace app {

constexpr int32_t tool_drawing_count = 15;

// The whole SVG text of the drawing `code`. A code outside 0 to 14 is a
// programming error and ends the program.
quorin::Str tool_drawing_svg(int32_t code,
                             std::source_location where = std::source_location::current());

}  // namespace app
