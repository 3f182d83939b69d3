// app/widgets/tool_drawing.h: the drawings of the tool buttons, codes 0 to 14,
// as the SVG text of a 24 × 24 drawing stroked in the current colour. The add
// buttons' drawings (add_ground_box onwards) are their shape with a small plus
// sign at the top right.
#pragma once
#include <cstdint>
#include <source_location>

#include "quorin-runtime/lib/str.h"

namespace app {

// The tool buttons' drawings, by the code a tool button's props hold.
enum class ToolDrawing : int32_t {
    run = 0,           // a play triangle
    stop = 1,          // a stop square
    fit = 2,           // a frame around a box
    draw_region = 3,   // a polygon with its corners marked
    stop_drawing = 4,  // a dashed polygon, crossed
    add_ground_box = 5,
    add_soil = 6,
    add_water_point = 7,
    add_water_level = 8,
    add_surcharge = 9,
    add_line_load = 10,
    add_nail = 11,
    add_anchor = 12,
    add_geogrid = 13,
    add_sheet_pile = 14,
    count = 15,
};
// The props keep the code, so the layout dumps show these values.
static_assert(int32_t(ToolDrawing::add_ground_box) == 5 && int32_t(ToolDrawing::count) == 15);

// The whole SVG text of the drawing. A code outside 0 to 14 is a programming
// error and ends the program.
quorin::Str tool_drawing_svg(ToolDrawing drawing,
                             std::source_location where = std::source_location::current());

}  // namespace app
