// app/widgets/tool_drawing.cpp: the bodies of the tool drawings and their
// common wrapper.
#include "app/widgets/tool_drawing.h"

#include <iterator>
#include <string_view>

#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {
namespace {

constexpr std::string_view svg_open =
    "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24' "
    "fill='none' stroke='currentColor' stroke-width='2' stroke-linecap='round' "
    "stroke-linejoin='round'>";
constexpr std::string_view svg_close = "</svg>";
constexpr std::string_view plus_sign = "<path d='M19 2v6M16 5h6'/>";

constexpr std::string_view shapes[] = {
    // 0 play triangle: Run
    "<path d='M7 4l13 8-13 8z' fill='currentColor'/>",
    // 1 stop square: Stop
    "<rect x='5' y='5' width='14' height='14' rx='2' fill='currentColor'/>",
    // 2 fit frame: Fit
    "<path d='M8 3H5a2 2 0 0 0-2 2v3M16 3h3a2 2 0 0 1 2 2v3M3 16v3a2 2 0 0 0 2 2h3M21 16v3a2 2 0 "
    "0 1-2 2h-3'/><rect x='8' y='9' width='8' height='6' rx='1'/>",
    // 3 polygon with its corners marked: draw a region
    "<path d='M4 19L3 10l8-5 9 4-2 10z'/><circle cx='4' cy='19' r='1.6' fill='currentColor'/>"
    "<circle cx='3' cy='10' r='1.6' fill='currentColor'/><circle cx='11' cy='5' r='1.6' "
    "fill='currentColor'/><circle cx='20' cy='9' r='1.6' fill='currentColor'/><circle cx='18' "
    "cy='19' r='1.6' fill='currentColor'/>",
    // 4 dashed polygon, crossed: stop drawing
    "<path d='M4 19L3 10l8-5 9 4-2 10z' stroke-dasharray='3 3'/><path d='M8 8l8 8M16 8l-8 8'/>",
    // 5 box: add a box of ground
    "<rect x='3' y='10' width='14' height='10' rx='1'/>",
    // 6 layers under a sloping surface: add a soil
    "<path d='M3 12h18M3 17h18M3 21h18M3 12c3-4 6-5 10-5'/>",
    // 7 line with a point: add a water-table point
    "<path d='M3 18l6-5 5 3'/><circle cx='14' cy='16' r='2' fill='currentColor'/>",
    // 8 water level mark: add a water level
    "<path d='M2 15h14M5 19h8M7 22h4M6 7h6l-3 5z'/>",
    // 9 distributed load: add a surcharge
    "<path d='M3 8h12M4 8v9M9 8v9M14 8v9M2 15l2 2 2-2M7 15l2 2 2-2M12 15l2 2 2-2M2 21h14'/>",
    // 10 point load: add a line load
    "<path d='M9 4v13M5 13l4 4 4-4M2 21h14'/>",
    // 11 nail: add a soil nail
    "<path d='M4 8l15 10M2 11l4-6'/>",
    // 12 anchor: add a ground anchor
    "<path d='M4 8l7 4.7' stroke-dasharray='2.5 2.5'/><path d='M11 12.7l8 5.3' "
    "stroke-width='4'/><path d='M2 11l4-6'/>",
    // 13 geogrid: add a geogrid
    "<path d='M2 12h18M2 18h18M5 12v6M10 12v6M15 12v6M20 12v6'/>",
    // 14 sheet pile: add a sheet pile wall
    "<path d='M2 8h7M13 14h7' /><path d='M11 4v17' stroke-width='4' stroke-linecap='butt'/>",
};
static_assert(std::size(shapes) == size_t(ToolDrawing::count));

}  // namespace

quorin::Str tool_drawing_svg(ToolDrawing drawing, std::source_location where)
{
    const int32_t code = int32_t(drawing);
    quorin::check_index(code, int32_t(ToolDrawing::count), where);
    quorin::Str svg(svg_open);
    svg += shapes[code];
    if (drawing >= ToolDrawing::add_ground_box)
        svg += plus_sign;
    svg += svg_close;
    return svg;
}

}  // namespace app
