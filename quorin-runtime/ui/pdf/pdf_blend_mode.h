// quorin-runtime/ui/pdf/pdf_blend_mode.h: how a painted group or a graphics
// state blends with what is under it. The display lists have no blend mode of
// their own yet, so everything drawn now uses none or normal.
#pragma once
#include <cstdint>
#include <string_view>

namespace quorin {

// None, then the 16 blend modes of PDF in the standard's order.
enum class BlendMode : uint8_t {
    none,
    normal,
    multiply,
    screen,
    overlay,
    darken,
    lighten,
    color_dodge,
    color_burn,
    hard_light,
    soft_light,
    difference,
    exclusion,
    hue,
    saturation,
    color,
    luminosity,
};

// The mode's name for /BM ("Multiply" ... "Luminosity"); empty for none and
// normal, which a graphics state leaves out.
std::string_view blend_mode_name(BlendMode mode);

}  // namespace quorin
