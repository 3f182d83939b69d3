// quorin-runtime/ui/svg/svg_colour.h: colour values of SVG paints and stops.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "quorin-runtime/ui/svg/svg_tree.h"

namespace quorin {

// "#rgb", "#rrggbb", "rgb(r, g, b)" with integers or percentages (each clamped
// to 0..255), or one of the 147 named colours of SVG and CSS, in any case. White
// space around the value is allowed. Nothing for anything else, "none" included.
std::optional<SvgColour> parse_svg_colour(std::string_view text);

// An opacity as an alpha byte: round(opacity · 255), halves away from zero,
// clamped to 0..255; NaN gives 0.
uint8_t svg_alpha(double opacity);

}  // namespace quorin
