// quorin-runtime/ui/stroke_style.cpp: which dash patterns can be drawn.
#include "quorin-runtime/ui/stroke_style.h"

#include <cmath>

namespace quorin {

bool has_usable_dashes(const StrokeStyle& style)
{
    if (style.dashes.empty() || !std::isfinite(style.dash_offset))
        return false;
    double total = 0.0;
    for (const double d : style.dashes) {
        if (!std::isfinite(d) || d < 0.0)
            return false;
        total += d;
    }
    return std::isfinite(total) && total > 0.0;
}

}  // namespace quorin
