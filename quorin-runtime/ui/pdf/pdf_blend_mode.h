// quorin-runtime/ui/pdf/pdf_blend_mode.h: the blend modes (ui/blend_mode.h) as
// a graphics state names them.
#pragma once
#include <string_view>

#include "quorin-runtime/ui/blend_mode.h"

namespace quorin {

// The mode's name for /BM ("Multiply" ... "Luminosity"); empty for none and
// normal, which a graphics state leaves out.
std::string_view blend_mode_name(BlendMode mode);

}  // namespace quorin
