// quorin-runtime/ui/blend_mode.h: how a layer blends with what is under it when
// it is composited: none (plain source-over), or one of the 16 blend modes of
// PDF, in the standard's order. The screen's player maps them onto cairo's
// operators, the PDF export writes them as /BM.
#pragma once
#include <cstdint>

namespace quorin {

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

// Whether compositing in the mode differs from plain source-over: every mode
// but none and normal.
inline bool is_blending(BlendMode mode)
{
    return mode != BlendMode::none && mode != BlendMode::normal;
}

}  // namespace quorin
